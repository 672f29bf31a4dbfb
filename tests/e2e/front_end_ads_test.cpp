// Full-screen ads on the real game, with the stand-in ad network answering
// every request: one covers the level map as it opens (from the main menu
// and again after a level), the player closes it with a tap and the map is
// there under it; while a level is played the next one waits and none is
// shown. The game ended while one is up ends cleanly. With the settings'
// ads off, the map opens bare.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "e2e/coarse_frames.h"
#include "e2e/services_sight.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// A player who has played (Play on the menu goes to the map).
const char kPlayedBefore[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
    "end\n";

// A live game of a player who has played, on coarse frames, with the ad
// network answering every request.
void PlayedWithAds(LiveGame& game) {
  OnCoarseFrames(game);
  game.env["HOSTKIT_AD_FILL"] = "1";
  game.AfterMain(kPlayedBefore);
}

bool AdCovers(const FloorSight& player) {
  return PixelsOf(player.Frame(), kAdBackdrop, kWholeFrame) > 100000 &&
         player.Find(kAdCard, kWholeFrame, 50000).Found();
}

// The frame `ms` after the last one, as FloorSight::Look, the wait played
// on frames of `stepMs` but for its first 200 ms (where the taps sent after
// the last frame fall) and its last 50 ms or more: for a wait whose frames
// between its ends nothing reads, which every frame drawn would otherwise
// cost. Its end stays on the 50 ms grid of the coarse frames, and so do
// the taps after it.
const hostkit::Image& LookOnLongFrames(LiveGame& game, FloorSight& player, int ms, const std::string& name,
                                       int stepMs = 250) {
  const int from = game.Now() + 200, to = from + (ms - 250) / stepMs * stepMs;
  game.Send(std::to_string(from) + " frame-step " + std::to_string(stepMs) + "\n" + std::to_string(to) +
            " frame-step " + std::to_string(kCoarseFrameMs) + "\n");
  return player.Look(ms, name);
}

// From the menu to the map by Play.
void MenuToMap(LiveGame& game, FloorSight& player) {
  LookOnLongFrames(game, player, 2500, "menu");
  E2E_FIND(play, player, kPlayKey, kWholeFrame, 2000);
  player.Tap(play);
  LookOnLongFrames(game, player, 2500, "map");
}

// The map's Play, then what comes before the level (a comic's Skip, the
// store's green key) until the goal summary's card opens over the level:
// its OK, and the level is in play.
void MapToLevel(LiveGame& game, FloorSight& player) {
  E2E_FIND(play, player, kPlayKey, FrameBox{640, 480, 960, 640}, 2000);
  player.Tap(play);
  constexpr unsigned kGoalSummaryCard = 0xF0E2C0;
  for (int look = 0; look < 20; ++look) {
    LookOnLongFrames(game, player, 1000, "to_level_" + std::to_string(look));
    const FrameRegion ok = player.Find(kSightGreenButton, kWholeFrame, 2000);
    const FrameRegion skip = player.Find(kComicSkipKey, kWholeFrame, 2000);
    if (ok.Found()) player.Tap(ok);
    else if (skip.Found()) player.Tap(skip);
    if (ok.Found() && player.Find(kGoalSummaryCard, kWholeFrame, 50000, 6).Found()) {
      player.Look(1000, "level");
      return;
    }
  }
  ADD_FAILURE() << "no level " << player.Where();
}

TEST(Ads, AFullScreenAdCoversTheMapAsItOpensAndNeverALevel) {
  LiveGame game;
  PlayedWithAds(game);
  game.Begin();
  FloorSight player(game);
  [&] {
    MenuToMap(game, player);
    EXPECT_TRUE(AdCovers(player)) << player.Where();
    // The player taps it away: the map under it.
    game.TapAt(game.Now() + 100, 480, 360);
    player.Look(800, "map_after_ad");
    EXPECT_FALSE(AdCovers(player)) << player.Where();
    EXPECT_TRUE(player.Find(kMapGround, kWholeFrame, 20000).Found()) << player.Where();

    // A level: the next ad has arrived, and is not shown over it.
    MapToLevel(game, player);
    if (::testing::Test::HasFailure()) return;
    LookOnLongFrames(game, player, 3000, "level_played");
    EXPECT_FALSE(AdCovers(player)) << player.Where();
    PauseTheLevel(player);
    if (::testing::Test::HasFatalFailure()) return;
    E2E_FIND(map, player, kPauseKey, FrameBox{280, 480, 680, 560}, 2000);
    player.Tap(map);
    LookOnLongFrames(game, player, 2500, "map_again");
    EXPECT_TRUE(AdCovers(player)) << "the map again, between the levels " << player.Where();
    game.TapAt(game.Now() + 100, 480, 360);
    player.Look(800, "map_again_after_ad");
    EXPECT_FALSE(AdCovers(player)) << player.Where();
    // The map answers: its Back leads to the menu.
    E2E_FIND(back, player, kBackKey, FrameBox{760, 0, 960, 100}, 2000);
    player.Tap(back);
    LookOnLongFrames(game, player, 1500, "menu_from_the_map");
    EXPECT_FALSE(player.Find(kMapGround, kWholeFrame, 20000).Found()) << player.Where();
    EXPECT_TRUE(player.Find(kFrontKey, kMenuBottomRight, 2000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // Shown twice, each time the map opened; the second after the level's
  // pause, although one had been waiting since the first was closed.
  EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 2u) << result.output;
  EXPECT_EQ(result.Lines("trace: interstitial closed").size(), 2u) << result.output;
  const size_t fetched = result.output.find("ad network: interstitial requested",
                                            result.output.find("ad network: interstitial shown"));
  const size_t paused = result.output.find("trace: pause");
  const size_t shownAgain = result.output.find("ad network: interstitial shown", fetched);
  EXPECT_LT(fetched, paused) << "the next one was asked for before the level";
  EXPECT_LT(paused, shownAgain) << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/ads");
}

// The map's colours: a level won at expert level, the new-trophy popup's
// panel; the judges' Go on after a level; Skip under a lesson's veil.
constexpr unsigned kLevelWonAtExpert = 0xE5C100, kTrophyPopup = 0x202838;
constexpr unsigned kJudgesGoOn = 0xBF6F9F, kVeiledSkip = 0x705020;
// The map's road of levels, and the balloon's line naming the level.
constexpr FrameBox kMapRoad = {0, 150, 600, 520}, kBalloonLevelLine = {606, 360, 936, 404};

// A new player's first level, won as it opens, the way to the map being
// tapped as it comes: the lesson's Skip, the judges' Go on, the card's
// Continue; the finger of that Continue is still down as the map opens
// under a full-screen ad. True once the ad covers the map.
bool WinTheFirstLevelToTheMap(LiveGame& game, FloorSight& player) {
  MenuToFirstLevel(player);
  if (::testing::Test::HasFatalFailure()) return false;
  const FrameRegion skip = player.Find(kVeiledSkip, FrameBox{800, 640, 960, 720}, 1000);
  EXPECT_TRUE(skip.Found()) << "the lesson's Skip " << player.Where();
  player.Tap(skip);
  for (int look = 0; look < 30; ++look) {
    LookOnLongFrames(game, player, 1000, "won_" + std::to_string(look));
    if (AdCovers(player)) return true;
    const FrameRegion goOn = player.Find(kJudgesGoOn, kWholeFrame, 5000);
    const FrameRegion next = player.Find(kSightGreenButton, kWholeFrame, 5000);
    if (goOn.Found()) player.Tap(goOn);
    else if (next.Found()) player.Tap(next, 50);
  }
  return false;
}

TEST(Ads, TheMapAnswersAfterAnAdOverItsNewTrophyPopup) {
  LiveGame game;
  OnCoarseFrames(game);
  game.env["HOSTKIT_AD_FILL"] = "1";
  ASSERT_NO_FATAL_FAILURE(LevelWonAtOnce(game, 1, 1));
  game.Begin();
  FloorSight player(game);
  [&] {
    ASSERT_TRUE(WinTheFirstLevelToTheMap(game, player)) << "no ad over the map " << player.Where();
    game.TapAt(game.Now() + 100, 480, 360);
    // Under it the map opened level 2; then the first episode's trophy
    // pops up over the dimmed map.
    LookOnLongFrames(game, player, 1500, "map_trophy_after_ad");
    EXPECT_FALSE(AdCovers(player)) << player.Where();
    E2E_FIND(popup, player, kTrophyPopup, kWholeFrame, 50000);
    player.Tap(popup);
    player.Look(800, "map_trophy_continued");
    EXPECT_FALSE(player.Find(kTrophyPopup, kWholeFrame, 50000).Found()) << "Continue acts " << player.Where();
    // Level 2 is chosen; a tap on level 1 (won) names it in the balloon.
    const hostkit::Image level2 = player.Frame();
    E2E_FIND(level1, player, kLevelWonAtExpert, kMapRoad, 2000);
    player.Tap(level1);
    player.Look(600, "map_level_1_chosen");
    EXPECT_GT(PixelsChanged(level2, player.Frame(), kBalloonLevelLine), 100) << "a tap on level 1 acts " << player.Where();
    // Play: the way to level 1 begins again, with its comic.
    E2E_FIND(play, player, kPlayKey, FrameBox{640, 480, 960, 640}, 2000);
    player.Tap(play);
    LookOnLongFrames(game, player, 2500, "level_1_again");
    EXPECT_FALSE(player.Find(kMapGround, kWholeFrame, 20000).Found()) << "Play acts " << player.Where();
    EXPECT_TRUE(player.Find(kComicSkipKey, kWholeFrame, 2000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 1u) << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/ads_trophy_popup");
}

// The game ended while a full-screen ad covers the map, in each of the ways
// a run ends: its input's terminate, SIGTERM, its frame limit. It ends as
// from any other screen, with status 0 and no error, the ad still up.
TEST(Ads, TheGameEndsCleanlyUnderAFullScreenAd) {
  enum class End { kTerminate, kSigterm, kFrameLimit };
  const struct {
    const char* name;
    End end;
  } cases[] = {{"terminate", End::kTerminate}, {"sigterm", End::kSigterm}, {"frame_limit", End::kFrameLimit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveGame game;
    PlayedWithAds(game);
    // The map comes about 5 s in, some 30 frames with the waits for the
    // menu and the map on long frames: the limit falls 30 frames later.
    if (c.end == End::kFrameLimit) game.env["HOSTKIT_FRAME_LIMIT"] = "60";
    // The signal may come at any frame: every one is drawn, so that the run
    // keeps its last.
    if (c.end == End::kSigterm) game.DrawEveryFrame();
    game.Begin();
    FloorSight player(game);
    [&] {
      MenuToMap(game, player);
      EXPECT_TRUE(AdCovers(player)) << player.Where();
    }();
    const RunResult result = c.end == End::kTerminate ? game.Finish()
                             : c.end == End::kSigterm ? game.RunOut(SIGTERM)
                                                      : game.RunOut();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 1u) << result.output;
    EXPECT_TRUE(result.Lines("ad network: interstitial closed").empty()) << "still up at the end " << result.output;
    EXPECT_EQ(result.Has("hostkit: SIGTERM received"), c.end == End::kSigterm) << result.output;
    game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/ad_at_the_end_" + c.name);
  }
}

TEST(Ads, WithTheSettingsAdsOffTheMapOpensBare) {
  LiveGame game;
  PlayedWithAds(game);
  ASSERT_NO_FATAL_FAILURE(TurnTheAdsOff(game.bundle));
  game.Begin();
  FloorSight player(game);
  [&] {
    MenuToMap(game, player);
    EXPECT_FALSE(AdCovers(player)) << player.Where();
    EXPECT_TRUE(player.Find(kMapGround, kWholeFrame, 20000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("ad network: interstitial shown").empty()) << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/ads_off");
}

}  // namespace
