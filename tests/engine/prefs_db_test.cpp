// The preferences database: values per user and global, the current user,
// the commit model across processes, keys kept apart, what lies in the file,
// and the handling of files that are damaged or cannot be used.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/encrypt.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_db.h"
#include "support/str_text.h"

using QL51::str;
using QL51::TPrefsDB;
using zvtest::ReadFile;

namespace {

const char kPrefsKey[] = "Tr0ub4dor&3-prefs";

using zvtest::S;

// Runs fn in a child process and returns its exit code (-1 when it died).
int InChild(const std::function<int()>& fn) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Raw access to the file, as another program would have it.
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr); }
  ~RawDb() { sqlite3_close_v2(mDb); }
  // Every column of every row, as text or raw bytes.
  std::vector<std::vector<std::string>> Query(const char* sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mDb, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(mDb);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        row.emplace_back(bytes ? bytes : "", sqlite3_column_bytes(stmt, c));
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* mDb = nullptr;
};

class PrefsDbTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(mDir.file("user"));
    QL51::TFile::SetUserDataDirs(mDir.file("user").c_str(), "", "");
    QL51::TPlatform::SetConfig("encryptionkey", kPrefsKey);
  }
  void TearDown() override { QL51::TFile::ShutDownFileSystem(); }

  std::string DbPath() const { return mDir.file("user/prefsdb.dat"); }
  std::vector<std::string> SetAside() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.file("user"))) {
      const std::string name = entry.path().filename().string();
      bool sidecar = false;
      for (const std::string end : {"-wal", "-shm", "-journal"}) {
        sidecar = sidecar || (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0);
      }
      if (name.rfind("prefsdb.dat.damaged-", 0) == 0 && !sidecar) names.push_back(name);
    }
    return names;
  }

  zvtest::TempDir mDir;
};

TEST_F(PrefsDbTest, FreshFileHoldsTheGroupOfTheKeyAndNoUsers) {
  {
    TPrefsDB prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
  }
  RawDb raw(DbPath());
  QL51::TEncrypt cipher(kPrefsKey);
  const std::string group = S(cipher.EncryptStr("unknown"));
  const auto meta = raw.Query("SELECT key, value FROM metaglobals");
  ASSERT_EQ(meta.size(), 1u);
  EXPECT_EQ(meta[0][0], "lastkey");
  EXPECT_EQ(meta[0][1], group + std::string(1, '\0'));
  const auto install = raw.Query("SELECT key FROM install");
  ASSERT_EQ(install.size(), 1u);
  EXPECT_EQ(install[0][0], group);
  EXPECT_TRUE(raw.Query("SELECT * FROM users").empty());
}

TEST_F(PrefsDbTest, CommittedValuesReachANewProcessAndUncommittedOnesDoNot) {
  const unsigned char blob[] = {0, 1, 2, 0xFF, 0x80, 0, 7};
  {
    TPrefsDB prefs(true);
    prefs.SetInt("level", -42, -1, false);
    prefs.SetStr("name", "Dorov", 0, false);
    prefs.SetStr("name", "Ann", 2, false);
    prefs.SetBinary("blob", blob, sizeof blob, 2, true);
  }
  // A child that commits one value and dies holding another uncommitted.
  ASSERT_EQ(InChild([] {
              TPrefsDB prefs(true);
              prefs.SetStr("kept", "yes", -1, true);
              prefs.SetStr("lost", "yes", -1, false);
              if (prefs.GetStr("lost", "", -1) != str("yes")) return 3;  // visible before commit
              _exit(0);
            }),
            0);
  const int checked = InChild([&] {
    TPrefsDB prefs(false);
    unsigned char got[sizeof blob] = {};
    if (prefs.GetNumUsers() != 3) return 10;
    if (prefs.GetInt("level", 0, -1) != -42) return 11;
    if (prefs.GetStr("name", "", 0) != str("Dorov") || prefs.GetStr("name", "", 2) != str("Ann")) return 12;
    if (prefs.GetStr("name", "none", 1) != str("none")) return 13;
    if (prefs.GetBinary("blob", got, sizeof got, 2) != 0 || std::memcmp(got, blob, sizeof blob) != 0) return 14;
    if (prefs.GetStr("kept", "", -1) != str("yes")) return 15;
    if (prefs.GetStr("lost", "gone", -1) != str("gone")) return 16;
    return 0;
  });
  EXPECT_EQ(checked, 0);
}

