/*
 * Checks where the application keeps its per-user files, that one process at a time holds that
 * root, and that the fingerprint and device identifier stay tied to an installation. The root
 * comes from the process-wide settings, filled from the environment by a load or assigned
 * directly, so tests that change it put the settings back at the end. Where a result must not come
 * from memory, the work is done in a forked child that answers through a pipe or its exit status.
 */
#include "hostkit/folders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "hostkit/device.h"
#include "hostkit/hardware_fingerprint.h"
#include "hostkit/settings.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using hostkit::Folders;
using hostkit::HardwareFingerprint;
using hostkit::Settings;

TEST(FoldersTest, AllLieUnderTheConfiguredRootAndAreMadeOnDemand) {
  zvtest::TempDir dir;
  // The root does not exist yet and has a space in its name, so the look-ups must create it as
  // well as the folders below.
  std::string root = dir.file("user root");
  setenv("HOSTKIT_HOME", root.c_str(), 1);
  Settings::Load();
  unsetenv("HOSTKIT_HOME");

  EXPECT_EQ(Folders::Documents(), root + "/Documents");
  EXPECT_EQ(Folders::Library(), root + "/Library");
  EXPECT_EQ(Folders::Preferences(), root + "/Library/Preferences");
  EXPECT_EQ(Folders::Caches(), root + "/Library/Caches");
  EXPECT_EQ(Folders::Temporary(), root + "/tmp");
  for (const char* sub : {"Documents", "Library/Preferences", "Library/Caches", "tmp"})
    EXPECT_TRUE(fs::is_directory(root + "/" + sub)) << sub;
  struct stat st;
  ASSERT_EQ(stat(root.c_str(), &st), 0);
  // The mask drops the file type bits. Only the owner may enter: a folder made with 0777 under a
  // umask of 022 would show 0755 and fail.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  Settings::Load();
}

