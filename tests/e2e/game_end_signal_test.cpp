// The game ended by SIGTERM or SIGINT: its run loop answers within a second,
// whatever screen is up, and the game then ends saving as on any normal end
// (the metrics queue a run keeps until its end is written). The end itself,
// which closes files with fsync and ends the sound and audio threads, is
// given a few seconds more on a loaded machine or under the sanitizers.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/game_run.h"

namespace {

TEST(GameEndSignal, TheGameEndsWithinASecondAndSavesAsOnANormalEnd) {
  struct Case {
    const char* name;
    int signal;
    std::string input;
    const char* when;
  };
  const Case cases[] = {
      {"SIGTERM on the menu", SIGTERM, "", "trace: init finished"},
      {"SIGINT in a level under its goal summary", SIGINT, e2e::IntoTheFirstLevel(), "trace: goal summary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::GameRun run;
    // Kept in the queue: the run has no network to post it.
    run.AfterMain("RecordMetric('SignalProbe', {state = 1})");
    if (!c.input.empty()) run.Input(c.input);
    const std::string answer = std::string("hostkit: ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                               " received; the application terminates";
    run.SignalWhen(c.when, c.signal, answer);
    const e2e::RunResult result = run.StartGame(0);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_GE(result.signalToAnswerMs, 0) << result.output;
    EXPECT_LT(result.signalToAnswerMs, 1000) << result.output;
    EXPECT_LT(result.signalToExitMs, 5000) << result.output;
    EXPECT_NE(zvtest::ReadFile(run.Home() + "/Documents/metrics.dat").find("SignalProbe"), std::string::npos)
        << result.output;
    EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  }
}

}  // namespace