TEST_F(PrefsDbTest, StoreWithoutSavingNeverWrites) {
  {
    TPrefsDB prefs(false);
    prefs.SetStr("a", "1", -1, true);
    prefs.SetStr("b", "2", 0, true);
    prefs.SavePrefs();
    EXPECT_EQ(prefs.GetStr("a", "", -1), str("1"));
    EXPECT_FALSE(prefs.Commit());
  }
  TPrefsDB prefs(false);
  EXPECT_EQ(prefs.GetStr("a", "none", -1), str("none"));
  EXPECT_EQ(prefs.GetNumUsers(), 0);
}

TEST_F(PrefsDbTest, CurrentUserRules) {
  TPrefsDB prefs(true);
  // No current user: -2 is the global values, for text and binary alike.
  prefs.SetStr("k", "global", -2, false);
  EXPECT_EQ(prefs.GetStr("k", "", -1), str("global"));
  const int word = 0x01020304;
  prefs.SetBinary("b", &word, sizeof word, -2, false);
  int got = 0;
  EXPECT_EQ(prefs.GetBinary("b", &got, sizeof got, -1), 0);
  EXPECT_EQ(got, word);
  EXPECT_EQ(prefs.GetCurrentUser(), -1);

  // "curuser" = 1: -2 is user 1.
  prefs.SetInt("curuser", 1, -1, false);
  prefs.SetStr("k", "one", -2, false);
  EXPECT_EQ(prefs.GetCurrentUser(), 1);
  EXPECT_EQ(prefs.GetNumUsers(), 2);
  EXPECT_EQ(prefs.GetStr("k", "", 1), str("one"));
  EXPECT_EQ(prefs.GetStr("k", "", -1), str("global"));
  EXPECT_EQ(prefs.GetCachedStr(-2, "k"), str("one"));
  prefs.SetStr("k", "zero", 0, false);

  // Changing "curuser" takes effect at once, even for a key still cached.
  prefs.SetInt("curuser", 0, -1, false);
  EXPECT_EQ(prefs.GetStr("k", "", -2), str("zero"));
  EXPECT_EQ(prefs.GetCachedStr(1, "k"), str());
  // A binary write under the same key replaces the cached text.
  prefs.SetBinary("k", "bin", 3, -2, false);
  EXPECT_EQ(prefs.GetStr("k", "", -2), str("bin"));
  prefs.SetStr("k", "zero", 0, false);
  EXPECT_EQ(prefs.GetStr("k", "", 1), str("one"));

  // A stored -2 or another negative number means no current user.
  for (int none : {-2, -7}) {
    prefs.SetInt("curuser", none, -1, false);
    EXPECT_EQ(prefs.GetCurrentUser(), -1) << none;
    EXPECT_EQ(prefs.GetStr("k", "", -2), str("global")) << none;
  }
  // Users below -2 do not exist.
  prefs.SetStr("k", "nowhere", -3, false);
  EXPECT_EQ(prefs.GetStr("k", "dflt", -3), str("dflt"));
  EXPECT_EQ(prefs.GetStr("k", "", -1), str("global"));
}

TEST_F(PrefsDbTest, UsersAppearOnWriteOnly) {
  TPrefsDB prefs(true);
  EXPECT_EQ(prefs.GetStr("k", "d", 3), str("d"));
  EXPECT_EQ(prefs.GetBinary("k", nullptr, 0, 3), -1);
  EXPECT_EQ(prefs.GetNumUsers(), 0);
  prefs.SetStr("k", "v", 3, false);
  EXPECT_EQ(prefs.GetNumUsers(), 4);
  for (int user = 0; user < 3; ++user) EXPECT_EQ(prefs.GetStr("k", "d", user), str("d"));
  EXPECT_EQ(prefs.GetStr("k", "d", 4), str("d"));
  // A number that would add a thousand users is refused.
  prefs.SetStr("k", "v", 5000, false);
  EXPECT_EQ(prefs.GetNumUsers(), 4);
}

