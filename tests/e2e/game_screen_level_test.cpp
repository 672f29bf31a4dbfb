// Level (0,0) in the real game: it opens under its HUD, the goal summary
// comes after a second of level time, OK closes it and the level goes on;
// help's functions after the help book is gone are a Lua error and nothing
// else, in one run. Screenshots of the goal summary and the level screen
// are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "e2e/frame_regions.h"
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

// A studio's name of 200 characters (damaged strings) keeps the level's
// title on one line of the bar before the first slate: nothing of it over
// or between the slates.
TEST(GameScreenLevel, AStudiosNameTooLongForTheBarStaysBeforeTheSlates) {
  GameRun run;
  run.DrawFrames();
  run.EditAsset("loc/en/strings.xml", [](std::string& text) {
    const std::string name = "<Data Type=\"String\">Hospital studio</Data>";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, name.size(), "<Data Type=\"String\">" + std::string(200, 'W') + "</Data>");
  });
  run.Input(IntoTheFirstLevelAsANewPlayer() + "4600 screenshot long_studio_name\n");
  const RunResult result = run.StartGame(4600 / 16 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(run.Frame("long_studio_name"));
  ASSERT_TRUE(frame);
  KeepScreenshot(run, "level_long_studio_name", "long_studio_name");
  // The title's light ink on the bar, and where the slates stand (48 pixels
  // wide, 58 apart from x 250).
  auto title = [](unsigned c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 200; };
  auto onSlate = [](int x) { return x >= 250 && (x - 250) % 58 < 48; };
  int left = 960, right = -1, top = 64, bottom = -1, overSlates = 0;
  for (int y = 4; y < 60; ++y) {
    for (int x = 0; x < 720; ++x) {
      if (!title(PixelOf(*frame, x, y))) continue;
      if (x >= 244) {
        overSlates += !onSlate(x);
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(right - left, 150) << "no title before the slates";
  EXPECT_LT(bottom - top, 30) << "the title takes more than one line";
  EXPECT_EQ(overSlates, 0) << "the title runs on between the slates";
}

}  // namespace
