// What the story owes the player stays owed until shown, however the game
// is ended (SIGKILL, as a phone's system ends it in the background): a
// studio's closing comic, the last comic ("The gala studio closes its doors
// for the season.") and the end game after it. The next launch's Play
// brings what is owed over the map, by itself, and nothing more once it has
// been shown; the end game's trophy comes when the end game is finished,
// not when its comic opens.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/front_end_run.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points: the menu's and the map's Play, the goal summary's OK, the
// card's Continue, the meta goal's Continue, the comic's Skip, the end
// game's Finish, the new studio's Continue.
constexpr int kOwedMenuPlayX = 240, kOwedMenuPlayY = 237, kOwedMapPlayX = 400, kOwedMapPlayY = 282;
constexpr int kOwedSummaryOkX = 240, kOwedSummaryOkY = 303;
constexpr int kOwedCardContinueX = 410, kOwedCardContinueY = 335, kBannersContinueX = 240, kBannersContinueY = 335;
constexpr int kOwedSkipX = 240, kOwedSkipY = 332, kOwedFinishX = 447, kOwedFinishY = 341, kOpeningContinueX = 410,
              kOpeningContinueY = 335;

// A player at the last level of a studio (0-based location), every role
// cast; `more` sets what else the new player has.
std::string PlayerAtTheLastLevelOf(int location, const std::string& more = "") {
  return "if gsw_getNumUsers() == 0 then\n"
         "  gsw_createNewUser('Ann')\n"
         "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', " +
         std::to_string(location) +
         ")\n"
         "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
         "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n" +
         more + "end\n";
}

// A player past the last studio who has not read the last comic: it and
// the end game are owed.
const char kOwesTheLastComic[] =
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n"
    "  gsw_setCurrentUserInt('SETTING_STORY_COMIC_OWED', 8)\n";

// One launch of the game on the player's folder, played a step at a time.
class StoryLaunch : public LiveGame {
 public:
  // `owes` adds to the new player (PlayerAtTheLastLevelOf); with `ads` the
  // ad network answers every request, so a full-screen ad opens with the map.
  StoryLaunch(const std::string& home, int location, const std::string& owes = "", bool ads = false)
      : LiveGame(home) {
    PreloadGameProbe(*this);
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    // Each level screen traced (40 for the end game), each comic opened by
    // its number, each map with the end game's trophy as the profile holds it.
    AfterMain(std::string(kLevelScreensTraced) + PlayerAtTheLastLevelOf(location, owes));
    Append(*this, "intro_comic.lua", "SWT_TRACE('comic ' .. game_probe.comic())");
    Append(*this, "newstudio.lua", "SWT_TRACE('new studio')");
    Append(*this, "metamap.lua",
           "SWT_TRACE('map, end game trophy ' .. gsw_getCurrentUserInt('SETTING_TROPHIE_END_GAME', 0))");
    // The studio's last level is won at once; no store before it; credits
    // of a short stop.
    LevelWonAtOnce(*this, location + 1, 10);
    ReplaceInAsset("locations/location" + std::to_string(location + 1) + ".xml",
                   "<name value=\"location" + std::to_string(location + 1) + "_level10\"/>",
                   "<name value=\"location" + std::to_string(location + 1) +
                       "_level10\"/><hide_store value=\"true\"/>");
    ReplaceInAsset("scripts/game.lua", "time = 6000, loop = false, stopy = 800", "time = 1000, loop = false, stopy = 200");
    if (ads) env["HOSTKIT_AD_FILL"] = "1";
    Begin();
  }

  void Tap(int ms, int x, int y) { Send(e2e::Tap(ms, x, y)); }
  void Step(int ms, int step) { Send(std::to_string(ms) + " frame-step " + std::to_string(step) + "\n"); }
  // The frame at `ms`, kept for a person to look at.
  void Look(int ms, const std::string& name) {
    EXPECT_NE(FrameAt(ms, name), nullptr) << name;
    shown.push_back(name);
  }
  // Killed where it stands.
  RunResult Kill() {
    RunResult result = RunOut(SIGKILL);
    Keep();
    return result;
  }
  void Keep() const {
    for (const std::string& name : shown) {
      KeepFrame(FramePath(name), std::filesystem::path(ZV_E2E_SHOTS_DIR), "story_owed_" + name);
    }
  }

  // The last level of the studio won from the map, up to its banners (the
  // meta goal after the card), at `ms` about 31 s.
  void WinTheLastLevel() {
    Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    Tap(3500, kOwedMapPlayX, kOwedMapPlayY);
    Tap(7000, kOwedSummaryOkX, kOwedSummaryOkY);
    Step(7100, 200);
    Tap(27000, kOwedCardContinueX, kOwedCardContinueY);
  }

  std::vector<std::string> shown;
};

// The comics opened, the level screens (the level screen's script is read
// twice as it opens: once is kept) and the maps, in the order the run's
// traces give them.
std::vector<std::string> Traced(const RunResult& result) {
  std::vector<std::string> lines;
  for (const std::string& line : result.Lines("trace: ")) {
    const std::string text = line.substr(7);
    const bool comic = text.rfind("comic ", 0) == 0 && text != "comic closed";
    if (!comic && text.rfind("game ", 0) != 0 && text.rfind("map", 0) != 0) continue;
    if (!lines.empty() && lines.back() == text && text.rfind("game ", 0) == 0) continue;
    lines.push_back(text);
  }
  return lines;
}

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
  // The end game once more, played to its end: the game's last comic, the
  // menu; Play: the map announces the end game's trophy, and the end plays
  // no more.
  {
    StoryLaunch launch(home, 4);
    launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Tap(7200, kOwedFinishX, kOwedFinishY);
    launch.Step(9000, 200);
    launch.Look(22000, "end_comic");
    launch.Step(22100, 50);
    launch.Tap(22500, kOwedSkipX, kOwedSkipY);
    launch.Tap(25000, kOwedMenuPlayX, kOwedMenuPlayY);
    launch.Look(28000, "trophy");
    const RunResult result = launch.Finish();
    launch.Keep();
    EXPECT_EQ(Traced(result), (std::vector<std::string>{"map, end game trophy 0", "game 40", "comic 9",
                                                        "map, end game trophy 1"}))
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