TEST_F(PrefsDbTest, IntegersTextsAndBinarySizes) {
  TPrefsDB prefs(true);
  for (int v : {0, -1, -2147483647 - 1, 2147483647, 12345}) {
    prefs.SetInt("n", v, 0, false);
    EXPECT_EQ(prefs.GetInt("n", 99, 0), v);
  }
  prefs.SetStr("n", "", 0, false);
  EXPECT_EQ(prefs.GetInt("n", 99, 0), 99);
  EXPECT_EQ(prefs.GetInt("missing", 7, 0), 7);

  const char data[5] = {'a', 0, 'b', 0, 'c'};
  prefs.SetBinary("bin", data, sizeof data, -1, false);
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(prefs.GetBinary("bin", nullptr, 100, -1), 5);
  EXPECT_EQ(prefs.GetBinary("bin", buffer, 4, -1), 5);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(prefs.GetBinary("bin", buffer, 5, -1), 0);
  EXPECT_EQ(std::string(buffer, 5), std::string(data, 5));
  EXPECT_EQ(prefs.GetBinary("nothing", buffer, 5, -1), -1);
  // Text ends at the first zero byte.
  EXPECT_EQ(prefs.GetStr("bin", "", -1), str("a"));
  prefs.SetBinary("empty", nullptr, 0, -1, false);
  EXPECT_EQ(prefs.GetBinary("empty", buffer, 0, -1), 0);
}

TEST_F(PrefsDbTest, DeleteUserRenumbersTheUsersAfterIt) {
  {
    TPrefsDB prefs(true);
    for (int user = 0; user < 3; ++user) prefs.SetStr("name", std::string(1, 'A' + user).c_str(), user, false);
    prefs.DeleteUser(5);
    EXPECT_EQ(prefs.GetNumUsers(), 3);
    prefs.DeleteUser(static_cast<unsigned int>(-1));
    EXPECT_EQ(prefs.GetNumUsers(), 3);
    prefs.DeleteUser(1);
    EXPECT_EQ(prefs.GetNumUsers(), 2);
    EXPECT_EQ(prefs.GetStr("name", "", 0), str("A"));
    EXPECT_EQ(prefs.GetStr("name", "", 1), str("C"));
    prefs.SetStr("name", "D", 2, false);  // the next user is new and empty
    EXPECT_EQ(prefs.GetStr("other", "none", 2), str("none"));
  }
  TPrefsDB prefs(true);
  ASSERT_EQ(prefs.GetNumUsers(), 3);
  EXPECT_EQ(prefs.GetStr("name", "", 1), str("C"));
  EXPECT_EQ(prefs.GetStr("name", "", 2), str("D"));
}

TEST_F(PrefsDbTest, DeleteUserForgetsWhatWasCachedForTheCurrentUser) {
  TPrefsDB prefs(true);
  for (int user = 0; user < 3; ++user) prefs.SetStr("name", std::string(1, 'A' + user).c_str(), user, false);
  prefs.SetInt("curuser", 1, -1, false);
  ASSERT_EQ(prefs.GetStr("name", "", -2), str("B"));  // now cached
  prefs.DeleteUser(1);
  // Number 1 is now the former user 2: neither reads nor writes may reach
  // the deleted profile's cached text.
  EXPECT_EQ(prefs.GetStr("name", "", -2), str("C"));
  prefs.SetStr("score", "10", -2, false);
  EXPECT_EQ(prefs.GetStr("score", "", 1), str("10"));
  prefs.DeleteUser(0);
  EXPECT_EQ(prefs.GetStr("name", "none", -2), str("none"));  // "curuser" 1 is out of range now
}

