// The storage under TPrefsDB: an SQLite file holding, per application key (a
// "group"), the global values and a numbered list of users with theirs, each
// value encrypted. One transaction stays open, so writes are visible at once
// and reach the disk only through Commit.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/prefs/sql_statement.h"
#include "zv/encrypt.h"
#include "zv/str.h"

namespace QL51 {

class TPrefsDBData {
 public:
  typedef std::vector<unsigned char> TBytes;

  // Writes above this user number are refused: each one would add every
  // missing user below it.
  static const int kMaxUsers = 1024;

  TPrefsDBData(bool saving, TEncrypt& encrypt);
  // Rolls back what was not committed.
  ~TPrefsDBData();
  TPrefsDBData(const TPrefsDBData&) = delete;
  TPrefsDBData& operator=(const TPrefsDBData&) = delete;

  int GetNumUsers() const { return static_cast<int>(mUsers.size()); }
  // Makes users up to `user` exist; false when that is refused or failed.
  bool GetUser(int user);
  bool DeleteUser(int user);

  // False when the user or the key does not exist, or the value does not
  // decrypt.
  bool GetUserStr(int user, const str& key, str* value);
  bool GetGlobalStr(const str& key, str* value);
  bool GetUserBin(int user, const str& key, TBytes* value);
  bool GetGlobalBin(const str& key, TBytes* value);
  // False when the write could not be made.
  bool SetUserStr(int user, const str& key, const str& value);
  bool SetGlobalStr(const str& key, const str& value);
  bool SetUserBin(int user, const str& key, const void* data, unsigned int size);
  bool SetGlobalBin(const str& key, const void* data, unsigned int size);

  // True only when every write so far is durable in the file.
  bool Commit();
  // Commits, then folds the write-ahead log into the file itself and
  // empties it, so that what is kept no longer hangs on the log: a log lost
  // or cut afterwards costs only what is committed after. False when the
  // commit or the fold fails (the fold's failure said once while it lasts);
  // the log then holds what it held.
  bool Checkpoint();
  // False when the values live in memory only (the file could not be used).
  bool IsPersistent() const { return mPersistent; }
  // How the file was found when the store opened (TPrefsDB::EOpening).
  int GetOpening() const { return mOpening; }
  // Whether the file was found damaged (TPrefsDB::EDamage).
  int GetDamage() const { return mDamage; }

 private:
  // The owner of a value row: the group's globals or one user's row id.
  struct TOwner {
    bool global;
    sqlite3_int64 id;
  };
  // A write since the last commit, kept to be made again when the open
  // transaction is lost (a failed commit rolls it back).
  struct TPendingWrite {
    enum EKind { eSetGlobal, eSetUser, eDeleteUser } kind;
    int user;
    str key;
    TBytes cipher;
  };
  enum EOpenResult { eOpened, eDamaged, eFailed };

  // The database and its companion files are looked at before anything
  // opens them: opening a named pipe waits for a writer for ever, and a
  // folder never opens. eDamaged when the database itself is not a regular
  // file (a folder, a pipe, a device, a socket); a companion file that is
  // not one is moved aside, with a line (eFailed, with `why`, when it
  // cannot be).
  EOpenResult CheckFileKinds(const str& path, std::string* why);
  // `why` says what failed when the file is not opened.
  EOpenResult OpenFile(const std::string& path, std::string* why);
  // Moves the damaged file aside (noted in mDamage) and opens a fresh one in
  // its place; says so in one line when that works, else leaves the whole
  // story in `why`.
  EOpenResult StartAfresh(const str& path, std::string* why);
  // Whether the file, read as it stands by a connection that writes
  // nothing, is damaged (`why` then says how).
  bool ReadsAsDamaged(const std::string& path, std::string* why);
  // A connection that only reads the file, whatever space the disk has
  // left; null (after a diagnostic line) when the file cannot be read.
  sqlite3* OpenForReading(const std::string& path);
  void OpenInMemory(sqlite3* copyFrom);
  void CloseDatabase();
  // Creates the tables in an empty database and prepares the statements;
  // SQLITE_ERROR when the tables are of another shape.
  int EnsureSchema();
  int PrepareStatements();
  bool OpenGroup(bool* created);
  bool Exec(const char* sql);
  bool Begin();

  bool GetBin(TOwner owner, const str& key, TBytes* plain);
  bool SetBin(TOwner owner, const str& key, const TBytes& cipher);
  bool GetRawBin(TOwner owner, const str& key, TBytes* cipher);
  TBytes Encrypt(const void* data, unsigned int size);
  bool Decrypt(const TBytes& cipher, TBytes* plain);

  bool Write(const TPendingWrite& write);
  bool Apply(const TPendingWrite& write);
  // Starts over from the last committed state and makes the pending writes
  // again, after SQLite gave up the open transaction.
  bool Recover();
  // The file cannot hold the open transaction any more (no room left on
  // its disk): the values go on in memory, from what the file last kept
  // and the writes since, and nothing more is written to it.
  bool MoveToMemory(const std::string& why);
  std::string Describe(const char* what, int rc) const;
  void Report(const char* what, int rc);

  bool mSaving;
  TEncrypt& mEncrypt;
  sqlite3* mDb;
  bool mPersistent;
  str mGroupKey;
  sqlite3_int64 mInstall;
  // Row ids of the group's users in user-number order.
  std::vector<sqlite3_int64> mUsers;
  std::vector<TPendingWrite> mPending;
  bool mRecovering;
  bool mToldMemoryOnly = false;
  // A commit failed and none has succeeded since: the failures after the
  // first are not said again.
  bool mCommitFailing = false;
  // The same for folding the log into the file.
  bool mCheckpointFailing = false;
  std::string mPath;
  int mOpening = 0;
  int mDamage = 0;

  TSqlStatement mGetGlobal, mSetGlobal, mGetUser, mSetUser, mAddUser, mDeleteUserValues,
      mDeleteUser, mListUsers, mFindInstall, mAddInstall, mSetMeta;
};

}  // namespace QL51
