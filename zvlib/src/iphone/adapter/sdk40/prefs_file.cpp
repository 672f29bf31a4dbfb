/*
 * Keeps preferences in memory as groups of user slots, each slot mapping keys to raw bytes, and
 * writes them all out as one file. The constructor loads the file; getters and setters then work
 * on the current group, and a setter writes to disk only when asked to. Strings and integers are
 * stored as text through the binary setter. mSaving blocks writing, and mKeepFile makes the next
 * write move an unreadable old file aside first.
 */
#include "zv/prefs_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/prefs/damaged_file.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

str ApplicationKey() { return TPlatform::GetConfig(TPlatform::kEncryptionKey, ""); }

std::string Text(const str& s) { return s.get_utf8() ? std::string(s.get_utf8(), s.bytes()) : ""; }

// The whole file goes to a new name first and then replaces the old one, so
// a write cut short never leaves a torn file behind.
bool WriteWhole(const std::string& path, const TPrefs::TBytes& bytes) {
  const std::string temp = path + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A short write goes round again for the rest; an error leaves done below the size, so written
    // becomes false.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the real name on
  // incomplete contents.
  const bool written = done == bytes.size() && fsync(fd) == 0;
  // close stands first in the test so that the descriptor is closed whether or not the write
  // worked.
  if (close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

TPrefs::TPrefs(bool saving)
    : mEncrypt(ApplicationKey()),
      mCurGroup(nullptr),
      mKey(ApplicationKey()),
      mFileName("user:prefs.dat"),
      mGroupText("unknown"),
      mSaving(saving),
      mKeepFile(false) {
  if (mKey.empty()) zvWriteError("No encryption key set before TPrefs construction!");
  // Comes last because it decrypts with mEncrypt and may set mKeepFile.
  LoadPrefs();
}

TPrefs::~TPrefs() = default;

// User -1 has slot 0 and user n has slot n + 1. A slot not made yet gives null and is not created,
// so a lookup never changes the number of users.
TPrefs::TSlot* TPrefs::GetSlot(int user) {
  if (user < -1) return nullptr;
  const size_t slot = static_cast<size_t>(user) + 1;
  return slot < mCurGroup->size() ? &(*mCurGroup)[slot] : nullptr;
}

TPrefs::TSlot* TPrefs::MakeSlot(int user) {
  if (user < -1 || static_cast<unsigned int>(user + 1) > kMaxSlot) {
    zvWriteError(("TPrefs: no user " + std::to_string(user) + " to write to").c_str());
    return nullptr;
  }
  const size_t slot = static_cast<size_t>(user) + 1;
  // Slots in between are made empty: writing to user 2 of an empty group makes slots 0 to 3, and
  // GetNumUsers then gives 3.
  if (mCurGroup->size() <= slot) mCurGroup->resize(slot + 1);
  return &(*mCurGroup)[slot];
}

str TPrefs::GetStr(const str& key, str def, int user) {
  const TSlot* slot = GetSlot(user);
  if (!slot) return def;
  const auto found = slot->find(key);
  return found == slot->end() ? def : ToStr(found->second);
}

void TPrefs::SetStr(const str& key, str value, int user, bool save) {
  // The + 1 stores the closing NUL as well, so GetBinary reports one byte more than the text has.
  SetBinary(key, value.get_utf8(), static_cast<unsigned int>(value.bytes()) + 1, user, save);
}

int TPrefs::GetInt(const str& key, int def, int user) {
  return GetStr(key, str::getFormatted("%d", def), user).to_int();
}

void TPrefs::SetInt(const str& key, int value, int user, bool save) {
  SetStr(key, str::getFormatted("%d", value), user, save);
}

// Returns 0 once the value is copied, -1 if there is none, and otherwise the size needed with
// nothing copied. A null buffer is therefore the way to ask for the size.
int TPrefs::GetBinary(const str& key, void* buffer, unsigned int size, int user) {
  const TSlot* slot = GetSlot(user);
  if (!slot) return -1;
  const auto found = slot->find(key);
  if (found == slot->end()) return -1;
  const TBytes& value = found->second;
  if (!buffer || value.size() > size) return static_cast<int>(value.size());
  if (!value.empty()) std::memcpy(buffer, value.data(), value.size());
  return 0;
}

void TPrefs::SetBinary(const str& key, const void* data, unsigned int size, int user, bool save) {
  // A key or value too long for its chunk would make a file that does not
  // read back.
  const unsigned long keyLength = static_cast<unsigned long>(key.bytes()) + 1;
  // The size once encrypted, the same sum as in AppendChunk. Key "name" and value "Bob", each with
  // its NUL, take 2 + 5 + 4 = 11 bytes, which gives 16; 16 would give 24.
  const unsigned long chunk = ((2 + keyLength + size) & ~7ul) + 8;
  if (keyLength > 0xFFFF || chunk > kMaxChunkSize) {
    zvWriteError(("TPrefs: the value of \"" + Text(key) + "\" is too large to store").c_str());
    return;
  }
  TSlot* slot = MakeSlot(user);
  if (!slot) return;
  const signed char* bytes = static_cast<const signed char*>(data);
  TBytes& value = (*slot)[key];
  if (bytes) {
    value.assign(bytes, bytes + size);
  } else {
    value.assign(size, 0);
  }
  if (save) SavePrefs();
}

int TPrefs::GetNumUsers() { return mCurGroup->empty() ? 0 : static_cast<int>(mCurGroup->size()) - 1; }

void TPrefs::DeleteUser(unsigned int user) {
  if (user >= static_cast<unsigned int>(GetNumUsers())) return;
  // Later users move down by one: with three users, deleting 1 erases slot 2 and the old user 2
  // becomes 1. The file keeps the old state until the next save.
  mCurGroup->erase(mCurGroup->begin() + user + 1);
}

void TPrefs::SavePrefs() {
  if (mSaving) WritePrefs();
}

bool TPrefs::WritePrefs() {
  if (!mSaving) {
    zvWriteWarning("TPrefs: saving is disabled; \"user:prefs.dat\" not written");
    return false;
  }
  TBytes out;
  // LoadPrefs refuses a file that does not begin with a group chunk.
  AppendChunk(out, "IKEY", ToVec(mGroupText));
  for (const auto& group : mGroups) {
    AppendChunk(out, "IKEY", ToVec(group.first));
    for (size_t slot = 0; slot < group.second.size(); ++slot) {
      // Written for an empty slot too, so that the number of users survives a reload.
      Append(out, "USER", 4);
      Append(out, static_cast<unsigned int>(2));
      Append(out, static_cast<unsigned short>(slot & 0xFFFF));
      GetChunk(group.second[slot], out);
    }
  }
  const str target = TFile::TranslateResource(mFileName, false);
  const std::string path = Text(target);
  if (path.empty() || path[0] == '@' || path[0] == '&') {
    zvWriteError("TPrefs: \"user:prefs.dat\" has no place on disk; preferences not saved");
    return false;
  }
  if (mKeepFile && access(path.c_str(), F_OK) == 0) {
    std::string problem;
    const str aside = zvSetAsideDamagedFile(target, nullptr, &problem);
    if (aside.empty()) {
      zvWriteError(("TPrefs: preferences not saved: the unreadable \"user:prefs.dat\" stays, " + problem).c_str());
      return false;
    }
    zvWriteWarning(("damaged file \"" + path + "\" moved aside to \"" + Text(aside) + "\"").c_str());
  }
  // The unreadable file is now aside or gone, so later saves may replace the file directly.
  mKeepFile = false;
  zvMakeParentFolders(target);
  if (!WriteWhole(path, out)) {
    zvWriteError(
        ("TPrefs: preferences not saved: cannot write \"user:prefs.dat\": " + std::string(std::strerror(errno)))
            .c_str());
    return false;
  }
  return true;
}

}  // namespace QL51