TEST_F(PrefsDbTest, AnotherApplicationKeySeesNothingOfTheFirst) {
  {
    TPrefsDB prefs(true);
    prefs.SetStr("g", "first", -1, false);
    prefs.SetStr("u", "first", 1, true);
  }
  QL51::TPlatform::SetConfig("encryptionkey", "another key");
  {
    TPrefsDB prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    EXPECT_EQ(prefs.GetStr("g", "none", -1), str("none"));
    prefs.SetStr("g", "second", -1, true);
  }
  EXPECT_EQ(RawDb(DbPath()).Query("SELECT key FROM install").size(), 2u);
  QL51::TPlatform::SetConfig("encryptionkey", kPrefsKey);
  TPrefsDB prefs(false);
  EXPECT_EQ(prefs.GetNumUsers(), 2);
  EXPECT_EQ(prefs.GetStr("g", "", -1), str("first"));
  EXPECT_EQ(prefs.GetStr("u", "", 1), str("first"));
}

TEST_F(PrefsDbTest, FileHoldsOnlyCipherTextInWholeBlocks) {
  const std::string secret = "plain-text-progress-marker";
  const std::string hostile = "k'); DROP TABLE globals; --";
  {
    TPrefsDB prefs(true);
    prefs.SetStr("eight", "12345678", -1, false);
    prefs.SetStr("empty", "", -1, false);
    prefs.SetStr(hostile.c_str(), secret.c_str(), 0, false);
    prefs.SetBinary("bin", secret.data(), static_cast<unsigned int>(secret.size()), 1, false);
    prefs.SetInt("n", 123456789, 1, true);
    EXPECT_EQ(prefs.GetStr(hostile.c_str(), "", 0), str(secret.c_str()));
  }
  RawDb raw(DbPath());
  std::vector<std::vector<std::string>> rows = raw.Query("SELECT key, value FROM globals");
  const auto users = raw.Query("SELECT key, value FROM uservalues");
  rows.insert(rows.end(), users.begin(), users.end());
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    EXPECT_EQ(row[1].size() % 8, 0u) << row[0];
    EXPECT_EQ(row[1].find(secret), std::string::npos) << row[0];
    EXPECT_EQ(row[1].find("123456789"), std::string::npos) << row[0];
    if (row[0] == "eight") {
      EXPECT_EQ(row[1].size(), 16u);
    }
    if (row[0] == "empty") {
      EXPECT_EQ(row[1].size(), 8u);
    }
  }
  EXPECT_EQ(raw.Query("SELECT key FROM uservalues WHERE key = 'k''); DROP TABLE globals; --'").size(), 1u);
  EXPECT_EQ(ReadFile(DbPath()).find(secret), std::string::npos);
}

TEST_F(PrefsDbTest, ApplicationKeyIsNeverLogged) {
  {
    TPrefsDB prefs(true);
    prefs.SetStr("k", "v", -1, true);
  }
  // Damage the stored value so that reading it fails and is reported.
  {
    RawDb raw(DbPath());
    raw.Query("UPDATE globals SET value = zeroblob(16)");
  }
  zvtest::DebugCapture capture;
  {
    TPrefsDB prefs(true);
    EXPECT_EQ(prefs.GetStr("k", "default", -1), str("default"));
    prefs.SetStr("k", "again", -1, true);
    EXPECT_EQ(prefs.GetStr("k", "", -1), str("again"));
  }
  const std::string log = capture.Text();
  EXPECT_NE(log.find("does not decrypt"), std::string::npos) << log;
  EXPECT_EQ(log.find(kPrefsKey), std::string::npos) << log;

  QL51::TPlatform::SetConfig("encryptionkey", "");
  capture.Clear();
  { TPrefsDB prefs(false); }
  EXPECT_NE(capture.Text().find("ERROR: No encryption key set before TPrefsDB construction!"), std::string::npos);
}

