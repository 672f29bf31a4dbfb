// What the story owes the player stays owed until shown, however the game
// is ended (SIGKILL, as a phone's system ends it in the background): a
// studio's closing comic, the last comic ("The gala studio closes its doors
// for the season.") and the end game after it. The next launch's Play
// brings what is owed over the map, by itself, and nothing more once it has
// been shown; the end game's trophy comes when the end game is finished,
// not when its comic opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/story_launch.h"

namespace {

using namespace e2e;

// A player past the last studio who has not read the last comic: it and
// the end game are owed.
const char kOwesTheLastComic[] =
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n"
    "  gsw_setCurrentUserInt('SETTING_STORY_COMIC_OWED', 8)\n";

TEST(FrontEnd, TheLastComicAndTheEndGameStayOwedUntilShownAndItsTrophyComesAtItsEnd) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  // Ended at the last level's banners, before the last comic.
  {
    StoryLaunch launch(home, 4);
    launch.WinTheLastLevel();
    launch.Look(31000, "banners");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "game 49"})) << result.output;
  }
  // The next launch's Play: the last comic over the map; ended there.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(5000, "last_comic");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "comic 8"})) << result.output;
  }
  // Again the last comic, the second time as the first; its Skip: the end
  // game's credits; ended there.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(5000, "last_comic_again");
    launch.Tap(5200, kOwedSkipX, kOwedSkipY);
    launch.Look(9000, "credits");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "comic 8", "game 40"}))
        << result.output;
  }
  // The comic was read: the end game alone comes; its Finish: the finale;
  // ended there.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(7000, "credits_again");
    launch.Tap(7200, kOwedFinishX, kOwedFinishY);
    launch.Look(9000, "finale");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "game 40"})) << result.output;
  }
  // The end game once more, played to its end: the game's last comic ("The
  // season is over..."), and the game ended just after it opens. The end
  // game's trophy is earned; the comic is owed still.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Tap(7200, kOwedFinishX, kOwedFinishY);
    launch.Step(9000, 200);
    launch.Look(16900, "end_comic");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "game 40", "comic 9"}))
        << result.output;
    const std::vector<std::string> shown = Shown(result);
    ASSERT_FALSE(shown.empty()) << result.output;
    EXPECT_EQ(shown.back(), kSeasonsEndComic) << result.output;
  }
  // The next launch's Play: the map (the trophy earned) and the last comic
  // over it again; its Skip: the map announces the trophies won, the end
  // game's after the first level's.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(5000, "end_comic_again");
    launch.Tap(5200, kOwedSkipX, kOwedSkipY);
    launch.Tap(6500, kTrophyPopupX, kTrophyPopupY);
    launch.Look(7500, "trophy");
    launch.Tap(7700, kTrophyPopupX, kTrophyPopupY);
    const RunResult result = launch.Finish();
    launch.Keep();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 1", "comic 9"})) << result.output;
    const std::vector<std::string> shown = Shown(result);
    EXPECT_TRUE(Has(shown, kSeasonsEndComic)) << result.output;
    EXPECT_TRUE(Has(shown, "metamap: Grand finale")) << result.output;
  }
  // Nothing is owed any more, and a finished game owes no comic again: the
  // last studio's last level won once more brings neither its closing comic
  // nor the end game, only the map.
  {
    StoryLaunch launch(home, 4);
    launch.WinTheLastLevel();
    launch.Step(27100, 50);
    launch.Tap(31000, kBannersContinueX, kBannersContinueY);
    launch.Look(34000, "won_after_the_end");
    const RunResult result = launch.Finish();
    launch.Keep();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 1", "game 49", "map, end game trophy 1"}))
        << result.output;
    const std::vector<std::string> shown = Shown(result);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s.rfind("comic", 0) == 0; }),
              0)
        << result.output;
  }
}

// The third and the fourth studios' closing comics: ended during one (the
// map under it), the next launch's Play brings it again, and after it the
// next studio's opening; a launch after that brings neither.
TEST(FrontEnd, AStudiosClosingComicStaysOwedUntilReadAndTheNextStudioOpensAfterIt) {
  for (int location : {2, 3}) {
    const std::string comic = "comic " + std::to_string(location + 4);
    SCOPED_TRACE(comic);
    zvtest::TempDir dir;
    const std::string home = dir.file("home");
    const std::string studio = "studio" + std::to_string(location + 1) + "_";
    {
      StoryLaunch launch(home, location);
      launch.WinTheLastLevel();
      launch.Step(27100, 50);
      launch.Tap(31000, kBannersContinueX, kBannersContinueY);
      launch.Look(35000, studio + "closing_comic");
      const RunResult result = launch.Kill();
      EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "game " + std::to_string(location * 10 + 9),
                                                          "map, end game trophy 0", comic}))
          << result.output;
    }
    {
      StoryLaunch launch(home, location);
      launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
      launch.Look(5000, studio + "closing_comic_again");
      launch.Tap(5200, kOwedSkipX, kOwedSkipY);
      launch.Look(9000, studio + "next_opening");
      launch.Tap(9200, kOpeningContinueX, kOpeningContinueY);
      launch.Look(12000, studio + "next_map");
      const RunResult result = launch.Finish();
      launch.Keep();
      EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", comic})) << result.output;
      EXPECT_TRUE(result.Has("trace: new studio")) << result.output;
    }
    {
      StoryLaunch launch(home, location);
      launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
      launch.Look(5000, studio + "map_after");
      const RunResult result = launch.Finish();
      launch.Keep();
      EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0"})) << result.output;
      EXPECT_FALSE(result.Has("trace: new studio")) << result.output;
    }
  }
}

// A full-screen ad opens with the map: what is owed waits under the map
// until the player has tapped the ad away, then comes as without one. A
// game ended under the ad owes it all still; the second launch that closes
// the ad does as the first (the comic, killed during it, still owed).
TEST(FrontEnd, WhatIsOwedWaitsForTheAdOverTheMapToClose) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  {
    StoryLaunch launch(home, 4, kOwesTheLastComic, true);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(6000, "under_ad");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0"})) << result.output;
    EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 1u) << result.output;
  }
  for (const std::string launchName : {"first", "second"}) {
    SCOPED_TRACE(launchName);
    StoryLaunch launch(home, 4, kOwesTheLastComic, true);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(6000, launchName + "_ad_over_map");
    // The ad's own close: a tap anywhere on it.
    launch.Tap(6200, 480, 360);
    launch.Look(9000, launchName + "_last_comic_after_ad");
    const RunResult result = launch.Kill();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "comic 8"})) << result.output;
    EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 1u) << result.output;
    const size_t closed = result.output.find("trace: interstitial closed");
    ASSERT_NE(closed, std::string::npos) << result.output;
    EXPECT_LT(closed, result.output.find("trace: comic 8")) << "the comic came under the ad " << result.output;
  }
}

}  // namespace
