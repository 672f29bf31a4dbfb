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

TEST(GameScreenPause, ThePauseButtonOpensTheDialogOverTheLevelAndRestartMakesTheLevelAgainWithoutItsComic) {
  // The comic the first level opens with was skipped: Restart makes the
  // level again straight away, its goal summary first, the second time as
  // the first.
  GameRun run;
  run.DrawFrames();
  OnCoarseFrames(run);
  run.AfterMain(kTimedTraces);
  const int ok = kSummaryOpens + 600;
  const int restart = ok + 800;
  const int ok2 = restart + 1500;
  const int restart2 = ok2 + 800;
  const int ok3 = restart2 + 1500;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kPauseButtonX, kPauseButtonY) + std::to_string(ok + 700) + " screenshot pause\n" +
            Tap(restart, kPauseX, kRestartY) + Tap(ok2, kGoalSummaryOkX, kGoalSummaryOkY) +
            std::to_string(ok2 + 300) + " screenshot restarted_1\n" + Tap(ok2 + 400, kPauseButtonX, kPauseButtonY) +
            Tap(restart2, kPauseX, kRestartY) + Tap(ok3, kGoalSummaryOkX, kGoalSummaryOkY) +
            std::to_string(ok3 + 300) + " screenshot restarted_2\n");
  const RunResult result = run.StartGame(CoarseFramesUntil(ok3 + 600));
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
  // The comic came once, before the first level; each restart goes to the
  // level screen and its goal summary, which the player's OK closes.
  int comics = 0;
  for (const Trace& trace : traces) comics += trace.text == "comic closed";
  EXPECT_EQ(comics, 1) << result.output;
  EXPECT_GE(TimeOf(traces, "game 0", 1), restart) << result.output;
  EXPECT_LT(TimeOf(traces, "game 0", 1), restart + 1000) << result.output;
  EXPECT_GE(TimeOf(traces, "game 0", 2), restart2) << result.output;
  EXPECT_LT(TimeOf(traces, "game 0", 2), restart2 + 1000) << result.output;
  EXPECT_GE(TimeOf(traces, "popped goal_summary", 2), ok3) << result.output;
  for (const char* shot : {"restarted_1", "restarted_2"}) {
    EXPECT_EQ(run.Pixel(850, 30, shot), kHudBar) << shot << ": not the level screen\n" << result.output;
    KeepScreenshot(run, std::string("pause_") + shot, shot);
  }
  EXPECT_EQ(run.Pixel(850, 30), kHudBar) << result.output;
}

}  // namespace
