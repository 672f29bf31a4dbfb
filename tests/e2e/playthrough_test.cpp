// The whole game played by script on the real program, as a player would
// meet it: launched on an empty user folder, a player made, the first level
// played; then launched again on the same folder. The input is the
// playthrough/ folder's files. Checked through the game probe and the
// traces, never through pixels; each step's last frame is kept as a
// screenshot.
//
// Still to come, once taps play the floor: the level won by taps and drags
// (a script delivered, a prop placed, the hungry man on the camera, a scene
// filmed, "EndState" won), the score card with the progress written, and
// the map with the unlock animation, level 1 played and lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/playthrough_run.h"
#include "support/file_bytes.h"

namespace {

using e2e::OpenedAt;
using e2e::Probed;
using e2e::ScreensOpened;

using e2e::kFirstSessionFrames;

TEST(Playthrough, LaunchMakeAPlayerAndPlayTheFirstLevelThenLaunchAgain) {
  e2e::PlaythroughRun run;
  const e2e::RunResult first = run.Play("first_session.txt", kFirstSessionFrames);
  ASSERT_EQ(first.status, 0) << first.output;
  run.KeepScreenshot("3_first_level");
  EXPECT_EQ(e2e::Errors(first), std::vector<std::string>{}) << first.output;
  // 1. The init screen opened the main menu.
  const std::vector<e2e::Screen> screens = ScreensOpened(first);
  ASSERT_GE(screens.size(), 2u) << first.output;
  EXPECT_EQ(screens[0].script, "init.lua") << first.output;
  EXPECT_EQ(screens[1].script, "mainmenu.lua") << first.output;
  EXPECT_EQ(Probed(first, 0, "top"), "mainmenu") << first.output;
  EXPECT_EQ(Probed(first, 0, "menu"), "1");
  EXPECT_EQ(Probed(first, 0, "players"), "0 []");
  // 2. The player made: the noise blocks the dialog's buttons, then gives
  // them back; the menu shows the name.
  EXPECT_EQ(Probed(first, 1, "top"), "userchange") << first.output;
  EXPECT_EQ(Probed(first, 1, "dialog"), "off off") << first.output;
  EXPECT_EQ(Probed(first, 1, "players"), "1 [Tess]");
  EXPECT_EQ(Probed(first, 2, "dialog"), "on on") << first.output;
  EXPECT_EQ(Probed(first, 3, "top"), "mainmenu");
  EXPECT_EQ(Probed(first, 3, "name"), "Tess");
  // 3. Play: straight into level (0,0) through the still transition, the
  // loading screen and the intro comic; the goal summary over the level.
  for (const char* screen : {"transition_still.lua", "loading.lua", "intro_comic.lua", "game.lua"}) {
    EXPECT_GE(OpenedAt(screens, screen), 0) << screen << "\n" << first.output;
  }
  // 4. (begun) The goal summary 1,000 ms of level time after the level.
  const int level = OpenedAt(screens, "game.lua");
  EXPECT_NEAR(OpenedAt(screens, "goal_summary.lua") - level, 1000, 40) << first.output;
  EXPECT_EQ(Probed(first, 4, "top"), "goal_summary") << first.output;
  EXPECT_EQ(Probed(first, 4, "level"), "0,0 ending false goal false") << first.output;
  // The level's clock stands under the summary and goes on after it.
  const int underSummary = std::atoi(Probed(first, 4, "level-time").c_str());
  EXPECT_NEAR(underSummary, 1000, 40) << first.output;
  EXPECT_GT(std::atoi(Probed(first, 5, "level-time").c_str()), underSummary + 1000) << first.output;
  EXPECT_EQ(OpenedAt(screens, "store.lua"), -1) << "a new player skips the store\n" << first.output;
  EXPECT_EQ(Probed(first, 5, "top"), "game") << first.output;
  EXPECT_NE(Probed(first, 5, "music").find("music_gameplay_"), std::string::npos) << first.output;

  // The earlier steps' last frames, from runs of the same input cut short.
  for (const auto& step : {std::make_pair("1_main_menu", 110), std::make_pair("2_player_made", 330)}) {
    e2e::PlaythroughRun cut;
    ASSERT_EQ(cut.Play("first_session.txt", step.second).status, 0);
    cut.KeepScreenshot(step.first);
  }

  // 7. Launched again on the same user folder: the player is still there.
  e2e::PlaythroughRun again(run.Home());
  const e2e::RunResult second = again.Play("second_session.txt", 150);
  ASSERT_EQ(second.status, 0) << second.output;
  again.KeepScreenshot("7_launched_again");
  EXPECT_EQ(Probed(second, 0, "top"), "mainmenu") << second.output;
  EXPECT_EQ(Probed(second, 0, "name"), "Tess") << second.output;
  EXPECT_EQ(Probed(second, 0, "players"), "1 [Tess]");
}

}  // namespace