// A second copy of the application on the same root is refused for as
// long as the first runs, and it runs on however it ends (here killed); the
// holder asking again is not refused. Each copy is a child process.
TEST(FoldersTest, ARootIsHeldByOneProcessUntilItEnds) {
  zvtest::TempDir dir;
  setenv("HOSTKIT_HOME", dir.file("root").c_str(), 1);
  Settings::Load();
  unsetenv("HOSTKIT_HOME");
  // Tries the claim in a short-lived child, so a success is given up again when that child exits.
  // A child ended by a signal counts as refused.
  auto claims = [] {
    // Empties the output buffers before the fork, so the child holds no copy of pending text to
    // write a second time.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(Folders::ClaimHome() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  fflush(nullptr);
  const pid_t first = fork();
  if (first == 0) {
    const char held = Folders::ClaimHome() && Folders::ClaimHome() ? 'y' : 'n';
    // The byte tells the parent that the claim has been tried; its read blocks until then, so the
    // second copy cannot get in first.
    if (write(ready[1], &held, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(claims()) << "a second copy while the first runs";
  kill(first, SIGKILL);
  // SIGKILL lets no clean-up code run in the holder. Waiting for its end keeps the next claim from
  // racing a process that is still going away.
  waitpid(first, nullptr, 0);
  EXPECT_TRUE(claims()) << "once the first has ended";
  close(ready[0]);
  close(ready[1]);
  Settings::Load();
}

TEST(FoldersTest, DefaultRootFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(Settings::DefaultHome(), "/data/home/spindrell");
  unsetenv("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(Settings::DefaultHome(), std::string(home) + "/.local/share/spindrell");
  }
  if (!saved.empty()) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(FoldersTest, AFolderThatCannotBeMadeIsReportedNotFatal) {
  zvtest::TempDir dir;
  // A regular file stands where a parent folder is needed, so creation fails even for a user whom
  // permissions would not stop.
  std::ofstream(dir.file("file")) << "x";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Folders::Make(dir.file("file") + "/sub"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Warning: "), std::string::npos);
}

// Every look-up tries to make its folder again; a per-user root that cannot
// be made is still said once, and nothing below it is tried.
TEST(FoldersTest, ARootThatCannotBeMadeIsSaidOnceHoweverOftenItIsLookedUp) {
  zvtest::TempDir dir;
  std::ofstream(dir.file("file")) << "x";
  Settings::Current().home = dir.file("file") + "/root";
  ::testing::internal::CaptureStderr();
  // Two rounds of six look-ups make twelve attempts, against the single line expected below.
  for (int round = 0; round < 2; ++round) {
    Folders::Home();
    Folders::Documents();
    Folders::Library();
    Folders::Preferences();
    Folders::Caches();
    Folders::Temporary();
  }
  const std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
  EXPECT_NE(lines.find("the folder " + dir.file("file") + "/root cannot be made"), std::string::npos) << lines;
  Settings::Current() = Settings();
}

// Each run of the program is a process of its own: a child process reads (or
// makes) the fingerprint with nothing remembered from earlier runs.
uint64_t FingerprintInNewProcess(const std::string& root) {
  int pipeFds[2];
  // Zero stands for failure here, which is why callers check for a value other than 0 before
  // comparing.
  if (pipe(pipeFds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    uint64_t v = HardwareFingerprint::ForRoot(root);
    ssize_t n = write(pipeFds[1], &v, sizeof v);
    _exit(n == sizeof v ? 0 : 1);
  }
  // With the parent's write end closed, a child that dies before writing gives end of file instead
  // of a read that never returns.
  close(pipeFds[1]);
  uint64_t v = 0;
  if (read(pipeFds[0], &v, sizeof v) != sizeof v) v = 0;
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return v;
}

TEST(HardwareFingerprintTest, StableForOneInstallationDifferentForAnother) {
  zvtest::TempDir one, other;
  uint64_t first = FingerprintInNewProcess(one.path());
  ASSERT_NE(first, 0u);
  // The second child shares only the folder with the first, so an equal value must have come from
  // the file.
  EXPECT_EQ(FingerprintInNewProcess(one.path()), first);
  uint64_t second = FingerprintInNewProcess(other.path());
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_TRUE(fs::exists(one.file("Library/hardware-fingerprint")));
}

TEST(HardwareFingerprintTest, DamagedFileIsReplacedWithADiagnostic) {
  zvtest::TempDir dir;
  fs::create_directories(dir.file("Library"));
  // Sixteen zeros are hex digits of full length but are still refused, since a fingerprint is
  // never 0. The others are not hex, too short or empty.
  for (const char* damaged : {"not hex at all!!\n", "0000000000000000\n", "12ab\n", ""}) {
    // The temporary stream truncates what the previous round left and closes at the end of the
    // statement, before the child reads the file.
    std::ofstream(dir.file("Library/hardware-fingerprint")) << damaged;
    uint64_t value = FingerprintInNewProcess(dir.path());
    EXPECT_NE(value, 0u) << damaged;
    // A second process getting the same value shows that the replacement was stored, not just made
    // up for one run.
    EXPECT_EQ(FingerprintInNewProcess(dir.path()), value) << damaged;
  }
}

TEST(DeviceTest, UniqueIdentifierComesFromTheInstallationUnlessSet) {
  zvtest::TempDir one, other;
  Settings::Current().home = one.path();
  std::string id = hostkit::Device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 40u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(hostkit::Device::UniqueIdentifier(), id);
  // The identifier follows the current root on the next call, so one kept for the whole process
  // would fail here.
  Settings::Current().home = other.path();
  EXPECT_NE(hostkit::Device::UniqueIdentifier(), id);
  // A set identifier wins over the installation's and is returned as it is, with no need for 40
  // hex digits.
  Settings::Current().deviceId = "fixed";
  EXPECT_EQ(hostkit::Device::UniqueIdentifier(), "fixed");
  Settings::Current() = Settings();
}

}  // namespace
