#include "core/prefs/prefs_db_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <string>

#include "core/prefs/damaged_file.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/prefs_db.h"

namespace QL51 {

namespace {

const char kFileName[] = "user:prefsdb.dat";
// Encrypted under the application key, it names the group of that key.
const char kGroupText[] = "unknown";
const char kLastKey[] = "lastkey";
// Companion files of the database that belong with it when it moves aside.
const char* const kSidecars[] = {"-wal", "-shm", "-journal", nullptr};

// metaglobals[key:S,value:B] and install[key:S,globals[...],users[user[...]]]:
// the key/value sub-views become tables keyed by their owner and the key,
// and a user's number is its position among its group's users by row id.
const char kSchema[] =
    "BEGIN;"
    "CREATE TABLE metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE install(id INTEGER PRIMARY KEY, key TEXT NOT NULL);"
    "CREATE TABLE globals(install INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(install, key)) WITHOUT ROWID;"
    "CREATE TABLE users(id INTEGER PRIMARY KEY, install INTEGER NOT NULL);"
    "CREATE TABLE uservalues(user INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(user, key)) WITHOUT ROWID;"
    "COMMIT;";

// Results that say the file is not a preferences database at all, as
// opposed to one that cannot be reached just now.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:  // tables of another shape
      return true;
    default:
      return false;
  }
}

std::string Text(const str& s) { return s.get_utf8() ? std::string(s.get_utf8(), s.bytes()) : ""; }

// Whether something is at the path.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}
// Whether what is at the path is something other than a regular file (a
// link is followed): a named pipe would hold an open up waiting for a
// writer, a device may never end, and a folder can never be opened, so
// that every start would fail on it and nothing be saved again.
bool NotARegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Whether this process may not write at the place: the folder that holds
// the file (a new file and the companion files are made there) or the file
// itself refuse writing, for permission or a read-only file system.
bool CannotWriteAt(const std::string& path) {
  auto refused = [](const std::string& where) {
    return faccessat(AT_FDCWD, where.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS || errno == EPERM);
  };
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return refused(folder) || (Exists(path) && refused(path));
}

// The file as an SQLite URI with the given query.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

}  // namespace

TPrefsDBData::TPrefsDBData(bool saving, TEncrypt& encrypt)
    : mSaving(saving),
      mEncrypt(encrypt),
      mDb(nullptr),
      mPersistent(false),
      mInstall(0),
      mRecovering(false) {
  mGroupKey = mEncrypt.EncryptStr(kGroupText);
  const str path = TFile::TranslateResource(kFileName, false);
  mPath = Text(path);
  EOpenResult result = eFailed;
  // The steps below say why to here, and the outcome is said once, in one
  // line: a damaged file is one event for the player, not three.
  std::string why = "\"user:prefsdb.dat\" has no place on disk";
  if (!path.empty()) {
    zvMakeParentFolders(path);
    result = CheckFileKinds(path, &why);
    if (result == eOpened) result = OpenFile(Text(path), &why);
    if (result == eDamaged) {
      mDamage = TPrefsDB::kDamagedLeftInPlace;
      result = StartAfresh(path, &why);
      if (result == eOpened) mOpening = TPrefsDB::kStartedAfresh;
    }
  }
  // A file that could not be opened for writing (a read-only mount, a disk
  // too full for the log's companion files) is still looked at through a
  // connection that only reads it: a damaged one is damage as above, said
  // as such, and set aside where its folder allows.
  if (result == eFailed && mDamage == TPrefsDB::kUndamaged && !path.empty() && ReadsAsDamaged(Text(path), &why)) {
    mDamage = TPrefsDB::kDamagedLeftInPlace;
    result = StartAfresh(path, &why);
    if (result == eOpened) mOpening = TPrefsDB::kStartedAfresh;
  }
  if (result == eOpened) {
    mPersistent = true;
  } else {
    mOpening = !path.empty() && CannotWriteAt(Text(path)) ? TPrefsDB::kReadOnly : TPrefsDB::kCannotWrite;
    zvWriteError(("TPrefsDB: preferences are kept in memory only and will not be saved: " + why).c_str());
    CloseDatabase();
    // A file that cannot be written to (a full disk) is still the player's
    // progress: it is read, and the game goes on with it in memory. A
    // damaged one holds nothing to read, wherever it lies now.
    sqlite3* file = result == eFailed && mDamage == TPrefsDB::kUndamaged ? OpenForReading(Text(path)) : nullptr;
    OpenInMemory(file);
    if (file) sqlite3_close_v2(file);
  }
  bool created = false;
  const bool ready = Begin() && OpenGroup(&created);
  if (!ready && mPersistent) {
    // A fresh file on a disk with room for its tables and no more.
    MoveToMemory("its values cannot be set up");
  } else if (ready && created && mSaving) {
    Commit();
  }
}

