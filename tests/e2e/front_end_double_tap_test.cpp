// A player's double tap on a button that closes or opens a screen acts
// once: its second tap, where the first came down and a moment after, is
// not taken by the screen that opens next nor by the one lying beneath. So
// the banners' Continue tapped twice does not skip the studio's closing
// comic that opens under the finger (the comic stays owed until it has been
// on screen: the game ended just after it opens brings it again), Options'
// Done does not open Options again from the Pause beneath, the last comic's
// Skip does not open the menu's Trophies, and the first of two new-trophy
// popups does not take the second with it. Each screen is read as drawn:
// the top screen and its words (a comic's caption, a popup's title).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/story_launch.h"

namespace {

using namespace e2e;

// Screen points: the Pause's button on the floor, the Pause's Options and
// Resume, Options' Done (whose middle lies on the Pause's Options).
constexpr int kPauseButtonX = 457, kPauseButtonY = 16, kPauseOptionsX = 240, kPauseOptionsY = 302;
constexpr int kPauseResumeX = 240, kPauseResumeY = 122, kOptionsDoneX = 310, kOptionsDoneY = 296;

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

// The banners' Continue after a studio's last level, tapped twice: the
// closing comic comes and stays, and the game ended just after it opened,
// the next launch's Play brings it again. A second tap away from the first
// is the player's own (here on the comic's Skip, a quarter second after it
// opened): it acts, but the comic was not seen and comes again all the same.
TEST(FrontEnd, ADoubleTapOnTheBannersContinueLeavesTheClosingComicShownAndOwed) {
  // The banners' Continue, left of the comic's Skip, and the Skip's right
  // edge: more than a fingertip apart.
  constexpr int kContinueLeftX = 195, kSkipRightX = 275;
  struct Case {
    int location, gapMs, firstX, secondX;
    const char* comic;
  };
  for (const Case& c : {Case{2, 180, kBannersContinueX, kBannersContinueX, kThirdStudiosComic},
                        Case{2, 400, kBannersContinueX, kBannersContinueX, kThirdStudiosComic},
                        Case{4, 180, kBannersContinueX, kBannersContinueX, kLastStudiosComic},
                        Case{4, 400, kBannersContinueX, kBannersContinueX, kLastStudiosComic},
                        Case{2, 250, kContinueLeftX, kSkipRightX, kThirdStudiosComic}}) {
    const bool doubleTap = c.firstX == c.secondX;
    const std::string name = "studio" + std::to_string(c.location + 1) + "_" + std::to_string(c.gapMs) + "ms_" +
                             (doubleTap ? "" : "apart_");
    SCOPED_TRACE(name);
    zvtest::TempDir dir;
    const std::string home = dir.file("home");
    {
      StoryLaunch launch(home, c.location);
      launch.prefix = "double_tap_";
      launch.WinTheLastLevel();
      launch.Step(27100, 50);
      launch.Tap(31000, c.firstX, kBannersContinueY);
      launch.Tap(31000 + c.gapMs, c.secondX, kBannersContinueY);
      launch.Look(31000 + c.gapMs + 100, name + "comic");
      const RunResult result = launch.Kill();
      const std::vector<std::string> shown = Shown(result);
      ASSERT_FALSE(shown.empty()) << result.output;
      EXPECT_TRUE(Has(shown, c.comic)) << Joined(shown);
      EXPECT_EQ(shown.back() == c.comic, doubleTap) << Joined(shown);
      EXPECT_EQ(result.Has("trace: comic closed"), !doubleTap) << result.output;
    }
    {
      StoryLaunch launch(home, c.location);
      launch.prefix = "double_tap_";
      launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
      launch.Look(3000, name + "comic_again");
      const RunResult result = launch.Kill();
      const std::vector<std::string> shown = Shown(result);
      ASSERT_FALSE(shown.empty()) << result.output;
      EXPECT_EQ(shown.back(), c.comic) << Joined(shown);
    }
  }
}

// The end game, then the game's last comic, the menu and the map with two
// new trophies, each met with a double tap: Options' Done over the Pause,
// the credits' Finish (the finale comes and plays), the last comic's Skip,
// the first popup's Continue.
TEST(FrontEnd, ADoubleTapActsOnceOnOptionsTheLastComicAndATrophyPopup) {
  zvtest::TempDir dir;
  // Past the last studio with the end game owed; "First episode" won and
  // not yet announced, so that the end game's "Grand finale" comes second.
  StoryLaunch launch(dir.file("home"), 4,
                     "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n"
                     "  gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)\n"
                     "  gsw_setCurrentUserInt('SETTING_TROPHIES_UNANNOUNCED', 32)\n");
  launch.prefix = "double_tap_";
  launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
  launch.Tap(7000, kPauseButtonX, kPauseButtonY);
  launch.Tap(7800, kPauseOptionsX, kPauseOptionsY);
  launch.Look(8600, "options");
  launch.Tap(8700, kOptionsDoneX, kOptionsDoneY);
  launch.Tap(8950, kOptionsDoneX, kOptionsDoneY);
  launch.Look(9600, "pause_after_done");
  // Options once more, the second time as the first.
  launch.Tap(9800, kPauseOptionsX, kPauseOptionsY);
  launch.Tap(10600, kOptionsDoneX, kOptionsDoneY);
  launch.Tap(10850, kOptionsDoneX, kOptionsDoneY);
  launch.Tap(11600, kPauseResumeX, kPauseResumeY);
  // Finish tapped twice: the credits end, and the finale plays on.
  launch.Tap(12400, kOwedFinishX, kOwedFinishY);
  launch.Tap(12750, kOwedFinishX, kOwedFinishY);
  launch.Step(13000, 200);
  launch.Look(26000, "last_comic");
  launch.Step(26100, 50);
  launch.Tap(27000, kOwedSkipX, kOwedSkipY);
  launch.Tap(27250, kOwedSkipX, kOwedSkipY);
  launch.Look(28500, "menu_after_last_comic");
  launch.Tap(28700, kOwedMenuPlayX, kOwedMenuPlayY);
  launch.Look(31000, "first_popup");
  launch.Tap(31200, kTrophyPopupX, kTrophyPopupY);
  launch.Tap(31400, kTrophyPopupX, kTrophyPopupY);
  launch.Look(32500, "second_popup");
  launch.Tap(32700, kTrophyPopupX, kTrophyPopupY);
  launch.Look(33500, "map_after_popups");
  const RunResult result = launch.Finish();
  launch.Keep();
  const std::vector<std::string> shown = Shown(result);
  // Done closed Options: the Pause, each time, until its Options is tapped
  // again a moment later.
  EXPECT_EQ(ShownAt(result, 8600), "options") << Joined(shown);
  EXPECT_EQ(ShownAt(result, 9600), "pause") << Joined(shown);
  EXPECT_EQ(ShownAt(result, 10400), "options") << Joined(shown);
  EXPECT_EQ(ShownAt(result, 11500), "pause") << Joined(shown);
  // The finale was not cut short: the last comic comes after it.
  EXPECT_EQ(ShownAt(result, 20000), "game") << Joined(shown);
  // The last comic's Skip: the menu, not its Trophies.
  EXPECT_EQ(ShownAt(result, 26000), kSeasonsEndComic) << Joined(shown);
  EXPECT_EQ(ShownAt(result, 28500), "mainmenu") << Joined(shown);
  EXPECT_FALSE(Has(shown, "trophies")) << Joined(shown);
  // The first popup's Continue: the second popup, until its own Continue.
  EXPECT_EQ(ShownAt(result, 31000), "metamap: First episode") << Joined(shown);
  EXPECT_EQ(ShownAt(result, 32500), "metamap: Grand finale") << Joined(shown);
  EXPECT_EQ(ShownAt(result, 33500), "metamap") << Joined(shown);
}

}  // namespace
