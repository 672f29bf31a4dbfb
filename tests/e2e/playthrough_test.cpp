// The whole game played by script on the real program, as a player would
// meet it: launched on an empty user folder, a player made, the first level
// played; then launched again on the same folder. The input is the
// playthrough/ folder's files. Checked through the game probe and the
// traces, never through pixels; each step's last frame is kept as a
// screenshot. The same input under the same seed keeps the same profile.
//
// Still to come, once taps play the floor: the level won by taps and drags
// (a script delivered, a prop placed, the hungry man on the camera, a scene
// filmed, "EndState" won), the score card with the progress written, and
// the map with the unlock animation, level 1 played and lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/playthrough_run.h"
#include "support/file_bytes.h"

namespace {

using e2e::Probed;
using e2e::ScreensOpened;

constexpr int kFirstSessionFrames = 800;

bool Opened(const std::vector<std::string>& screens, const std::string& screen) {
  for (const std::string& s : screens) {
    if (s == screen) return true;
  }
  return false;
}

TEST(Playthrough, LaunchMakeAPlayerAndPlayTheFirstLevelThenLaunchAgain) {
  e2e::PlaythroughRun run;
  const e2e::RunResult first = run.Play("first_session.txt", kFirstSessionFrames);
  ASSERT_EQ(first.status, 0) << first.output;
  run.KeepScreenshot("first_session");
  EXPECT_EQ(e2e::Errors(first), std::vector<std::string>{}) << first.output;
  // 1. The init screen opened the main menu.
  const std::vector<std::string> screens = ScreensOpened(first);
  ASSERT_GE(screens.size(), 2u) << first.output;
  EXPECT_EQ(screens[0], "init.lua") << first.output;
  EXPECT_EQ(screens[1], "mainmenu.lua") << first.output;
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
    EXPECT_TRUE(Opened(screens, screen)) << screen << "\n" << first.output;
  }
  EXPECT_EQ(Probed(first, 4, "top"), "goal_summary") << first.output;
  EXPECT_EQ(Probed(first, 4, "level"), "0,0 ending false goal false playing") << first.output;
  EXPECT_EQ(Probed(first, 5, "top"), "game") << first.output;
  EXPECT_NE(Probed(first, 5, "music").find("music_gameplay_"), std::string::npos) << first.output;

  // 7. Launched again on the same user folder: the player is still there.
  e2e::PlaythroughRun again(run.Home());
  const e2e::RunResult second = again.Play("second_session.txt", 150);
  ASSERT_EQ(second.status, 0) << second.output;
  again.KeepScreenshot("second_session");
  EXPECT_EQ(Probed(second, 0, "top"), "mainmenu") << second.output;
  EXPECT_EQ(Probed(second, 0, "name"), "Tess") << second.output;
  EXPECT_EQ(Probed(second, 0, "players"), "1 [Tess]");
}

TEST(Playthrough, TheSameInputUnderTheSameSeedKeepsTheSameProfile) {
  std::string profiles[2];
  for (std::string& profile : profiles) {
    e2e::PlaythroughRun run;
    const e2e::RunResult result = run.Play("first_session.txt", kFirstSessionFrames);
    ASSERT_EQ(result.status, 0) << result.output;
    profile = zvtest::ReadFile(run.Home() + "/Documents/prefsdb.dat");
  }
  EXPECT_FALSE(profiles[0].empty());
  EXPECT_EQ(profiles[0], profiles[1]);
}

// Bad input: a damaged preferences file gives a fresh profile and one line;
// a bundle without one screen's script gives one line and the screen is not
// opened; neither is a crash.
TEST(Playthrough, ADamagedPreferencesFileStartsAFreshProfile) {
  e2e::PlaythroughRun run;
  std::filesystem::create_directories(run.Home() + "/Documents");
  zvtest::WriteFile(run.Home() + "/Documents/prefsdb.dat", "not a database, " + std::string(5000, 'x'));
  const e2e::RunResult result = run.Play("first_session.txt", kFirstSessionFrames);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("Warning: damaged file \"").size(), 1u) << result.output;
  EXPECT_EQ(Probed(result, 0, "players"), "0 []") << result.output;
  EXPECT_EQ(Probed(result, 3, "name"), "Tess") << result.output;
}

TEST(Playthrough, AScreenWhoseScriptIsMissingIsNotOpened) {
  e2e::PlaythroughRun run;
  std::filesystem::remove(run.Script("highscore.lua"));
  const e2e::RunResult result = run.Play("missing_screen.txt", 200);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> errors = e2e::Errors(result);
  ASSERT_EQ(errors.size(), 1u) << result.output;
  EXPECT_NE(errors[0].find("highscore.lua"), std::string::npos) << errors[0];
  EXPECT_EQ(Probed(result, 0, "top"), "mainmenu") << result.output;
}

}  // namespace