TPrefsDBData::~TPrefsDBData() {
  if (mDb && !sqlite3_get_autocommit(mDb)) Exec("ROLLBACK");
  CloseDatabase();
}

TPrefsDBData::EOpenResult TPrefsDBData::CheckFileKinds(const str& path, std::string* why) {
  const std::string file = Text(path);
  if (NotARegularFile(file)) {
    *why = "\"" + file + "\" is not a regular file";
    return eDamaged;
  }
  for (const char* const* sidecar = kSidecars; *sidecar; ++sidecar) {
    const std::string companion = file + *sidecar;
    if (!NotARegularFile(companion)) continue;
    std::string problem;
    const str aside = zvSetAsideDamagedFile(str(companion.c_str()), nullptr, &problem);
    if (aside.empty()) {
      *why = "\"" + companion + "\" is not a regular file and " + problem;
      return eFailed;
    }
    zvWriteWarning(("TPrefsDB: \"" + companion + "\" is not a regular file; it is moved aside to \"" + Text(aside) +
                    "\"")
                       .c_str());
  }
  return eOpened;
}

TPrefsDBData::EOpenResult TPrefsDBData::OpenFile(const std::string& path, std::string* why) {
  int rc = sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *why = Describe("cannot open the database file", rc);
    return eFailed;
  }
  // Closing a connection folds its log into the file and deletes the log:
  // a damaged file with its log beside it would be written into and lose
  // its log before it is set aside. Until the file is known to be ours,
  // the close leaves both as they are.
  sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite opens a file it may not write for reading only, and says so
  // only at the first commit.
  if (sqlite3_db_readonly(mDb, "main") == 1) {
    *why = "the database file can be read but not written";
    return eFailed;
  }
  sqlite3_busy_timeout(mDb, 2000);
  // Nothing is written to the file before it is known to be ours: a file
  // of another kind must move aside exactly as it was.
  TSqlStatement check;
  rc = check.Prepare(mDb, "PRAGMA quick_check");
  if (rc == SQLITE_OK) rc = check.Step();
  if (rc != SQLITE_ROW) {
    *why = Describe("cannot read the database file", rc);
    return IsDamage(rc) ? eDamaged : eFailed;
  }
  const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
  if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
    *why = "the database file fails its integrity check";
    return eDamaged;
  }
  check.Finalize();
  rc = EnsureSchema();
  if (rc != SQLITE_OK) {
    *why = Describe("the database file does not hold preferences", rc);
    return IsDamage(rc) ? eDamaged : eFailed;
  }

  // Write-ahead log with a sync at every commit: a commit is one append to
  // the log, and a killed process or a power cut leaves the last committed
  // state, never a torn one.
  TSqlStatement mode;
  rc = mode.Prepare(mDb, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = mode.Step();
  const unsigned char* journal = rc == SQLITE_ROW ? sqlite3_column_text(mode.Get(), 0) : nullptr;
  if (!journal || std::string(reinterpret_cast<const char*>(journal)) != "wal") {
    zvWriteWarning("TPrefsDB: the database runs without its write-ahead log");
  }
  mode.Finalize();
  rc = sqlite3_exec(mDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *why = Describe("cannot make commits durable", rc);
    return eFailed;
  }
  sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return eOpened;
}

TPrefsDBData::EOpenResult TPrefsDBData::StartAfresh(const str& path, std::string* why) {
  const std::string file = Text(path);
  const std::string damage = *why;
  CloseDatabase();  // the damaged file's connection, before the file moves
  std::string problem;
  const str aside = zvSetAsideDamagedFile(path, kSidecars, &problem);
  if (aside.empty()) {
    *why = "\"" + file + "\" is damaged (" + damage + ") and " + problem;
    return eFailed;
  }
  mDamage = TPrefsDB::kDamagedSetAside;
  const EOpenResult result = OpenFile(file, why);
  if (result != eOpened) {
    *why = "\"" + file + "\" is damaged (" + damage + ") and moved aside to \"" + Text(aside) +
           "\", but a fresh file fails too: " + *why;
    return result;
  }
  zvWriteWarning(("damaged file \"" + file + "\" moved aside to \"" + Text(aside) + "\" (" + damage +
                  (problem.empty() ? "" : "; " + problem) + "); the preferences start afresh")
                     .c_str());
  return eOpened;
}

