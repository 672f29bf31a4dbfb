// The first studio's last level on the real game, headless, from a player
// at its map: after the store and the climax screen its season finale
// (here its only scene) comes on the set. The banner says what comes in
// words, slides over the top bar and goes back up; the clapperboard comes
// for its moment over the set and goes; the floor stands still until the
// goal summary has opened; and each actor of the finale sits on a chair of
// its own, the star on hers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points of the climax screen (as its own test has them): the first
// two actors of the row, the two slots, the ring among the gifts.
constexpr int kFinaleActor1X = 168, kFinaleActor2X = 216, kFinaleActorsY = 161;
constexpr int kFinaleSlot1X = 190, kFinaleSlot2X = 305, kFinaleSlotY = 95;
constexpr int kFinaleRingX = 288, kFinaleGiftsY = 171;

// The banner's pink, the white of its words and of the clapperboard's
// stripes, the board's black; the top bar's slates; the board over the set.
constexpr unsigned kFinaleBannerPink = 0xC83C64, kFinaleWhite = 0xFFFFFF, kFinaleBoardBlack = 0x202020;
constexpr FrameBox kFinaleTopBar = {240, 0, 720, 64}, kFinaleBoard = {400, 250, 560, 320};

TEST(SeasonFinaleFloor, TheBannerAndTheBoardComeAndGoAndEachActorSitsOnAChairOfItsOwn) {
  LiveGame game;
  PreloadGameProbe(game);
  ClimaxSceneFirst(game);
  game.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(game, "gfn_createLevel(0, 9)");
  game.Begin();
  const int t = 4000, ok = t + 7200;
  game.Send(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Drag(t, kFinaleActor1X, kFinaleActorsY, kFinaleSlot1X, kFinaleSlotY) +
            Drag(t + 600, kFinaleActor2X, kFinaleActorsY, kFinaleSlot2X, kFinaleSlotY) +
            Tap(t + 1400, kFinaleRingX, kFinaleGiftsY));
  ASSERT_TRUE(game.FrameAt(ok - 300, "finale_goal_summary"));
  game.Send(Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight sight(game);
  // Down over the slates, its words on it, the board over the set.
  sight.Look(1000, "finale_banner_and_board");
  const int wordsIn = PixelsOf(sight.Frame(), kFinaleWhite, {290, 0, 670, 60}, 40);
  EXPECT_GT(PixelsOf(sight.Frame(), kFinaleBannerPink, kFinaleTopBar, 12), 8000) << "no banner " << sight.Where();
  EXPECT_GT(wordsIn, 400) << "the banner says nothing " << sight.Where();
  EXPECT_GT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 5000) << "no board " << sight.Where();
  // The board has gone, the banner not yet; then the banner too, for good.
  sight.Look(3000, "finale_board_gone");
  EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 2000) << "the board stays " << sight.Where();
  for (const char* name : {"finale_banner_gone", "finale_banner_gone_still"}) {
    sight.Look(name[std::string(name).size() - 1] == 'l' ? 6000 : 5000, name);
    EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBannerPink, kFinaleTopBar, 12), 100) << "the banner stays " << sight.Where();
    EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 2000) << "the board is back " << sight.Where();
  }
  // The finale's three actors, each on a chair of its own: three wishes
  // apart along the chairs.
  const std::vector<FrameRegion> bubbles = sight.ChairBubbles();
  EXPECT_EQ(bubbles.size(), 3u) << sight.Where();
  for (size_t i = 1; i < bubbles.size(); ++i) {
    EXPECT_GE(bubbles[i].left - bubbles[i - 1].left, 50) << "two wishes over one chair " << sight.Where();
  }
  game.KeepFrames(std::filesystem::current_path() / "season_finale_floor");
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
