// The program's preferences database, "user:prefsdb.dat": every value
// encrypted under the application key (configuration "encryptionkey"), kept
// apart per key, with a current user chosen by the global "curuser". Writes
// are visible at once and kept on disk only when committed; a store made
// without saving never commits.
#pragma once

#include <map>
#include <memory>

#include "zv/encrypt.h"
#include "zv/prefs.h"
#include "zv/str.h"

namespace QL51 {

class TPrefsDBData;

class TPrefsDB : public TPrefsBase {
 public:
  explicit TPrefsDB(bool saving);
  ~TPrefsDB() override;

  int GetNumUsers() override;
  void DeleteUser(unsigned int user) override;
  int GetInt(const str& key, int def, int user) override;
  void SetInt(const str& key, int value, int user, bool save) override;
  str GetStr(const str& key, str def, int user) override;
  void SetStr(const str& key, str value, int user, bool save) override;
  int GetBinary(const str& key, void* buffer, unsigned int size, int user) override;
  void SetBinary(const str& key, const void* data, unsigned int size, int user,
                 bool save) override;
  void SavePrefs() override;

  // Commits every write so far; false (after a diagnostic line) when saving
  // is disabled or the values could not be made durable, in which case they
  // stay in the open store and the next commit tries again.
  bool Commit();
  // Commits, then folds the write-ahead log into the file itself, so that
  // what is kept no longer hangs on the log: a log lost or damaged later
  // costs only what was committed after. It writes and syncs the pages
  // changed since the last fold: for moments that matter (a level won, the
  // program leaving the screen or ending), not for every change. False
  // when the commit or the fold fails (the log then keeps the values).
  bool Checkpoint();
  // False when the file could not be opened for writing (a full disk, a
  // folder that cannot be written): what it held was read, and the values
  // live in memory only, so no commit can succeed.
  bool IsPersistent() const;

  // How the file was found when the store opened, for what the player is
  // told: in use; readable but not writable (a read-only folder or file: the
  // values were read and live in memory); not writable for another reason
  // (a full disk); or damaged (or no regular file), set aside and started
  // afresh in a new file.
  enum EOpening { kOpened = 0, kReadOnly = 1, kCannotWrite = 2, kStartedAfresh = 3 };
  EOpening GetOpening() const;
  // Whether the file was found damaged (or no regular file) when the store
  // opened, so that nothing of it was read: set aside under a name of its
  // own, or left where it was when it could not be moved (a folder that
  // cannot be written). Told apart from the opening: a damaged file set
  // aside may still meet a disk too full for a fresh one.
  enum EDamage { kUndamaged = 0, kDamagedSetAside = 1, kDamagedLeftInPlace = 2 };
  EDamage GetDamage() const;

  // The current user's number, or -1 for none.
  int GetCurrentUser();
  // A cached text of the current user, or the empty text.
  str GetCachedStr(int user, const str& key);

 private:
  TEncrypt mEncrypt;
  str mKey;
  bool mSaving;
  std::unique_ptr<TPrefsDBData> mData;
  str mCurUserKey;
  // -2: not read since the last change of "curuser".
  int mCurUser;
  std::map<str, str> mTextCache;
};

}  // namespace QL51
