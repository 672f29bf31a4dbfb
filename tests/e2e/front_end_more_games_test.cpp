// More games on the real game: the main menu shows its key (the bundle
// carries the panel file), a tap slides the cross-promotion panel up from
// the bottom of the screen with the maker's games, a tap on a game's icon,
// on a game's underlined link and on All our games hands their pages to the
// browser, and the tab slides the panel down to the menu again. The panel's
// ad frame asks the ad network for a banner, which rides with the panel
// once one arrives, clear of the panel's words; with the settings' ads off
// none is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/services_sight.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// A game description's underlined link.
constexpr unsigned kLinkText = 0xFFD27A;

// The panel's top edge: the dimmed menu above it, its grey body below.
int PanelTop(const hostkit::Image& frame) {
  for (int y = 0; y < frame.Height(); ++y) {
    if (Near(PixelOf(frame, 900, y), kPanelBody, 2) && Near(PixelOf(frame, 900, y + 4), kPanelBody, 2)) return y;
  }
  return -1;
}

// The banner the ad network paints, its top edge (-1 when none shows), and
// where it lies below the panel's top: at rest, 544, where banners lie on
// the screen.
constexpr unsigned kBannerStrip = 0x1B2631;
constexpr int kBannerBelowPanelTop = 362, kBannerAtRest = 544;
int BannerTop(const hostkit::Image& frame) {
  for (int y = 0; y < frame.Height(); ++y) {
    if (PixelOf(frame, 600, y) == kBannerStrip) return y;
  }
  return -1;
}

// The panel's white text in a part of the screen: where the banner rests,
// and below it, where the maker's headline lines are.
constexpr FrameBox kBannerPlace{0, kBannerAtRest, 640, kBannerAtRest + 96}, kBelowTheBanner{0, 640, 640, 720};
int WhiteInk(const hostkit::Image& frame, FrameBox box) { return PixelsOf(frame, 0xFFFFFF, box, 40); }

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
    // tab 116 high and three rows of 128 above the screen's row 682). The
    // banner the network sent half a second after the panel asked rides
    // up with the panel, over the left of its last row, and comes to rest
    // at its place on the screen, above the maker's headline lines.
    const int mid = PanelTop(player.Look(400, "more_games_rising"));
    const hostkit::Image& rising = player.Look(250, "more_games_rising_with_the_banner");
    EXPECT_EQ(BannerTop(rising), PanelTop(rising) + kBannerBelowPanelTop) << player.Where();
    EXPECT_GT(PanelTop(rising), 182) << player.Where();
    const int top = PanelTop(player.Look(750, "more_games"));
    EXPECT_GT(mid, 200) << player.Where();
    EXPECT_LT(mid, 560);
    EXPECT_EQ(top, 182) << player.Where();
    EXPECT_EQ(BannerTop(player.Frame()), kBannerAtRest) << player.Where();
    EXPECT_TRUE(player.Find(kBannerStrip, kBannerPlace, 20000).Found()) << "the banner " << player.Where();
    EXPECT_GT(WhiteInk(player.Frame(), kBelowTheBanner), 500) << "the headline lines " << player.Where();
    // The first game's icon, the second game's underlined link, the
    // maker's games page; a tap on a description's plain words opens
    // nothing.
    E2E_FIND(game1, player, kFirstGameIcon, FrameBox{0, top, 300, top + 260}, 1000);
    player.Tap(game1);
    player.Look(300, "more_games_game");
    E2E_FIND(link2, player, kLinkText, FrameBox{140, top + 244, 960, top + 372}, 20, 8);
    player.Tap(link2);
    player.Look(300, "more_games_link");
    game.TapAt(game.Now() + 100, 300, top + 165);
    player.Look(300, "more_games_plain_words");
    E2E_FIND(site, player, kFrontKey, FrameBox{740, 560, 960, 690}, 2000);
    player.Tap(site);
    player.Look(300, "more_games_site");
    // The tab's title: the panel goes down, the banner with it, and the
    // menu is back.
    game.TapAt(game.Now() + 100, 200, top + 58);
    const hostkit::Image& going = player.Look(400, "more_games_going");
    EXPECT_GT(PanelTop(going), top) << player.Where();
    const int below = PanelTop(going) + kBannerBelowPanelTop;
    EXPECT_EQ(BannerTop(going), below < going.Height() ? below : -1) << player.Where();
    player.Look(1200, "menu_again");
    EXPECT_EQ(BannerTop(player.Frame()), -1) << player.Where();
    EXPECT_EQ(PanelTop(player.Frame()), -1) << player.Where();
    EXPECT_TRUE(player.Find(kFrontKey, kMenuBottomRight, 2000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // Each page said once, in the program's own line.
  const std::vector<std::string> pages = {"https://games.zorvanite.example/backstage-bakery",
                                          "https://games.zorvanite.example/cruise-director",
                                          "https://games.zorvanite.example/"};
  std::vector<std::string> said;
  for (const std::string& page : pages) said.push_back("TPlatformData::OpenBrowser: URL = " + page);
  EXPECT_EQ(result.Lines("TPlatformData::OpenBrowser: URL = "), said) << result.output;
  const std::vector<std::string> lines = result.Lines("");
  for (const std::string& page : pages) {
    const auto endsWithPage = [&page](const std::string& line) {
      return line.size() >= page.size() && line.compare(line.size() - page.size(), page.size(), page) == 0;
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), endsWithPage), 1) << page << "\n" << result.output;
  }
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
    EXPECT_FALSE(player.Find(kBannerStrip, kBannerPlace, 20000).Found()) << player.Where();
    // Where a banner would rest the panel shows none of its words; its
    // headline lines lie below.
    EXPECT_EQ(WhiteInk(player.Frame(), kBannerPlace), 0) << player.Where();
    EXPECT_GT(WhiteInk(player.Frame(), kBelowTheBanner), 500) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("ad network: banner").empty()) << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/more_games_no_ads");
}

}  // namespace
