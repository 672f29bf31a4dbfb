// The mini-game screens in the real game, headless: the bundle's makeup
// game opened over the front end by a start-up probe (no level opens one
// yet), built from its script with every child it needs, and closed by its
// Done button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

// Colours of the sample art (tools/sample_art.txt), seen where
// the mini-game shows only its background.
constexpr unsigned kMinigameBackground = 0x3B2E4A, kMenuScreen = 0x3E5C76;
constexpr int kBackgroundX = 250, kBackgroundY = 600;
// The Done button, in screen points.
constexpr int kMakeupDoneX = 240, kMakeupDoneY = 332;

// After the front end is up, the makeup game is pushed over it as the
// level would open it (the probe is not in a coroutine, so it does not
// wait for the screen to close).
const char kOpenMakeupGame[] = R"(
local init = onInitFinished
function onInitFinished()
  init()
  minigame = 1
  PushModal('scripts/minigame_female.lua')
  ReadFile('scripts/minigame_female.lua')
  DoFitToChildren()
  SWT_TRACE('minigame opened')
end
)";

std::vector<std::string> MissingChildren(const e2e::RunResult& result) {
  std::vector<std::string> lines;
  for (const std::string& line : result.Lines("Warning")) {
    if (line.find("has no child") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(MinigameScreens, TheMakeupGameOpensWithAllItsChildrenAndDoneClosesIt) {
  {
    e2e::GameRun run;
    run.DrawFrames();
    run.AfterMain(kOpenMakeupGame);
    const e2e::RunResult result = run.StartGame(120);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.Lines("trace: "), (std::vector<std::string>{"trace: init finished", "trace: minigame opened"}))
        << result.output;
    EXPECT_EQ(run.Pixel(kBackgroundX, kBackgroundY), kMinigameBackground);
    EXPECT_TRUE(MissingChildren(result).empty()) << result.output;
    EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  }
  e2e::GameRun run;
  run.DrawFrames();
  run.AfterMain(kOpenMakeupGame);
  run.Input(e2e::Tap(1000, kMakeupDoneX, kMakeupDoneY));
  const e2e::RunResult result = run.StartGame(160);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(run.Pixel(kBackgroundX, kBackgroundY), kMenuScreen) << "closed, the menu shows again";
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

}  // namespace
