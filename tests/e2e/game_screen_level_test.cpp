// Level (0,0) in the real game: it opens under its HUD, the goal summary
// comes after a second of level time, OK closes it and the level goes on;
// help's functions after the help book is gone are a Lua error and nothing
// else, in one run. Screenshots of the goal summary and the level screen
// are kept.
#include <gtest/gtest.h>

#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// One run: the level opens, its goal summary comes (kept), OK, then the
// pause dialog's help book and Resume.
TEST(GameScreenLevel, TheGoalSummaryComesAfterASecondOfLevelTimeOkGoesBackAndHelpsFunctionsGoWithTheBook) {
  GameRun run;
  run.DrawFrames();
  // When the pause dialog closes (the help book went before it), the script
  // calls the book's function.
  run.AfterMain(std::string(kTimedTraces) +
                "local popped = PopModal\n"
                "function PopModal(name)\n"
                "  popped(name)\n"
                "  if name == 'pause' then\n"
                "    local ok, message = pcall(function() gfn_helpNextPage() end)\n"
                "    print('lua: help after ' .. tostring(ok) .. ' ' .. tostring(message))\n"
                "  end\n"
                "end\n");
  const int ok = kSummaryOpens + 600;
  run.Input(IntoTheFirstLevelAsANewPlayer() + std::to_string(ok - 100) + " screenshot goal_summary\n" +
            Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kPauseButtonX, kPauseButtonY) + Tap(ok + 800, kPauseX, kHelpY) +
            Tap(ok + 1300, kHelpCloseX, kHelpCloseY) + Tap(ok + 1800, kPauseX, kResumeY));
  const RunResult result = run.StartGame(FramesUntil(ok + 2300));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  const int opened = TimeOf(traces, "game 0");
  const int summary = TimeOf(traces, "goal summary");
  ASSERT_GE(opened, 0) << result.output;
  ASSERT_GE(summary, 0) << result.output;
  // 1000 ms of level time, counted in frames of 16 ms from the screen's first.
  EXPECT_GE(summary - opened, 1000) << result.output;
  EXPECT_LE(summary - opened, 1000 + 3 * 16) << result.output;
  EXPECT_EQ(run.Pixel(860, 360, "goal_summary"), kSummaryPanel);
  KeepScreenshot(run, "goal_summary", "goal_summary");
  EXPECT_TRUE(result.Lines("Warning: wnd").empty()) << result.output;
  std::vector<std::string> path;
  for (const Trace& trace : traces) {
    if (trace.text.compare(0, 7, "popped ") == 0 || trace.text == "pause" || trace.text == "help") {
      path.push_back(trace.text);
    }
  }
  EXPECT_EQ(path, (std::vector<std::string>{"popped nameentry", "popped emailsignup", "popped loader", "popped comic",
                                            "popped goal_summary", "pause", "help", "popped help", "popped pause"}))
      << result.output;
  const std::vector<std::string> after = result.Lines("lua: help after ");
  ASSERT_EQ(after.size(), 1u) << result.output;
  EXPECT_EQ(after[0].find("lua: help after false"), 0u) << after[0];
  EXPECT_NE(after[0].find("nil"), std::string::npos) << after[0];
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // The level screen again: the level's two slates of eight, the others
  // hidden over the HUD's bar.
  for (int slate = 1; slate <= 2; ++slate) {
    const unsigned colour = SlateColour(run, slate);
    EXPECT_TRUE(colour == kSlateIdle || colour == kSlateSelected) << slate << " " << std::hex << colour;
  }
  for (int slate = 3; slate <= 8; ++slate) EXPECT_EQ(SlateColour(run, slate), kHudBar) << slate;
  KeepScreenshot(run, "level_screen");
}

}  // namespace