std::string ValidDatabaseBytes(const std::string& path) {
  {
    TPrefsDB prefs(true);
    for (int i = 0; i < 200; ++i) prefs.SetStr(("key" + std::to_string(i)).c_str(), std::string(100, 'x').c_str(), i % 3, false);
    prefs.SavePrefs();
  }
  std::string bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST_F(PrefsDbTest, UnreadableFileIsMovedAsideAndAFreshOneStarted) {
  const std::string valid = ValidDatabaseBytes(DbPath());
  ASSERT_GT(valid.size(), 8192u);
  std::string zeroedPages = valid;
  std::memset(&zeroedPages[4096], 0, 4096);
  std::string badHeader = valid;
  badHeader.replace(0, 6, "SQLitX");
  std::string foreign;
  {
    sqlite3* db = nullptr;
    sqlite3_open(DbPath().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE users(name TEXT, age INTEGER); INSERT INTO users VALUES('x', 1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    foreign = ReadFile(DbPath());
    std::filesystem::remove(DbPath());
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "this is not a database at all, just some player notes\n"},
      {"truncated", valid.substr(0, valid.size() / 2 + 100)},
      {"zeroed pages", zeroedPages},
      {"bad header", badHeader},
      {"foreign tables", foreign},
  };
  size_t setAside = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::WriteFile(DbPath(), c.bytes);
    zvtest::DebugCapture capture;
    {
      TPrefsDB prefs(true);
      EXPECT_EQ(prefs.GetNumUsers(), 0);
      prefs.SetStr("fresh", "yes", -1, false);
      EXPECT_TRUE(prefs.Commit());
    }
    // One line says what happened and why; nothing else is reported.
    const std::string log = capture.Text();
    EXPECT_EQ(capture.Lines().size(), 1u) << log;
    EXPECT_EQ(log.rfind("Warning: damaged file \"", 0), 0u) << log;
    EXPECT_NE(log.find("moved aside"), std::string::npos) << log;
    EXPECT_NE(log.find("the preferences start afresh"), std::string::npos) << log;
    // The damaged bytes are kept under a new name, every earlier one too.
    const std::vector<std::string> names = SetAside();
    ASSERT_EQ(names.size(), ++setAside);
    bool found = false;
    for (const std::string& name : names) found = found || ReadFile(mDir.file("user/" + name)) == c.bytes;
    EXPECT_TRUE(found);
    TPrefsDB reopened(false);
    EXPECT_EQ(reopened.GetStr("fresh", "", -1), str("yes"));
    std::filesystem::remove(DbPath());
  }
}

// A checkpoint folds everything committed into the file itself and empties
// the log: the file alone, without its log, then holds it. Commits after it
// go to the log again until the next one, and the store's end folds them.
TEST_F(PrefsDbTest, ACheckpointLeavesTheFileAloneHoldingEverythingCommitted) {
  const std::string alone = mDir.file("alone.dat");
  // The keys the file holds without its log.
  const auto keysAlone = [&] {
    std::filesystem::copy_file(DbPath(), alone, std::filesystem::copy_options::overwrite_existing);
    std::string keys;
    for (const auto& row : RawDb(alone).Query("SELECT key FROM uservalues ORDER BY key")) keys += row[0] + " ";
    return keys;
  };
  const auto logBytes = [&] { return std::filesystem::file_size(DbPath() + "-wal"); };
  {
    TPrefsDB prefs(true);
    prefs.SetStr("won", "1-1", 0, true);
    EXPECT_GT(logBytes(), 0u);
    EXPECT_EQ(keysAlone(), "");
    prefs.SetStr("score", "550", 0, false);
    EXPECT_TRUE(prefs.Checkpoint());
    EXPECT_EQ(logBytes(), 0u);
    EXPECT_EQ(keysAlone(), "score won ");
    prefs.SetStr("later", "x", 0, true);
    EXPECT_GT(logBytes(), 0u);
    EXPECT_EQ(keysAlone(), "score won ");
  }
  EXPECT_FALSE(std::filesystem::exists(DbPath() + "-wal") && logBytes() > 0);
  EXPECT_EQ(keysAlone(), "later score won ");
}

// Something other than a regular file where the file or one of its
// companion files belongs (a folder that can never be opened, a named pipe
// that would hold the open up): it is set aside whole, in one line. In the
// file's place the store starts afresh as with a damaged file; in a
// companion's place the file is read as it stands. Either way saving works
// again, with no word of a full disk.
TEST_F(PrefsDbTest, AnythingButARegularFileInThePlaceOfTheFileOrItsCompanionsIsSetAside) {
  const struct {
    const char* place;
    bool folder;
    const char* line;
    TPrefsDB::EDamage damage;
  } cases[] = {
      {"", true, "Warning: damaged file \"", TPrefsDB::kDamagedSetAside},
      {"-wal", true, "is not a regular file; it is moved aside to", TPrefsDB::kUndamaged},
      {"-shm", true, "is not a regular file; it is moved aside to", TPrefsDB::kUndamaged},
      {"-journal", false, "is not a regular file; it is moved aside to", TPrefsDB::kUndamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("prefsdb.dat") + c.place + (c.folder ? ", a folder" : ", a named pipe"));
    std::filesystem::remove_all(mDir.file("user"));
    std::filesystem::create_directory(mDir.file("user"));
    {
      TPrefsDB before(true);
      before.SetStr("kept", "yes", -1, true);
    }
    const std::string odd = DbPath() + c.place;
    std::filesystem::remove(odd);
    if (c.folder) {
      std::filesystem::create_directories(odd + "/inside");
    } else {
      ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
    }
    zvtest::DebugCapture capture;
    {
      TPrefsDB prefs(true);
      EXPECT_TRUE(prefs.IsPersistent());
      EXPECT_EQ(prefs.GetDamage(), c.damage);
      EXPECT_EQ(prefs.GetStr("kept", "gone", -1), str(c.damage == TPrefsDB::kUndamaged ? "yes" : "gone"));
      prefs.SetStr("fresh", "yes", -1, false);
      EXPECT_TRUE(prefs.Commit());
    }
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
    EXPECT_NE(capture.Text().find(c.line), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("full"), std::string::npos) << capture.Text();
    // Kept aside whole, under a name of its own.
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.file("user"))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(std::string("prefsdb.dat") + c.place + ".damaged-", 0) == 0) aside.push_back(name);
    }
    EXPECT_EQ(aside.size(), 1u);
    if (aside.size() == 1) {
      const std::string kept = mDir.file("user/" + aside[0]);
      EXPECT_EQ(std::filesystem::is_directory(kept + "/inside"), c.folder);
      EXPECT_EQ(std::filesystem::is_fifo(kept), !c.folder);
    }
    TPrefsDB reopened(false);
    EXPECT_EQ(reopened.GetStr("fresh", "", -1), str("yes"));
  }
}

