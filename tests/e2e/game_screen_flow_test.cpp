// Leaving level (0,0) from the pause dialog in the real game: Map is
// disabled for a player who has not passed the first level; Restart
// restarts the level ("EndState" 4) and Map quits it ("EndState" 3) and
// opens the map.
#include <gtest/gtest.h>

#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

TEST(GameScreenFlow, RestartAndMapFromThePauseEndTheLevelAsReported) {
  GameRun run;
  // A new player, whose progress allows the map from the second pause on;
  // the map is its own screen's business: here it only says that it opened.
  run.AfterMain(std::string(kTimedTraces) +
                "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
                "local modal = DoModal\n"
                "function DoModal(file)\n"
                "  if file == 'scripts/pause.lua' and gPauses then gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1) end\n"
                "  if file == 'scripts/pause.lua' then gPauses = true end\n"
                "  return modal(file)\n"
                "end\n");
  zvtest::WriteFile(run.Script("metamap.lua"), "SWT_TRACE('map')\nMakeDialog { name = 'map' }\n");
  // Level, OK, pause, Map (disabled), Restart, straight into the level
  // (its comic was skipped); OK, pause, Map.
  const int ok = kSummaryOpens + 600;
  const int restart = ok + 1000;
  const int ok2 = restart + 1000 + 600;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kPauseButtonX, kPauseButtonY) + Tap(ok + 700, kPauseX, kMapY) +
            Tap(restart, kPauseX, kRestartY) +
            Tap(ok2, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok2 + 400, kPauseButtonX, kPauseButtonY) +
            Tap(ok2 + 800, kPauseX, kMapY));
  const RunResult result = run.StartGame(FramesUntil(ok2 + 1300));
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<std::string> path;
  for (const Trace& trace : Traces(result)) {
    if (trace.text == "game 0" || trace.text == "pause" || trace.text == "map" || trace.text == "comic closed") {
      path.push_back(trace.text);
    }
  }
  EXPECT_EQ(path, (std::vector<std::string>{"comic closed", "game 0", "pause", "game 0", "pause", "map"}))
      << result.output;
  const std::string reports = zvtest::ReadFile(run.Home() + "/Documents/metrics.txt");
  auto endState = [&](size_t at) {
    // name, date, time, session, level number, play time, end state
    size_t field = at;
    for (int i = 0; i < 6; ++i) field = reports.find(',', field) + 1;
    return reports.substr(field, reports.find(',', field) - field);
  };
  const size_t restarted = reports.find("LevelCompleteStory,");
  ASSERT_NE(restarted, std::string::npos) << reports;
  const size_t quit = reports.find("LevelCompleteStory,", restarted + 1);
  ASSERT_NE(quit, std::string::npos) << reports;
  EXPECT_EQ(endState(restarted), "4") << reports;
  EXPECT_EQ(endState(quit), "3") << reports;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
