// More games on the real game: the main menu shows its key (the bundle
// carries the panel file), a tap slides the cross-promotion panel up from
// the bottom of the screen with the maker's games, a tap on a game's icon
// and on All our games hands their pages to the browser, and the tab slides
// the panel down to the menu again. The panel's ad frame asks the ad
// network for a banner, which lies over the panel once one arrives; with
// the settings' ads off none is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/services_sight.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// The panel's top edge: the dimmed menu above it, its grey body below.
int PanelTop(const hostkit::Image& frame) {
  for (int y = 0; y < frame.Height(); ++y) {
    if (Near(PixelOf(frame, 900, y), kPanelBody, 2) && Near(PixelOf(frame, 900, y + 4), kPanelBody, 2)) return y;
  }
  return -1;
}

TEST(MoreGames, ThePanelRisesShowsTheMakersGamesOpensTheirPagesAndGoesDownAgain) {
  LiveGame game;
  game.env["HOSTKIT_AD_FILL"] = "1";
  game.Begin();
  FloorSight player(game);
  [&] {
    player.Look(2500, "menu");
    E2E_FIND(moreGames, player, kFrontKey, kMenuBottomRight, 2000);
    player.Tap(moreGames);
    // Mid-way, then risen: the panel rests with its top at row 182 (its
    // tab 116 high and three rows of 128 above the screen's row 682).
    const int mid = PanelTop(player.Look(400, "more_games_rising"));
    const int top = PanelTop(player.Look(1000, "more_games"));
    EXPECT_GT(mid, 200) << player.Where();
    EXPECT_LT(mid, 560);
    EXPECT_EQ(top, 182) << player.Where();
    // The first game's icon and the banner the network sent, over the
    // panel's last row, at the bottom left.
    E2E_FIND(game1, player, kFirstGameIcon, FrameBox{0, top, 300, top + 260}, 1000);
    EXPECT_TRUE(player.Find(0x1B2631, FrameBox{0, 540, 640, 650}, 20000).Found()) << "the banner " << player.Where();
    player.Tap(game1);
    player.Look(300, "more_games_game");
    E2E_FIND(site, player, kFrontKey, FrameBox{740, 560, 960, 690}, 2000);
    player.Tap(site);
    player.Look(300, "more_games_site");
    // The tab's title: the panel goes down and the menu is back.
    game.TapAt(game.Now() + 100, 200, top + 58);
    player.Look(400, "more_games_going");
    player.Look(1200, "menu_again");
    EXPECT_EQ(PanelTop(player.Frame()), -1) << player.Where();
    EXPECT_TRUE(player.Find(kFrontKey, kMenuBottomRight, 2000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(result.Lines("browser: "),
            (std::vector<std::string>{"browser: https://games.zorvanite.example/backstage-bakery",
                                      "browser: https://games.zorvanite.example/"}))
      << result.output;
  EXPECT_EQ(result.Lines("ad network: banner"), std::vector<std::string>{"ad network: banner requested"});
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/more_games");
}

TEST(MoreGames, WithTheSettingsAdsOffThePanelAsksForNoBanner) {
  LiveGame game;
  ASSERT_NO_FATAL_FAILURE(TurnTheAdsOff(game.bundle));
  game.env["HOSTKIT_AD_FILL"] = "1";
  game.Begin();
  FloorSight player(game);
  [&] {
    player.Look(2500, "menu");
    E2E_FIND(moreGames, player, kFrontKey, kMenuBottomRight, 2000);
    player.Tap(moreGames);
    EXPECT_EQ(PanelTop(player.Look(1600, "more_games_no_ads")), 182) << player.Where();
    EXPECT_FALSE(player.Find(0x1B2631, FrameBox{0, 540, 640, 650}, 20000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("ad network: banner").empty()) << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/more_games_no_ads");
}

}  // namespace
