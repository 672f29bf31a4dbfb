// The first level's tutorial in the real game: once the goal summary is
// closed its panel fades in over the level and holds the floor until its
// button is pressed; the level screen's Skip button ends it and the level
// plays on. Screenshots of the panel are kept.
#include <gtest/gtest.h>

#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// The tutorial's panel (tools/placeholder_art.txt "tutorial_panel") where
// the script puts it, in pixels; the panel's Next button, in screen points.
constexpr unsigned kTutorialPanel = 0xF4E6C8;
constexpr int kPanelX = 275, kPanelY = 495;

TEST(LevelTutorial, ThePanelFadesInOverTheLevelAndSkipEndsTheTutorial) {
  const int ok = kSummaryOpens + 600;
  {
    GameRun run;
    run.AfterMain(kTimedTraces);
    run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
    const RunResult result = run.StartGame(FramesUntil(ok + 1500));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(run.Pixel(kPanelX, kPanelY), kTutorialPanel) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
    KeepScreenshot(run, "tutorial_panel");
  }
  GameRun run;
  run.AfterMain(kTimedTraces);
  const int quit = ok + 6000;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok + 1000, kLevelSkipX, kLevelSkipY) +
            Tap(quit, kPauseButtonX, kPauseButtonY) + Tap(quit + 400, kPauseX, kMapY));
  const RunResult result = run.StartGame(FramesUntil(quit + 900));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(run.Pixel(kPanelX, kPanelY), kTutorialPanel) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