// Root passes by every file's mode; a child that calls this does not.
bool ObeyFileModes() {
  if (geteuid() != 0) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[c / 32].effective &= ~(1u << (c % 32));
  return syscall(SYS_capset, &header, data) == 0;
}

// A file the store cannot write, where the write-ahead log's shared index
// cannot be made: on a disk with no space left (a file size limit of 0 in a
// child: no file may grow), or on a read-only mount (the file, the log a
// killed writer left and their folder read-only, the index not kept). The
// store cannot be opened for writing, yet it reads what the file holds,
// also what the killed writer left committed in the log, keeps new values
// in memory and changes nothing on disk.
TEST_F(PrefsDbTest, AFileThatCannotBeWrittenIsReadWithItsLogAndLeftAsItWas) {
  const std::string path = DbPath();
  auto keptBy = [](bool killed) {
    return [killed] {
      TPrefsDB prefs(true);
      prefs.SetStr("name", "Ann", 0, false);
      prefs.SetInt("level", 3, 0, false);
      prefs.SetInt("curuser", 0, -1, true);
      if (killed) raise(SIGKILL);  // the log stays beside the file
      return 0;
    };
  };
  for (const bool readOnly : {false, true}) {
    for (const bool killed : {false, true}) {
      SCOPED_TRACE(std::string(readOnly ? "a read-only mount" : "a full disk") + ", " +
                   (killed ? "a log left by a killed writer" : "a file closed by its writer"));
      std::filesystem::remove_all(mDir.file("user"));
      std::filesystem::create_directory(mDir.file("user"));
      InChild(keptBy(killed));
      ASSERT_EQ(std::filesystem::exists(path + "-wal"), killed);
      if (readOnly) {
        std::filesystem::remove(path + "-shm");
        for (const std::string& file : {path, path + "-wal"}) chmod(file.c_str(), 0444);
        chmod(mDir.file("user").c_str(), 0555);
      }
      const std::string before = ReadFile(path);
      const std::string logBefore = killed ? ReadFile(path + "-wal") : "";
      const int result = InChild([readOnly] {
        if (readOnly) {
          if (!ObeyFileModes()) return 5;
        } else {
          signal(SIGXFSZ, SIG_IGN);
          const rlimit full = {0, RLIM_INFINITY};
          setrlimit(RLIMIT_FSIZE, &full);
        }
        zvtest::DebugCapture capture;
        TPrefsDB prefs(true);
        if (prefs.IsPersistent()) return 1;
        if (prefs.GetNumUsers() != 1 || prefs.GetStr("name", "", -2) != str("Ann") || prefs.GetInt("level", 0, 0) != 3) {
          return 2;
        }
        prefs.SetStr("name", "Bo", 1, false);
        if (prefs.Commit() || prefs.GetStr("name", "", 1) != str("Bo")) return 3;
        // The open said why in one line; the failed commits add one more.
        prefs.Commit();
        if (capture.Lines().size() != 2) return 4;
        return 0;
      });
      chmod(mDir.file("user").c_str(), 0755);
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(ReadFile(path) == before);
      if (killed) {
        EXPECT_TRUE(ReadFile(path + "-wal") == logBefore);
      }
      TPrefsDB after(false);
      EXPECT_EQ(after.GetNumUsers(), 1);
      EXPECT_EQ(after.GetStr("name", "", 0), str("Ann"));
    }
  }
}

