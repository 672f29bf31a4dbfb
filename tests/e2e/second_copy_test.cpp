// Two copies of the game on one user folder: the second says so and ends
// before it has written anything there (a library preloaded into it,
// disk_faults/, lists every write and sync of a file under the folder), and
// the first plays on and ends as it would have.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/disk_faults_run.h"
#include "e2e/game_run.h"

namespace second_copy {

using namespace e2e;

// Starts the run's program without waiting for it, its output in `log`.
pid_t Launch(const GameRun& run, const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& entry : run.env) setenv(entry.first.c_str(), entry.second.c_str(), 1);
    setenv("HOSTKIT_FRAME_LIMIT", "0", 1);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(ZV_SPINDRELL_EXE, ZV_SPINDRELL_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(SecondCopy, ASecondCopyOnAFolderInUseSaysSoAndEndsBeforeWritingThere) {
  GameRun first;
  first.AfterMain("gsw_createNewUser('Ann') gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)");
  const std::string log = first.dir.file("first.txt");
  const pid_t running = Launch(first, log);
  ASSERT_GT(running, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Run::kRunSeconds);
  while (zvtest::ReadFile(log).find("trace: init finished") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  GameRun second(first.Home());
  KillAtWrite(second, first.Home(), 0, false);
  second.AfterMain("gsw_createNewUser('Bo')");
  const RunResult result = second.StartGame(20);
  EXPECT_EQ(result.status, 255) << result.output;
  EXPECT_TRUE(result.Has("ERROR: the user folder " + first.Home() +
                         " is in use by another copy of the game; this copy ends\n"))
      << result.output;
  EXPECT_TRUE(result.Lines("disk_faults: ").empty()) << result.output;
  EXPECT_FALSE(result.Has("spindrell, version")) << "the engine went no further\n" << result.output;

  kill(running, SIGTERM);
  int status = 0;
  waitpid(running, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << zvtest::ReadFile(log);

  // The folder is free again: the next copy finds the first one's player.
  GameRun next(first.Home());
  next.AfterMain("print('players: ' .. gsw_getNumUsers() .. ' ' .. gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1))");
  const RunResult again = next.StartGame(2);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(again.Has("players: 1 3\n")) << again.output;
}

}  // namespace second_copy