bool TPrefsDBData::ReadsAsDamaged(const std::string& path, std::string* why) {
  if (!Exists(path) || NotARegularFile(path)) return false;
  // The file as it stands, without its log and without locks: nothing is
  // made beside it and nothing written.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(FileUri(path, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  bool damaged = false;
  if (rc == SQLITE_OK) {
    TSqlStatement check;
    rc = check.Prepare(db, "PRAGMA quick_check");
    if (rc == SQLITE_OK) rc = check.Step();
    if (rc == SQLITE_ROW) {
      const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
      damaged = !verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok";
      if (damaged) *why = "the database file fails its integrity check";
    } else if (IsDamage(rc)) {
      damaged = true;
      *why = std::string("cannot read the database file: ") + sqlite3_errstr(rc);
    }
  }
  sqlite3_close_v2(db);
  return damaged;
}

sqlite3* TPrefsDBData::OpenForReading(const std::string& path) {
  // Exclusive locking keeps the write-ahead log's index in the process's
  // memory: its shared-memory file, which needs space on disk, is never
  // made. Nothing is checkpointed when the connection closes, so the file
  // stays exactly as it was.
  if (!Exists(path)) return nullptr;  // nothing stored yet
  for (const char* const* sidecar = kSidecars; *sidecar; ++sidecar) {
    const std::string companion = path + *sidecar;
    if (NotARegularFile(path) || NotARegularFile(companion)) {
      zvWriteError(("TPrefsDB: \"" + path + "\" and its companion files are not all regular files; they are not "
                    "read and the preferences start empty")
                       .c_str());
      return nullptr;
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1; SELECT count(*) FROM sqlite_master",
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
      return db;
    }
  }
  sqlite3_close_v2(db);
  // A file this process may only read: through the log's shared index.
  db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
    return db;
  }
  sqlite3_close_v2(db);
  // A folder where the log's shared index cannot be made, and a file and log
  // this process may only read (a read-only mount): the log is read into the
  // process's memory, without the locks only writers need; nothing can
  // write there.
  db = nullptr;
  if (Exists(path + "-wal") &&
      sqlite3_open_v2(FileUri(path, "mode=ro&vfs=unix-none").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
      return db;
    }
  }
  sqlite3_close_v2(db);
  // A folder where the log's companion files cannot be made (a read-only
  // one): the file as it stands, its last checkpoint.
  db = nullptr;
  if (sqlite3_open_v2(FileUri(path, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
    return db;
  }
  sqlite3_close_v2(db);
  zvWriteError(("TPrefsDB: \"" + path + "\" cannot be read either; the preferences start empty").c_str());
  return nullptr;
}

void TPrefsDBData::OpenInMemory(sqlite3* copyFrom) {
  if (sqlite3_open(":memory:", &mDb) != SQLITE_OK) {
    Report("cannot open a database in memory", SQLITE_NOMEM);
    CloseDatabase();
    return;
  }
  // What the file holds stays readable even when it cannot be written.
  if (copyFrom) {
    sqlite3_backup* backup = sqlite3_backup_init(mDb, "main", copyFrom, "main");
    if (backup) {
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
  }
  if (EnsureSchema() != SQLITE_OK) {
    // A copy of tables of another shape: start empty.
    CloseDatabase();
    if (copyFrom) OpenInMemory(nullptr);
  }
}

void TPrefsDBData::CloseDatabase() {
  for (TSqlStatement* s : {&mGetGlobal, &mSetGlobal, &mGetUser, &mSetUser, &mAddUser,
                           &mDeleteUserValues, &mDeleteUser, &mListUsers, &mFindInstall,
                           &mAddInstall, &mSetMeta}) {
    s->Finalize();
  }
  if (mDb) sqlite3_close_v2(mDb);
  mDb = nullptr;
}

int TPrefsDBData::EnsureSchema() {
  TSqlStatement tables;
  int rc = tables.Prepare(mDb, "SELECT count(*) FROM sqlite_master");
  if (rc == SQLITE_OK) rc = tables.Step();
  if (rc != SQLITE_ROW) return rc;
  const bool empty = tables.ColumnInt(0) == 0;
  tables.Finalize();
  if (empty) {
    rc = sqlite3_exec(mDb, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
      // Not a sign of damage: the empty file could not be written.
      return rc == SQLITE_ERROR ? SQLITE_CANTOPEN : rc;
    }
  }
  return PrepareStatements();
}

int TPrefsDBData::PrepareStatements() {
  const struct {
    TSqlStatement* statement;
    const char* sql;
  } statements[] = {
      {&mGetGlobal, "SELECT value FROM globals WHERE install=?1 AND key=?2"},
      {&mSetGlobal, "INSERT OR REPLACE INTO globals(install, key, value) VALUES(?1, ?2, ?3)"},
      {&mGetUser, "SELECT value FROM uservalues WHERE user=?1 AND key=?2"},
      {&mSetUser, "INSERT OR REPLACE INTO uservalues(user, key, value) VALUES(?1, ?2, ?3)"},
      {&mAddUser, "INSERT INTO users(install) VALUES(?1)"},
      {&mDeleteUserValues, "DELETE FROM uservalues WHERE user=?1"},
      {&mDeleteUser, "DELETE FROM users WHERE id=?1"},
      {&mListUsers, "SELECT id FROM users WHERE install=?1 ORDER BY id"},
      {&mFindInstall, "SELECT id FROM install WHERE key=?1 ORDER BY id LIMIT 1"},
      {&mAddInstall, "INSERT INTO install(key) VALUES(?1)"},
      {&mSetMeta, "INSERT OR REPLACE INTO metaglobals(key, value) VALUES(?1, ?2)"},
  };
  for (const auto& s : statements) {
    const int rc = s.statement->Prepare(mDb, s.sql);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

bool TPrefsDBData::OpenGroup(bool* created) {
  *created = false;
  mUsers.clear();
  const std::string group = Text(mGroupKey);
  TBytes lastKey(group.begin(), group.end());
  lastKey.push_back(0);
  int rc = mSetMeta.Reset().Bind(1, str(kLastKey)).Bind(2, lastKey).Step();
  mSetMeta.Reset();
  if (rc != SQLITE_DONE) {
    Report("cannot write the meta values", rc);
    return false;
  }
  rc = mFindInstall.Reset().Bind(1, mGroupKey).Step();
  if (rc == SQLITE_ROW) mInstall = mFindInstall.ColumnInt(0);
  mFindInstall.Reset();
  if (rc == SQLITE_DONE) {
    rc = mAddInstall.Reset().Bind(1, mGroupKey).Step();
    mAddInstall.Reset();
    if (rc != SQLITE_DONE) {
      Report("cannot add the group of this application key", rc);
      return false;
    }
    mInstall = sqlite3_last_insert_rowid(mDb);
    *created = true;
  } else if (rc != SQLITE_ROW) {
    Report("cannot read the groups", rc);
    return false;
  }
  mListUsers.Reset().Bind(1, mInstall);
  while ((rc = mListUsers.Step()) == SQLITE_ROW) mUsers.push_back(mListUsers.ColumnInt(0));
  mListUsers.Reset();
  if (rc != SQLITE_DONE) {
    Report("cannot read the users", rc);
    return false;
  }
  return true;
}

bool TPrefsDBData::Exec(const char* sql) {
  if (!mDb) return false;
  const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Report(sql, rc);
  return rc == SQLITE_OK;
}

bool TPrefsDBData::Begin() { return Exec("BEGIN"); }

std::string TPrefsDBData::Describe(const char* what, int rc) const {
  std::string text = std::string(what) + ": " + sqlite3_errstr(rc);
  if (mDb && sqlite3_errcode(mDb) == rc) text += std::string(" (") + sqlite3_errmsg(mDb) + ")";
  return text;
}

void TPrefsDBData::Report(const char* what, int rc) { zvWriteError(("TPrefsDB: " + Describe(what, rc)).c_str()); }

bool TPrefsDBData::GetUser(int user) {
  if (user < 0) return false;
  if (user >= kMaxUsers) {
    zvWriteError(
        ("TPrefsDB: user " + std::to_string(user) + " refused, users end at " + std::to_string(kMaxUsers - 1)).c_str());
    return false;
  }
  while (static_cast<int>(mUsers.size()) <= user) {
    const int rc = mAddUser.Reset().Bind(1, mInstall).Step();
    mAddUser.Reset();
    if (rc != SQLITE_DONE) {
      Report("cannot add a user", rc);
      return false;
    }
    mUsers.push_back(sqlite3_last_insert_rowid(mDb));
  }
  return true;
}

bool TPrefsDBData::DeleteUser(int user) {
  if (user < 0 || user >= GetNumUsers()) return false;
  return Write({TPendingWrite::eDeleteUser, user, str(), TBytes()});
}

bool TPrefsDBData::GetUserStr(int user, const str& key, str* value) {
  TBytes plain;
  if (!GetUserBin(user, key, &plain)) return false;
  const auto end = std::find(plain.begin(), plain.end(), 0);
  *value = str(reinterpret_cast<const char*>(plain.data()), static_cast<unsigned long>(end - plain.begin()));
  return true;
}

bool TPrefsDBData::GetGlobalStr(const str& key, str* value) {
  TBytes plain;
  if (!GetGlobalBin(key, &plain)) return false;
  const auto end = std::find(plain.begin(), plain.end(), 0);
  *value = str(reinterpret_cast<const char*>(plain.data()), static_cast<unsigned long>(end - plain.begin()));
  return true;
}

bool TPrefsDBData::GetUserBin(int user, const str& key, TBytes* value) {
  if (user < 0 || user >= GetNumUsers()) return false;
  return GetBin({false, mUsers[user]}, key, value);
}

bool TPrefsDBData::GetGlobalBin(const str& key, TBytes* value) { return GetBin({true, mInstall}, key, value); }

bool TPrefsDBData::SetUserStr(int user, const str& key, const str& value) {
  return SetUserBin(user, key, value.get_utf8(), static_cast<unsigned int>(value.bytes()));
}

bool TPrefsDBData::SetGlobalStr(const str& key, const str& value) {
  return SetGlobalBin(key, value.get_utf8(), static_cast<unsigned int>(value.bytes()));
}

bool TPrefsDBData::SetUserBin(int user, const str& key, const void* data, unsigned int size) {
  if (user < 0) return false;
  return Write({TPendingWrite::eSetUser, user, key, Encrypt(data, size)});
}

bool TPrefsDBData::SetGlobalBin(const str& key, const void* data, unsigned int size) {
  return Write({TPendingWrite::eSetGlobal, -1, key, Encrypt(data, size)});
}

bool TPrefsDBData::GetBin(TOwner owner, const str& key, TBytes* plain) {
  TBytes cipher;
  if (!GetRawBin(owner, key, &cipher)) return false;
  if (Decrypt(cipher, plain)) return true;
  zvWriteError(("TPrefsDB: the value of \"" + Text(key) + "\" does not decrypt; read as missing").c_str());
  return false;
}

bool TPrefsDBData::GetRawBin(TOwner owner, const str& key, TBytes* cipher) {
  TSqlStatement& get = owner.global ? mGetGlobal : mGetUser;
  const int rc = get.Reset().Bind(1, owner.id).Bind(2, key).Step();
  if (rc == SQLITE_ROW) *cipher = get.ColumnBytes(0);
  get.Reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("cannot read a value", rc);
  return rc == SQLITE_ROW;
}

bool TPrefsDBData::SetBin(TOwner owner, const str& key, const TBytes& cipher) {
  TSqlStatement& set = owner.global ? mSetGlobal : mSetUser;
  const int rc = set.Reset().Bind(1, owner.id).Bind(2, key).Bind(3, cipher).Step();
  set.Reset();
  if (rc != SQLITE_DONE) Report("cannot write a value", rc);
  return rc == SQLITE_DONE;
}

TPrefsDBData::TBytes TPrefsDBData::Encrypt(const void* data, unsigned int size) {
  static const char kNone = 0;
  if (!data) data = &kNone, size = 0;
  const unsigned int needed = mEncrypt.EncryptBinary(data, size, nullptr, 0, false);
  TBytes cipher(needed);
  mEncrypt.EncryptBinary(data, size, cipher.data(), needed, false);
  return cipher;
}

bool TPrefsDBData::Decrypt(const TBytes& cipher, TBytes* plain) {
  plain->clear();
  if (cipher.empty()) return false;
  // The plain text is shorter than its cipher text: one pass suffices.
  plain->resize(cipher.size());
  bool ok = false;
  const unsigned int size = static_cast<unsigned int>(cipher.size());
  mEncrypt.DecryptBinary(cipher.data(), size, plain->data(), size, false, ok);
  plain->resize(ok ? static_cast<size_t>(mEncrypt.GetLastSize()) : 0);
  return ok;
}

bool TPrefsDBData::Write(const TPendingWrite& write) {
  if (!mDb) {
    zvWriteError("TPrefsDB: no database; the value is lost");
    return false;
  }
  // Outside a transaction the write would be committed by itself.
  if (sqlite3_get_autocommit(mDb) && !Begin() && !(mPersistent && MoveToMemory("cannot begin a transaction"))) {
    return false;
  }
  if (mSaving && mPersistent) mPending.push_back(write);
  bool ok = Apply(write);
  // SQLite gave up the open transaction (its disk has no room for it): the
  // writes since the last commit are made again, in memory when the file
  // cannot take them.
  if (!ok && !mRecovering && sqlite3_get_autocommit(mDb)) {
    ok = Recover();
    if (!ok && mPersistent) ok = MoveToMemory("a write failed");
  }
  return ok;
}

bool TPrefsDBData::Apply(const TPendingWrite& write) {
  switch (write.kind) {
    case TPendingWrite::eSetGlobal:
      return SetBin({true, mInstall}, write.key, write.cipher);
    case TPendingWrite::eSetUser:
      return GetUser(write.user) && SetBin({false, mUsers[write.user]}, write.key, write.cipher);
    case TPendingWrite::eDeleteUser: {
      if (write.user < 0 || write.user >= GetNumUsers()) return false;
      const sqlite3_int64 id = mUsers[write.user];
      int rc = mDeleteUserValues.Reset().Bind(1, id).Step();
      mDeleteUserValues.Reset();
      if (rc == SQLITE_DONE) {
        rc = mDeleteUser.Reset().Bind(1, id).Step();
        mDeleteUser.Reset();
      }
      if (rc != SQLITE_DONE) {
        Report("cannot delete a user", rc);
        return false;
      }
      mUsers.erase(mUsers.begin() + write.user);
      return true;
    }
  }
  return false;
}

bool TPrefsDBData::Commit() {
  if (!mSaving) {
    zvWriteWarning("TPrefsDB: saving is disabled; nothing is committed");
    return false;
  }
  if (!mDb || !mPersistent) {
    // Opening said why, in its line; this is said once more, at the first
    // commit, and not at every one after.
    if (!mToldMemoryOnly) zvWriteError("TPrefsDB: preferences not saved: they are kept in memory only");
    mToldMemoryOnly = true;
    return false;
  }
  if (sqlite3_get_autocommit(mDb)) {
    // Nothing written since the last commit, or the transaction was lost
    // and its writes are made again: they are not saved yet.
    if (mPending.empty()) return Begin();
    if (!Recover() && !MoveToMemory("the open transaction was lost")) return false;
    return Commit();
  }
  const int rc = sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    mPending.clear();
    mCommitFailing = false;
    Begin();
    return true;
  }
  // Each commit tries again (space may come back), but a disk that stays
  // full is said once, not at every commit.
  if (!mCommitFailing) Report("preferences not saved, the commit failed", rc);
  mCommitFailing = true;
  if (!Recover()) MoveToMemory(Describe("the commit failed", rc));
  return false;
}

bool TPrefsDBData::Checkpoint() {
  if (!Commit()) return false;
  // The transaction the commit began is empty; a connection inside one
  // cannot fold the log.
  if (!sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
  int logFrames = 0, folded = 0;
  const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &folded);
  Begin();
  if (rc != SQLITE_OK) {
    if (!mCheckpointFailing) Report("the log could not be folded into the file; it keeps the values", rc);
    mCheckpointFailing = true;
    return false;
  }
  mCheckpointFailing = false;
  return true;
}

bool TPrefsDBData::Recover() {
  mRecovering = true;
  if (!sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
  bool created = false;
  bool ok = sqlite3_exec(mDb, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && OpenGroup(&created);
  for (auto write = mPending.begin(); ok && write != mPending.end(); ++write) ok = Apply(*write);
  mRecovering = false;
  return ok;
}

bool TPrefsDBData::MoveToMemory(const std::string& why) {
  const std::vector<TPendingWrite> pending(mPending);
  mPending.clear();
  if (mDb && !sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
  CloseDatabase();
  mPersistent = false;
  zvWriteError(("TPrefsDB: \"" + mPath + "\" cannot take the values (" + why +
                "); they are kept in memory only from now on, as the file last kept them and changed since")
                   .c_str());
  sqlite3* file = OpenForReading(mPath);
  OpenInMemory(file);
  if (file) sqlite3_close_v2(file);
  bool created = false;
  bool ok = Begin() && OpenGroup(&created);
  mRecovering = true;
  for (const TPendingWrite& write : pending) ok = Apply(write) && ok;
  mRecovering = false;
  if (!ok) zvWriteError("TPrefsDB: the values not yet saved could not all be kept in memory");
  return ok;
}

}  // namespace QL51