// A damaged file is told as damaged however the store goes on: set aside
// and replaced by a fresh file; set aside on a disk too full for a fresh
// one; left where it is in a folder that cannot be written, where it cannot
// be moved. In no case is anything of it read, nor anything written to it
// or its log: they are kept as they were, together.
TEST_F(PrefsDbTest, ADamagedFileIsToldWhereverTheValuesLiveNow) {
  const std::string damaged = "this is not a database at all, just some player notes\n";
  enum EPlace { kWritable, kFullDisk, kReadOnlyFolder };
  const struct {
    const char* name;
    EPlace place;
    TPrefsDB::EDamage damage;
    TPrefsDB::EOpening opening;
  } cases[] = {
      {"a folder that can be written", kWritable, TPrefsDB::kDamagedSetAside, TPrefsDB::kStartedAfresh},
      {"a full disk", kFullDisk, TPrefsDB::kDamagedSetAside, TPrefsDB::kCannotWrite},
      {"a folder that cannot be written", kReadOnlyFolder, TPrefsDB::kDamagedLeftInPlace, TPrefsDB::kReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(mDir.file("user"));
    std::filesystem::create_directory(mDir.file("user"));
    // A writer killed with its log beside the file, whose bytes are then
    // damaged: the log and its index belong to the damaged save.
    InChild([] {
      TPrefsDB prefs(true);
      prefs.SetStr("name", "Ann", 0, true);
      raise(SIGKILL);
      return 0;
    });
    zvtest::WriteFile(DbPath(), damaged);
    const std::string log = ReadFile(DbPath() + "-wal");
    ASSERT_FALSE(log.empty());
    ASSERT_TRUE(std::filesystem::exists(DbPath() + "-shm"));
    if (c.place == kReadOnlyFolder) chmod(mDir.file("user").c_str(), 0555);
    const int result = InChild([&c] {
      if (c.place == kReadOnlyFolder && !ObeyFileModes()) return 9;
      if (c.place == kFullDisk) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit full = {0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &full);
      }
      TPrefsDB prefs(true);
      if (prefs.GetDamage() != c.damage) return 1;
      if (prefs.GetOpening() != c.opening) return 2;
      if (prefs.IsPersistent() != (c.place == kWritable)) return 3;
      if (prefs.GetNumUsers() != 0 || prefs.GetStr("name", "none", -1) != str("none")) return 4;
      return 0;
    });
    chmod(mDir.file("user").c_str(), 0755);
    EXPECT_EQ(result, 0);
    if (c.place == kReadOnlyFolder) {
      EXPECT_TRUE(SetAside().empty());
      EXPECT_EQ(ReadFile(DbPath()), damaged);
    } else {
      ASSERT_EQ(SetAside().size(), 1u);
      const std::string aside = mDir.file("user/" + SetAside()[0]);
      EXPECT_EQ(ReadFile(aside), damaged);
      // Its log went with it as it was, and its log's index (which SQLite
      // resets as it opens a file) too: nothing of them is left where the
      // fresh file would take them for its own.
      EXPECT_TRUE(ReadFile(aside + "-wal") == log);
      EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
      EXPECT_FALSE(std::filesystem::exists(DbPath() + "-wal") && ReadFile(DbPath() + "-wal") == log);
    }
    if (c.place == kReadOnlyFolder) {
      EXPECT_TRUE(ReadFile(DbPath() + "-wal") == log);
    }
  }
  // A new file is no damage.
  std::filesystem::remove_all(mDir.file("user"));
  std::filesystem::create_directory(mDir.file("user"));
  TPrefsDB fresh(true);
  EXPECT_EQ(fresh.GetDamage(), TPrefsDB::kUndamaged);
}

