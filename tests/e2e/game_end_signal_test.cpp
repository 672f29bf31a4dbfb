// The game ended by SIGTERM or SIGINT: its run loop answers within a second,
// whatever screen is up, and the game then ends saving as on any normal end
// (the metrics queue a run keeps until its end is written). The end itself,
// which closes files with fsync and ends the sound and audio threads, is
// given a few seconds more on a loaded machine or under the sanitizers.
// A screen script that never ends is stopped, and the normal end follows; a
// step that does not come back at all (one long call into C) ends the
// program at once, and what it had saved stays.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/game_run.h"

namespace game_end_signal {

// Where the main menu's High scores button is, in screen points.
constexpr int kHighScoresX = 90, kHighScoresY = 325;

std::string Answer(int signal) {
  return std::string("hostkit: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received; the application terminates";
}

// Puts Lua at the top of the high-score screen, which a tap on the menu
// opens.
void HighScoresBegin(e2e::GameRun& run, const std::string& lua) {
  const std::string path = run.Script("highscore.lua");
  zvtest::WriteFile(path, lua + "\n" + zvtest::ReadFile(path));
  run.Input(e2e::Tap(1500, kHighScoresX, kHighScoresY));
}

TEST(GameEndSignal, TheGameEndsWithinASecondAndSavesAsOnANormalEnd) {
  struct Case {
    const char* name;
    int signal;
    const char* when;
    // Sets the run up: input, scripts.
    void (*prepare)(e2e::GameRun&);
  };
  const Case cases[] = {
      {"SIGTERM on the menu", SIGTERM, "trace: init finished", [](e2e::GameRun&) {}},
      {"SIGINT in a level under its goal summary", SIGINT, "trace: goal summary",
       [](e2e::GameRun& run) { run.Input(e2e::IntoTheFirstLevel()); }},
      {"SIGTERM in a screen script that never ends", SIGTERM, "trace: high scores",
       [](e2e::GameRun& run) { HighScoresBegin(run, "SWT_TRACE('high scores') while true do end"); }},
      {"SIGINT in a loop of the screen's coroutine that catches every error", SIGINT, "trace: high scores",
       [](e2e::GameRun& run) {
         HighScoresBegin(run, "SWT_TRACE('high scores') while true do pcall(function() while true do end end) end");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::GameRun run;
    // Kept in the queue: the run has no network to post it.
    run.AfterMain("RecordMetric('SignalProbe', {state = 1})");
    c.prepare(run);
    run.SignalWhen(c.when, c.signal, Answer(c.signal));
    const e2e::RunResult result = run.StartGame(0);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_GE(result.signalToAnswerMs, 0) << result.output;
    EXPECT_LT(result.signalToAnswerMs, 1000) << result.output;
    EXPECT_LT(result.signalToExitMs, 5000) << result.output;
    EXPECT_NE(zvtest::ReadFile(run.Home() + "/Documents/metrics.dat").find("SignalProbe"), std::string::npos)
        << result.output;
    // A stopped script says so, and nothing else goes wrong.
    for (const std::string& line : e2e::Errors(result)) {
      EXPECT_NE(line.find("the script is stopped: the program is ending"), std::string::npos) << line;
    }
  }
}

// A screen script that calls a string search taking half a minute: no
// script can be stopped inside a C function, so the program ends without
// its normal end. The player made before is kept and found by the next run.
TEST(GameEndSignal, AStepThatDoesNotComeBackEndsTheProgramAtOnceKeepingWhatWasSaved) {
  e2e::GameRun run;
  run.AfterMain("gsw_createNewUser('Ann') gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)");
  HighScoresBegin(run, "SWT_TRACE('high scores') string.find(string.rep('a', 3000), '.-.-b')");
  run.SignalWhen("trace: high scores", SIGTERM, "hostkit: SIGTERM received; the step under way has not ended");
  const e2e::RunResult result = run.StartGame(0);
  EXPECT_EQ(result.status, 128 + SIGTERM) << result.output;
  EXPECT_GE(result.signalToAnswerMs, 0) << result.output;
  EXPECT_LT(result.signalToAnswerMs, 1000) << result.output;
  EXPECT_LT(result.signalToExitMs, 2000) << result.output;

  e2e::GameRun again(run.Home());
  again.AfterMain("print('players: ' .. gsw_getNumUsers() .. ' ' .. tostring(gsw_isNameInUse('Ann')) .. ' ' .."
                  " gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1))");
  const e2e::RunResult next = again.StartGame(1);
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_TRUE(next.Has("players: 1 true 3\n")) << next.output;
  EXPECT_TRUE(e2e::Errors(next).empty()) << next.output;
}

}  // namespace game_end_signal
