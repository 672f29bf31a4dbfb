// Touches on the floor of level (0,0) in the real game: taps on the two
// scripts reach the level through the level screen and the heroine fetches
// both (the game state "TwoHand" counts her hands full), taps beside the
// floor and an up without a down change nothing, and the pause dialog then
// reads the states. The input file is the test's own, built here from the
// sample location's positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// The states the pause dialog's script reads when it opens.
const char kStatesAtPause[] =
    "local trace = SWT_TRACE\n"
    "function SWT_TRACE(text)\n"
    "  trace(text)\n"
    "  if text == 'pause' then\n"
    "    print('lua: TwoHand ' .. tostring(GetState('TwoHand')) .. ' Multitask ' ..\n"
    "          tostring(GetState('Multitask')) .. ' EndState ' .. tostring(GetState('EndState')))\n"
    "  end\n"
    "end\n";

TEST(GameScreenTouch, TapsOnTheScriptsSendTheHeroineAndNothingElseReachesTheFloor) {
  GameRun run;
  run.AfterMain(std::string(kTimedTraces) + kStatesAtPause);
  const int ok = kSummaryOpens + 600;
  // The player skips the level's tutorial, whose steps would hold the
  // scripts; the two scripts of the level stand at (610, 150) and (660, 150).
  const int skip = ok + 1000;
  const int scriptsAt = skip + 600;
  std::string input =
      IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(skip, kLevelSkipX, kLevelSkipY);
  input += Tap(scriptsAt, Point(610), Point(150)) + Tap(scriptsAt + 300, Point(660), Point(150));
  // Beside the floor, and a finger lifted that never went down.
  input += Tap(scriptsAt + 600, 479, 319) + Tap(scriptsAt + 900, 0, 319);
  input += std::to_string(scriptsAt + 1200) + " up 1 300 200\n";
  const int pauseAt = scriptsAt + 15000;
  input += Tap(pauseAt, kPauseButtonX, kPauseButtonY);
  run.Input(input);
  const RunResult result = run.StartGame(FramesUntil(pauseAt + 600));
  ASSERT_EQ(result.status, 0) << result.output;
  ASSERT_GE(TimeOf(Traces(result), "pause"), 0) << result.output;
  EXPECT_EQ(result.Lines("lua: "), std::vector<std::string>{"lua: TwoHand 1 Multitask 0 EndState -1"})
      << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  KeepScreenshot(run, "level_heroine_two_scripts");
}

}  // namespace