TEST_F(PrefsDbTest, FailedCommitKeepsTheValuesAndIsNotReportedAsSaved) {
  // A file size limit makes the disk look full to the committing process.
  const int result = InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    TPrefsDB prefs(true);
    prefs.SetStr("before", "kept", -1, true);
    std::string big(200000, 'z');
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full = limit;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    prefs.SetStr("big", big.c_str(), 0, false);
    prefs.SetStr("small", "s", 1, false);
    if (prefs.Commit()) return 1;
    if (prefs.GetStr("big", "", 0) != str(big.c_str()) || prefs.GetStr("small", "", 1) != str("s")) return 2;
    if (prefs.GetNumUsers() != 2) return 3;
    prefs.SetStr("after", "a", -1, false);
    setrlimit(RLIMIT_FSIZE, &full);
    if (!prefs.Commit()) return 4;
    return 0;
  });
  ASSERT_EQ(result, 0);
  TPrefsDB prefs(false);
  EXPECT_EQ(prefs.GetStr("before", "", -1), str("kept"));
  EXPECT_EQ(prefs.GetStr("big", "", 0).bytes(), 200000);
  EXPECT_EQ(prefs.GetStr("small", "", 1), str("s"));
  EXPECT_EQ(prefs.GetStr("after", "", -1), str("a"));
  EXPECT_EQ(prefs.GetNumUsers(), 2);
}

TEST_F(PrefsDbTest, AFailedCommitDoesNotReplayWritesAlreadyCommitted) {
  const int result = InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    {
      TPrefsDB first(true);
      for (int user = 0; user < 3; ++user) first.SetStr("name", std::string(1, 'A' + user).c_str(), user, false);
      if (!first.Commit()) return 1;
    }
    TPrefsDB prefs(true);
    prefs.DeleteUser(0);  // committed at once
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    prefs.SetStr("big", std::string(200000, 'z').c_str(), 0, false);
    if (prefs.Commit()) return 2;
    if (prefs.GetNumUsers() != 2) return 3;
    if (prefs.GetStr("name", "", 0) != str("B") || prefs.GetStr("name", "", 1) != str("C")) return 4;
    return 0;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
