/*
 * Serves preferences by key, shared or per user, on top of TPrefsDBData, which holds the database,
 * encrypts the values and keeps a transaction open. User -1 means the shared values, -2 the
 * current user (the shared values when there is none), and 0 upwards a given user. The current
 * user's number comes from the shared "curuser" value and is remembered, along with a cache of
 * that user's texts. A shared write drops the number, and reading it again empties the cache.
 * Writes wait in the transaction until a commit.
 */
#include "zv/prefs_db.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/prefs/prefs_db_data.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

// Differs from -1, which is a remembered answer: there is no current user.
const int kNotRead = -2;

str ApplicationKey() { return TPlatform::GetConfig(TPlatform::kEncryptionKey, ""); }

}  // namespace

TPrefsDB::TPrefsDB(bool saving)
    : mEncrypt(ApplicationKey()),
      mKey(ApplicationKey()),
      mSaving(saving),
      mCurUserKey("curuser"),
      mCurUser(kNotRead) {
  if (mKey.empty()) zvWriteError("No encryption key set before TPrefsDB construction!");
  mData.reset(new TPrefsDBData(saving, mEncrypt));
}

TPrefsDB::~TPrefsDB() {
  // The file is left whole, its log folded in.
  if (mSaving) Checkpoint();
}

bool TPrefsDB::Commit() { return mData->Commit(); }

// With saving off, Commit only warns and returns false.
bool TPrefsDB::Checkpoint() { return mSaving ? mData->Checkpoint() : Commit(); }

bool TPrefsDB::IsPersistent() const { return mData->IsPersistent(); }

TPrefsDB::EOpening TPrefsDB::GetOpening() const { return static_cast<EOpening>(mData->GetOpening()); }

TPrefsDB::EDamage TPrefsDB::GetDamage() const { return static_cast<EDamage>(mData->GetDamage()); }

void TPrefsDB::SavePrefs() {
  if (mSaving) Commit();
}

int TPrefsDB::GetNumUsers() { return mData->GetNumUsers(); }

int TPrefsDB::GetCurrentUser() {
  if (mCurUser != kNotRead) return mCurUser;
  // Asking for user -1 goes straight to the shared values; -2 would come back here without end.
  const int user = GetInt(mCurUserKey, -1, -1);
  // Any other negative number would be taken for a user below.
  mCurUser = user < 0 ? -1 : user;
  mTextCache.clear();
  return mCurUser;
}

str TPrefsDB::GetCachedStr(int user, const str& key) {
  if (key == mCurUserKey) return str();
  const int current = GetCurrentUser();
  if (current < 0 || (user != -2 && user != current)) return str();
  const auto found = mTextCache.find(key);
  // An empty result stands for a miss and for a cached empty text alike; GetStr asks the database
  // in both cases.
  return found == mTextCache.end() ? str() : found->second;
}

str TPrefsDB::GetStr(const str& key, str def, int user) {
  if (user < -2) return def;
  // Reads for -2 find the current user first, so that a change of
  // "curuser" is never answered from the former user's cache.
  const int current = user == -1 ? -1 : GetCurrentUser();
  const bool ofCurrent = current >= 0 && (user == -2 || user == current);
  str value;
  if (ofCurrent) {
    const str cached = GetCachedStr(user, key);
    if (!cached.empty()) return cached;
    if (!mData->GetUserStr(current, key, &value)) return def;
    if (key != mCurUserKey) mTextCache[key] = value;
    return value;
  }
  if (user >= 0) return mData->GetUserStr(user, key, &value) ? value : def;
  return mData->GetGlobalStr(key, &value) ? value : def;
}

void TPrefsDB::SetStr(const str& key, str value, int user, bool save) {
  if (user < -2) {
    zvWriteWarning(("TPrefsDB: no user " + std::to_string(user) + " to write to").c_str());
    return;
  }
  const int current = user == -1 ? -1 : GetCurrentUser();
  bool written;
  if (current >= 0 && (user == -2 || user == current)) {
    written = mData->SetUserStr(current, key, value);
    if (written) {
      mTextCache[key] = value;
    } else {
      // After a failed write the cache must not answer with a text the database may not hold.
      mTextCache.erase(key);
    }
  } else if (user >= 0) {
    written = mData->SetUserStr(user, key, value);
  } else {
    // The key may be "curuser", so any shared write has the current user read again.
    mCurUser = kNotRead;
    written = mData->SetGlobalStr(key, value);
  }
  if (!written) zvWriteError("TPrefsDB: the value of \"" + key + "\" was not stored");
  // Without `save` the value can be read back at once but stays in the open transaction until a
  // later commit.
  if (save && mSaving) Commit();
}

int TPrefsDB::GetInt(const str& key, int def, int user) {
  const str text = GetStr(key, str(), user);
  return text.empty() ? def : text.to_int();
}

void TPrefsDB::SetInt(const str& key, int value, int user, bool save) {
  SetStr(key, str::getFormatted("%d", value), user, save);
}

// Returns 0 once the value is copied, -1 when it is missing, or its size, with nothing copied,
// when the buffer is null or too small: 12 stored bytes and a buffer of 8 give 12. An empty value
// gives 0 with or without a buffer.
int TPrefsDB::GetBinary(const str& key, void* buffer, unsigned int size, int user) {
  if (user < -2) return -1;
  const int current = user == -2 ? GetCurrentUser() : user;
  std::vector<unsigned char> value;
  const bool found = current >= 0 ? mData->GetUserBin(current, key, &value)
                                  : mData->GetGlobalBin(key, &value);
  if (!found) return -1;
  if (!buffer || value.size() > size) return static_cast<int>(value.size());
  if (!value.empty()) std::memcpy(buffer, value.data(), value.size());
  return 0;
}

void TPrefsDB::SetBinary(const str& key, const void* data, unsigned int size, int user, bool save) {
  if (user < -2) {
    zvWriteWarning(("TPrefsDB: no user " + std::to_string(user) + " to write to").c_str());
    return;
  }
  const int target = user == -2 ? GetCurrentUser() : user;
  bool written;
  if (target >= 0) {
    // A text cached under the same key would now be stale.
    if (target == GetCurrentUser()) mTextCache.erase(key);
    written = mData->SetUserBin(target, key, data, size);
  } else {
    mCurUser = kNotRead;
    written = mData->SetGlobalBin(key, data, size);
  }
  if (!written) zvWriteError("TPrefsDB: the value of \"" + key + "\" was not stored");
  if (save && mSaving) Commit();
}

void TPrefsDB::DeleteUser(unsigned int user) {
  // The count bounds `user`, so the cast to int below keeps its value.
  if (user >= static_cast<unsigned int>(GetNumUsers())) return;
  if (!mData->DeleteUser(static_cast<int>(user))) return;
  // The numbers from `user` on now name other profiles: the current user is
  // read again from "curuser" and nothing cached for it is kept.
  mCurUser = kNotRead;
  mTextCache.clear();
  if (mSaving) Commit();
}

}  // namespace QL51
