// A writer killed at random moments: the preferences database must reopen
// intact, holding for every value the state of one and the same write round,
// either the last one the writer saw committed or the one it was making.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_db.h"

using QL51::str;
using QL51::TPrefsDB;

namespace {

// The number of kills, not of write rounds; a writer may commit many rounds before it is killed.
const int kRounds = 100;

// Sizes vary from round to round so that commits span one page or many.
std::string TextOf(int round) {
  std::string text;
  const std::string stamp = std::to_string(round) + ";";
  // From 1 to 5000 bytes, never empty: round 1 gives 1 + 2919 = 2920, round 2 gives 1 + 838 = 839.
  const size_t size = 1 + static_cast<size_t>(round) * 7919 % 5000;
  while (text.size() < size) text += stamp;
  return text.substr(0, size);
}

// Sizes run from 0 to 8999 bytes: round 1 gives 31, round 300 gives 300, round 9000 an empty blob.
// The first byte depends on the round and the rest count up from it, wrapping at 256.
std::vector<unsigned char> BlobOf(int round) {
  std::vector<unsigned char> blob(static_cast<size_t>(round) * 31 % 9000);
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<unsigned char>(round * 13 + i);
  return blob;
}

// Small enough for a pipe to write it in one piece, so a killed writer leaves no half message.
struct RoundMessage {
  int32_t kind;  // 'B' a round begins, 'C' it is committed
  int32_t round;
};

// Runs in the child until it is killed. 'B' goes out before the first value is set and 'C' after
// Commit has succeeded, so a kill in between leaves the last begun round one ahead of the last
// reported one.
[[noreturn]] void Writer(int fd, int first) {
  TPrefsDB prefs(true);
  for (int round = first;; ++round) {
    RoundMessage begin{'B', round};
    // _exit skips the exit handlers and stream buffers inherited from the test process. Status 2
    // means the pipe failed, 3 that a commit did.
    if (write(fd, &begin, sizeof begin) != sizeof begin) _exit(2);
    const std::vector<unsigned char> blob = BlobOf(round);
    // Global values and three users take part, each set without a commit of its own, so that the
    // one Commit below must store all four or none.
    prefs.SetInt("counter", round, -1, false);
    prefs.SetStr("text", TextOf(round).c_str(), 0, false);
    prefs.SetBinary("blob", blob.data(), static_cast<unsigned int>(blob.size()), 1, false);
    prefs.SetInt("echo", round, 2, false);
    if (!prefs.Commit()) _exit(3);
    RoundMessage done{'C', round};
    if (write(fd, &done, sizeof done) != sizeof done) _exit(2);
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  // Without the create flag a missing file is an error here and not a new, empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    verdict = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // Copied into the string at once, as the text belongs to the statement finalized below.
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  // SQLite can hand out a handle even when opening fails, so it is closed on every path.
  sqlite3_close_v2(db);
  return verdict;
}

// The round whose state every value holds, or -1 when they disagree.
int StoredRound() {
  TPrefsDB prefs(false);
  const int round = prefs.GetInt("counter", 0, -1);
  // Rounds start at 1, so 0 is the fallback for a missing counter. Users are written in the same
  // commit, so none may exist then.
  if (round == 0) return prefs.GetNumUsers() == 0 ? 0 : -1;
  const std::vector<unsigned char> expected = BlobOf(round);
  // One byte to spare keeps the pointer non-null for an empty blob. A stored blob one byte too
  // long would also fit and compare equal, which is why its size is asked for separately.
  std::vector<unsigned char> blob(expected.size() + 1);
  const bool blobOk = prefs.GetBinary("blob", blob.data(), static_cast<unsigned int>(blob.size()), 1) == 0 &&
                      std::equal(expected.begin(), expected.end(), blob.begin()) &&
                      prefs.GetBinary("blob", nullptr, 0, 1) == static_cast<int>(expected.size());
  const bool same = prefs.GetStr("text", "", 0) == str(TextOf(round).c_str()) &&
                    prefs.GetInt("echo", 0, 2) == round && blobOk;
  return same ? round : -1;
}

TEST(PrefsDbCrash, KilledWriterLeavesTheLastCommittedState) {
  zvtest::TempDir dir;
  std::filesystem::create_directory(dir.file("user"));
  QL51::TFile::SetUserDataDirs(dir.file("user").c_str(), "", "");
  QL51::TPlatform::SetConfig("encryptionkey", "crash-test-key");
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  // The seed repeats the random choices of a failed run, though not the timing of the processes.
  SCOPED_TRACE("seed " + std::to_string(seed));

  int stored = 0;
  int inFlightKills = 0;
  for (int kill = 0; kill < kRounds; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Writer(fds[1], stored + 1);
    }
    // While the parent held a write end, the draining loop after the kill would never see the end
    // of the pipe.
    close(fds[1]);
    // Let the writer get some way, then kill it wherever it is.
    RoundMessage message{};
    int begun = 0;
    // A writer killed before its first commit must leave the state found after the previous kill.
    int committed = stored;
    const int wait = static_cast<int>(random() % 40);
    for (int i = 0; i < wait && read(fds[0], &message, sizeof message) == sizeof message; ++i) {
      (message.kind == 'B' ? begun : committed) = message.round;
    }
    // Up to 3 ms more, so that the kill does not always fall just after a message.
    usleep(random() % 3000);
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    // Messages sent before the kill may still lie in the pipe; without them a reported commit
    // would be missed and a correct state refused.
    while (read(fds[0], &message, sizeof message) == sizeof message) {
      (message.kind == 'B' ? begun : committed) = message.round;
    }
    close(fds[0]);

    if (!std::filesystem::exists(dir.file("user/prefsdb.dat"))) {
      // Killed before the database was first made: fine, unless a commit was reported.
      ASSERT_EQ(committed, 0) << "kill " << kill << ": no database after a reported commit";
      continue;
    }
    ASSERT_EQ(IntegrityCheck(dir.file("user/prefsdb.dat")), "ok") << "kill " << kill;
    const int round = StoredRound();
    // With 12 committed and 13 begun, both are allowed: 13 means the commit reached the file but
    // the kill came before its 'C'. Once 'C' for 13 is read, 12 is a lost commit.
    const bool allowed = round == committed || (begun > committed && round == begun);
    ASSERT_TRUE(allowed) << "kill " << kill << ": found round " << round << ", last committed " << committed
                         << ", last begun " << begun;
    if (round == begun && begun > committed) ++inFlightKills;
    // The next writer goes on from here, so a lost round's number is used again and this stays the
    // count of committed rounds.
    stored = round;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("user"))) {
    // A kill must not make the store take its file for damaged and set it aside, which would hide
    // a loss behind a fresh database.
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
  EXPECT_GT(stored, kRounds) << "the writer hardly ever committed";
  QL51::TFile::ShutDownFileSystem();
  std::printf("%d kills, %d rounds committed, %d kills after an unreported commit\n", kRounds, stored, inFlightKills);
}

}  // namespace
