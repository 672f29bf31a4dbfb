// The pause dialog over level (0,0) in the real game: the pause button
// opens it (a screenshot is kept), while it is open the level's clock
// stands still, Resume closes it and it opens again each time, by the
// button or the game going to the background, and Restart makes the level
// again through its comic.
#include <gtest/gtest.h>

#include "e2e/coarse_frames.h"
#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// The drawn runs go on coarse frames: what they check is the order of the
// dialog's openings and closings and the pixels of frames kept at moments
// of their play, none of which goes by a single frame's step (the level's
// clock, which does, is measured undrawn on the default frames). The frame
// limit of such a run that should last until `ms`, as FramesUntil gives at
// the default clock.
int CoarseFramesUntil(int ms) { return (ms + 1720) / kCoarseFrameMs; }

TEST(GameScreenPause, TheLevelsClockStandsStillWhileThePauseDialogIsOpen) {
  // The game goes inactive 400 ms into the level: the level pauses and
  // opens the pause dialog, which stays open 3 s until Resume; the goal
  // summary then comes once the level has had its second.
  GameRun run;
  run.AfterMain(kTimedTraces);
  const int resume = kLevelOpens + 3600;
  run.Input(IntoTheFirstLevelAsANewPlayer() + std::to_string(kLevelOpens + 400) + " resign-active\n" +
            std::to_string(kLevelOpens + 600) + " become-active\n" + Tap(resume, kPauseX, kResumeY));
  const RunResult result = run.StartGame(FramesUntil(resume + 1000));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  const int opened = TimeOf(traces, "game 0");
  const int paused = TimeOf(traces, "pause");
  const int resumed = TimeOf(traces, "popped pause");
  const int summary = TimeOf(traces, "goal summary");
  ASSERT_GE(opened, 0) << result.output;
  ASSERT_GT(paused, opened) << result.output;
  ASSERT_GT(resumed, paused + 2500) << result.output;
  ASSERT_GT(summary, resumed) << result.output;
  // The level's second before the summary ran outside the pause only.
  const int levelTime = (paused - opened) + (summary - resumed);
  EXPECT_GE(levelTime, 1000 - 2 * 16) << result.output;
  EXPECT_LE(levelTime, 1000 + 4 * 16) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Over the level being played the dialog opens by the pause button, by the
// game going to the background and by the button again, each after the
// Resume of the one before; after each Resume the level is back, the
// dialog gone.
TEST(GameScreenPause, EachResumeLeavesThePauseToOpenAgainByTheButtonOrTheBackground) {
  GameRun run;
  run.DrawFrames();
  OnCoarseFrames(run);
  run.AfterMain(kTimedTraces);
  const int ok = kSummaryOpens + 600;
  auto resume = [](int ms, const std::string& name) {
    return Tap(ms, kPauseX, kResumeY) + std::to_string(ms + 400) + " screenshot " + name + "\n";
  };
  const std::string background =
      std::to_string(ok + 1900) + " resign-active\n" + std::to_string(ok + 2100) + " become-active\n";
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kPauseButtonX, kPauseButtonY) + std::to_string(ok + 700) + " screenshot button\n" +
            resume(ok + 1000, "resumed") + background + std::to_string(ok + 2400) + " screenshot background\n" +
            resume(ok + 2700, "resumed_again") + Tap(ok + 3500, kPauseButtonX, kPauseButtonY) +
            std::to_string(ok + 3800) + " screenshot button_again\n" + resume(ok + 4100, "resumed_at_last"));
  const RunResult result = run.StartGame(CoarseFramesUntil(ok + 4600));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  for (int n = 0; n < 3; ++n) {
    EXPECT_GT(TimeOf(traces, "popped pause", n), TimeOf(traces, "pause", n)) << n << "\n" << result.output;
  }
  EXPECT_EQ(TimeOf(traces, "pause", 3), -1) << result.output;
  for (const char* shown : {"button", "background", "button_again"}) {
    EXPECT_EQ(run.Pixel(310, 300, shown), kPausePanel) << shown;
  }
  // Resumed, the level's floor and its bar: the dialog and its dimming gone.
  for (const char* resumed : {"resumed", "resumed_again", "resumed_at_last"}) {
    EXPECT_NE(run.Pixel(310, 300, resumed), kPausePanel) << resumed;
    EXPECT_EQ(run.Pixel(850, 30, resumed), kHudBar) << resumed;
  }
  KeepScreenshot(run, "pause_again", "button_again");
}

TEST(GameScreenPause, ThePauseButtonOpensTheDialogOverTheLevelAndRestartMakesTheLevelAgainThroughItsComic) {
  // Restart runs inside the pause button's command: the comic the level
  // opens with waits for its Skip, which a script run there cannot do.
  GameRun run;
  run.DrawFrames();
  OnCoarseFrames(run);
  run.AfterMain(kTimedTraces);
  const int ok = kSummaryOpens + 600;
  const int restart = ok + 800;
  const int skip = restart + 1500;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kPauseButtonX, kPauseButtonY) + std::to_string(ok + 700) + " screenshot pause\n" +
            Tap(restart, kPauseX, kRestartY) + Tap(skip, kComicSkipX, kComicButtonY) + Tap(skip + 1400, kGoalSummaryOkX, kGoalSummaryOkY));
  // The level's goal summary, which dims the whole screen, closed again.
  const RunResult result = run.StartGame(CoarseFramesUntil(skip + 1900));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  // The dialog opened over the level, after its goal summary.
  EXPECT_GT(TimeOf(traces, "pause"), TimeOf(traces, "popped goal_summary")) << result.output;
  EXPECT_EQ(run.Pixel(310, 300, "pause"), kPausePanel);
  KeepScreenshot(run, "pause", "pause");
  const int closed = TimeOf(traces, "popped pause");
  ASSERT_GE(closed, restart) << result.output;
  // The comic comes again and closes only on Skip; then the level screen.
  const int comic = TimeOf(traces, "comic closed", 1);
  EXPECT_GE(comic, skip) << result.output;
  EXPECT_GE(TimeOf(traces, "game 0", 1), comic) << result.output;
  EXPECT_EQ(run.Pixel(850, 30), kHudBar) << result.output;
}

}  // namespace
