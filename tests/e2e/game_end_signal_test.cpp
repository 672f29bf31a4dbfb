// The game ended by SIGTERM or SIGINT: its run loop answers within a second,
// whatever screen is up, and the game then ends saving as on any normal end
// (the metrics queue a run keeps until its end is written). The end itself,
// which closes files with fsync and ends the sound and audio threads, is
// given a few seconds more on a loaded machine or under the sanitizers.
// A screen script that never ends is stopped, and the normal end follows, as
// it does when the game waits for its followed input's next line; a step
// that does not come back at all (one long call into C) ends the
// program at once, and what it had saved stays.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e/game_run.h"
#include "e2e/live_game.h"
#include "support/silent_server.h"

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
       [](e2e::GameRun& run) { run.Input(e2e::IntoTheFirstLevelAsANewPlayer()); }},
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

// The game played from a followed input, waiting on the menu for the
// test's next line, which never comes: SIGTERM ends that wait at once and
// the game ends normally, its run loop answering within a second, the pipe
// still open.
TEST(GameEndSignal, ASignalWhileTheGameWaitsForItsFollowedInputEndsItNormally) {
  e2e::LiveGame game;
  game.Begin();
  ASSERT_NE(game.FrameAt(1500, "menu"), nullptr);
  const e2e::RunResult result = game.SignalWhileWaiting(SIGTERM, Answer(SIGTERM));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_GE(result.signalToAnswerMs, 0) << result.output;
  EXPECT_LT(result.signalToAnswerMs, 1000) << result.output;
  EXPECT_LT(result.signalToExitMs, 5000) << result.output;
  EXPECT_FALSE(result.Has("has not ended within")) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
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

// The usage reports on, and their server taking every request and never
// answering. The start asks it nothing and waits for nothing; the end, by a
// signal or by the frame limit, gives the upload up within its bound (a
// quarter of a second after a signal, a second otherwise) instead of the
// HTTP client's 15 s, and the reports stay in their file for a later end.
TEST(GameEndSignal, AReportServerThatNeverAnswersHoldsNeitherTheStartNorTheEnd) {
  zvtest::SilentServer server;
  ASSERT_NE(server.Port(), 0);
  struct Case {
    const char* name;
    int signal;
    std::string givenUp;
  };
  const std::string settings = "HTTP request to http://" + server.Host() + "/servlet/postSettings?game=spindrell";
  const Case cases[] = {
      {"SIGTERM on the menu", SIGTERM, "Warning: " + settings + " failed: the application is ending"},
      {"the frame limit", 0,
       "Warning: the exit-statistics server has not answered within 1000 ms; nothing is sent now"},
  };
  int connections = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::GameRun run;
    const std::string path = run.bundle + "/assets/settings.xml";
    std::string text = zvtest::ReadFile(path);
    const size_t site = text.find("<site>");
    text.replace(site, text.find("</site>") - site, "<site>" + server.Host());
    zvtest::WriteFile(path, text);
    e2e::RunResult result;
    if (c.signal != 0) {
      run.SignalWhen("trace: init finished", c.signal, Answer(c.signal));
      result = run.StartGame(0);
      EXPECT_LT(result.signalToAnswerMs, 1000) << result.output;
    } else {
      result = run.StartGame(60);
    }
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.Has(c.givenUp + "\n")) << result.output;
    // At most one request, the end's settings request: none at the start
    // and no upload after it. After a signal it may not get to connect at
    // all on a loaded machine; the end of a frame limit waits for it.
    const int made = server.Connections() - connections;
    connections += made;
    EXPECT_EQ(made, c.signal != 0 ? std::min(made, 1) : 1) << result.output;
    EXPECT_FALSE(zvtest::ReadFile(run.Home() + "/Documents/metrics.txt").empty()) << "kept for a later end";
  }
}

}  // namespace game_end_signal
