// High scores across the profiles, best first, and the trophies earned.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The trophies' places, 1 to 14, in two columns of seven.
Rect TrophyPlace(int trophy) {
  const int left = trophy <= 7 ? 300 : 700, top = 116 + (trophy - 1) % 7 * 84;
  return Rect{left, top, left + 80, top + 80};
}

TEST(FrontEnd, HighScoresListEveryPlayerBestFirstAndTrophiesShowWhatWasEarned) {
  FrontEndRun run;
  run.Lua(kThreePlayers);
  TapAt(run, 1500, kHighScores);
  run.Probe(2300);
  TapAt(run, 2500, kBack);
  TapAt(run, 2900, kTrophies);
  run.Probe(3600);
  // A trophy not earned yet, with room on its right; one of the right
  // column, without.
  TapAt(run, 3800, TrophyPlace(1));
  run.Probe(4200);
  TapAt(run, 4400, TrophyPlace(14));
  run.Probe(4800);
  TapAt(run, 5000, Rect{500, 650, 520, 670});
  run.Probe(5400);
  const e2e::RunResult result = run.Play(360);
  ASSERT_EQ(result.status, 0) << result.output;

  const std::vector<std::string> rows[] = {{"1. Ann", "Hospital studio", "2", "900"},
                                           {"2. Bo", "Hospital studio", "1", "700"},
                                           {"3. Ann", "Hospital studio", "1", "500"},
                                           {"4. Cy", "Courtroom studio", "3", "300"}};
  const char* const columns[] = {"", "Location", "Level", "Score"};
  for (int row = 0; row < 5; ++row) {
    for (int c = 0; c < 4; ++c) {
      const std::string name = "lblHighScorePlayer" + std::string(columns[c]) + std::to_string(row);
      const std::string shown = row < 4 ? "110 " + rows[row][static_cast<size_t>(c)] : "000";
      EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, name)).substr(0, row < 4 ? std::string::npos : 3), shown) << name;
    }
  }
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie1")), "000") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie6")), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie7")), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie8")), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "bmpThropieBox1").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblThropieBox1Title")), "110 Rising star") << result.output;
  // The last place holds the trophy for the season finale's record, which
  // any studio's finale can earn.
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox2").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "lblThropieBox2Description")), "110 Score 30,000 in any studio's season finale.")
      << result.output;
  EXPECT_EQ(ProbeOf(result, 4, "bmpThropieBox2").substr(0, 3), "000") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  run.KeepScreenshot("trophies");
}

// A player with every studio's banner earned, on the map of the fifth.
const char kEveryBanner[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\n"
    "  for venue = 0, 4 do gsw_setCurrentUserInt('SETTING_SHOW_BANER_' .. venue, 1) end\n"
    "end\n"
    "gProbeNames = { 'bmpMetaGameBanner0/lblMetaGameBannerName', 'bmpMetaGameBanner1/lblMetaGameBannerName',\n"
    "                'bmpMetaGameBanner2/lblMetaGameBannerName', 'bmpMetaGameBanner3/lblMetaGameBannerName',\n"
    "                'bmpMetaGameBanner4/lblMetaGameBannerName', 'bmpTooltip2', 'bmpTooltip2/lblTitle' }\n";

// The studios' colours, 1 to 5, as their banners show them.
constexpr unsigned kStudioColours[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6};

// Banner `venue` (0 to 4) as the banners screen hangs it.
Rect BannerPlace(int venue) { return Rect{40 + venue * 180, 130, 190 + venue * 180, 430}; }

// Pixels of the rectangle alike to the colour (within `tolerance` in each
// channel).
int ColourIn(const hostkit::Image& frame, unsigned colour, const Rect& r, int tolerance = 0) {
  return PixelsOf(frame, colour, FrameBox{r.left, r.top, r.right, r.bottom}, tolerance);
}

// How wide the dark ink of the studio's name on banner `venue`'s plate is.
int BannerNameWidth(const hostkit::Image& frame, int venue) {
  const Rect place = BannerPlace(venue);
  const Rect ink = InkBox(frame, Rect{place.left + 24, place.top + 171, place.left + 126, place.top + 231},
                          [](unsigned c) { return Brightness(c) < 150; });
  return ink.right - ink.left;
}

// The banners screen hangs each studio's banner in its colour, its name on
// it; a banner tapped rises in its own picture (over its name) and its
// tooltip names the studio as the map does.
TEST(FrontEnd, EachBannerShowsItsStudioAndRisesAsItself) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kEveryBanner);
  TapAt(run, 1500, kMenuPlay);
  TapAt(run, 3200, kMapBanners);
  Shoot(run, 4800, "banners_every_studio");
  run.Probe(4900);
  TapAt(run, 5100, BannerPlace(2));
  Shoot(run, 5800, "banners_space_studio_raised");
  run.Probe(5900);
  const e2e::RunResult result = run.Play(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  const char* const names[] = {"Hospital studio", "Courtroom studio", "Space studio", "Western studio", "Gala studio"};
  const auto hung = ReadShot(run, "banners_every_studio");
  const auto raised = ReadShot(run, "banners_space_studio_raised");
  ASSERT_TRUE(hung && raised);
  for (int venue = 0; venue < 5; ++venue) {
    SCOPED_TRACE(names[venue]);
    const std::string label = "bmpMetaGameBanner" + std::to_string(venue) + "/lblMetaGameBannerName";
    EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, label)), std::string("110 ") + names[venue]) << result.output;
    const Rect place = BannerPlace(venue);
    EXPECT_GT(ColourIn(*hung, kStudioColours[venue], place), 10000) << "the banner in its studio's colour";
    // The name's dark ink on the banner's plate.
    EXPECT_GT(BannerNameWidth(*hung, venue), 40) << "no name on the banner";
    // Risen, the space studio's banner is its own picture: none of another
    // studio's colour where it stands.
    if (venue != 2) {
      EXPECT_EQ(ColourIn(*raised, kStudioColours[venue], BannerPlace(2)), 0);
    }
  }
  EXPECT_GT(ColourIn(*raised, kStudioColours[2], BannerPlace(2)), 10000);
  // Its tooltip, only once tapped.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "bmpTooltip2")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpTooltip2")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpTooltip2/lblTitle")), "110 Space studio") << result.output;
}

// A banner keeps its studio's name on its plate when tapped: raised, lowered
// again by a tap beside the banners, and raised again, as another rises.
TEST(FrontEnd, ATappedBannerKeepsItsNameRaisedAndLowered) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kEveryBanner);
  TapAt(run, 1500, kMenuPlay);
  TapAt(run, 3200, kMapBanners);
  Shoot(run, 4800, "banner_names_hung");
  TapAt(run, 5000, BannerPlace(1));
  Shoot(run, 5600, "banner_name_raised");
  TapAt(run, 5800, Rect{440, 460, 520, 480});
  Shoot(run, 6400, "banner_name_lowered");
  TapAt(run, 6600, BannerPlace(1));
  TapAt(run, 7000, BannerPlace(3));
  Shoot(run, 7600, "banner_names_another_raised");
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  const auto hung = ReadShot(run, "banner_names_hung");
  const auto raised = ReadShot(run, "banner_name_raised");
  const auto lowered = ReadShot(run, "banner_name_lowered");
  const auto another = ReadShot(run, "banner_names_another_raised");
  ASSERT_TRUE(hung && raised && lowered && another);
  // The name's dark ink on the plate, as wide as when the banner hung.
  const int courtroom = BannerNameWidth(*hung, 1), western = BannerNameWidth(*hung, 3);
  ASSERT_GT(courtroom, 40);
  ASSERT_GT(western, 40);
  EXPECT_EQ(BannerNameWidth(*raised, 1), courtroom) << "raised";
  EXPECT_EQ(BannerNameWidth(*lowered, 1), courtroom) << "lowered";
  EXPECT_EQ(BannerNameWidth(*another, 1), courtroom) << "lowered as another rises";
  EXPECT_EQ(BannerNameWidth(*another, 3), western) << "the other raised";
}

// A damaged bundle without the picture of an earned trophy (the sixth, the
// first level cleared) and of an earned banner (the third studio's): each
// is said once, and a plain cup and a plain banner stand in, the banner's
// name on it; the other trophy earned and the other banners show their own,
// and no stand-in shows where nothing was earned.
TEST(FrontEnd, AnEarnedTrophyOrBannerWithoutItsPictureIsSaidAndAPlainOneStandsIn) {
  FrontEndRun run;
  run.DrawFrames();
  std::filesystem::remove(run.bundle + "/assets/gpx/art/trophy06.png");
  std::filesystem::remove(run.bundle + "/assets/gpx/art/metagame_venue_banner3.png");
  run.Lua(std::string(kEveryBanner) +
          "gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)\n"
          "gsw_setCurrentUserInt('SETTING_TROPHIE_SHOOTING_SCENES', 120)\n");
  TapAt(run, 1500, kTrophies);
  Shoot(run, 2300, "trophy_stand_in");
  TapAt(run, 2400, kBack);
  TapAt(run, 2800, kMenuPlay);
  TapAt(run, 4500, kMapBanners);
  Shoot(run, 6100, "banner_stand_in");
  const e2e::RunResult result = run.Play(400);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(result.Lines("Warning: wndTrophies: bmpThropie6 has no picture to show; \"gpx/art/trophy00\" stands in")
                .size(),
            1u)
      << result.output;
  EXPECT_EQ(result.Lines("Warning: wndMetaGame: bmpMetaGameBanner2 has no picture to show; "
                         "\"gpx/art/metagame_venue_banner0\" stands in")
                .size(),
            1u)
      << result.output;
  EXPECT_EQ(result.Lines("Warning").size(), 2 + result.Lines("Warning: HTTP request").size()) << result.output;
  const auto trophies = ReadShot(run, "trophy_stand_in");
  const auto banners = ReadShot(run, "banner_stand_in");
  ASSERT_TRUE(trophies && banners);
  // The plain cup's grey where the sixth trophy stands, none at the seventh
  // (its own camera) or at a place not earned.
  constexpr unsigned kPlainCup = 0xB8B8B8;
  EXPECT_GT(ColourIn(*trophies, kPlainCup, TrophyPlace(6), 8), 300) << "no cup stands in";
  EXPECT_EQ(ColourIn(*trophies, kPlainCup, TrophyPlace(7), 8), 0);
  EXPECT_EQ(ColourIn(*trophies, kPlainCup, TrophyPlace(1), 8), 0);
  EXPECT_NE(PixelOf(*trophies, TrophyPlace(7).left + 40, TrophyPlace(7).top + 40),
            PixelOf(*trophies, TrophyPlace(1).left + 40, TrophyPlace(1).top + 40))
      << "the seventh trophy's own picture";
  // The plain banner's grey at the third studio's place, with its name on
  // it; the others in their colours.
  constexpr unsigned kPlainBanner = 0x9A9A9A;
  EXPECT_GT(ColourIn(*banners, kPlainBanner, BannerPlace(2), 8), 10000) << "no banner stands in";
  EXPECT_GT(BannerNameWidth(*banners, 2), 40) << "no name on the banner standing in";
  for (const int venue : {0, 1, 3, 4}) {
    EXPECT_EQ(ColourIn(*banners, kPlainBanner, BannerPlace(venue), 8), 0) << venue;
    EXPECT_GT(ColourIn(*banners, kStudioColours[venue], BannerPlace(venue), 8), 10000) << venue;
  }
}

// Names as long as the name entry takes (16 characters), one with a blank
// where a line could break and one of the widest letters, and a short one.
const char kLongNames[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Maximiliana Wolf')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 900)\n"
    "  gsw_createNewUser('WWWWWWWWWWWWWWWW')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 800)\n"
    "  gsw_createNewUser('Jo')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 700)\n"
    "end\n"
    "gProbeNames = { 'lblHighScorePlayer0', 'lblHighScorePlayer1', 'lblHighScorePlayer2' }\n";

TEST(FrontEnd, AHighScoreRowShowsItsPlayersNameOnItsLineWithinItsColumnHoweverLong) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kLongNames);
  TapAt(run, 1500, kHighScores);
  run.Probe(2300);
  Shoot(run, 2400, "high_scores_long_names");
  const e2e::RunResult result = run.Play(200);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // Each label holds its place and the name (the widest set smaller).
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblHighScorePlayer0")), "110 1. Maximiliana Wolf") << result.output;
  EXPECT_NE(ProbeOf(result, 0, "lblHighScorePlayer1").find("WWWWWWWWWWWWWWWW</font>"), std::string::npos)
      << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblHighScorePlayer2")), "110 3. Jo") << result.output;
  const auto frame = ReadShot(run, "high_scores_long_names");
  ASSERT_TRUE(frame);
  // The player column (x 60 to 400, rows 55 pixels apart from y 170): the
  // ink of each row's label lies on the row's one line, reaches past its
  // place into the name, and stops at the column's edge.
  const int reaches[] = {300, 300, 100};
  for (int row = 0; row < 3; ++row) {
    const int top = 170 + row * 55;
    const Rect ink = InkBox(*frame, Rect{40, top - 10, 420, top + 54}, LightInk);
    EXPECT_GE(ink.top, top) << row;
    EXPECT_LE(ink.bottom, top + 40) << row;
    EXPECT_GT(ink.right, reaches[row]) << row;
    EXPECT_LE(ink.right, 400) << row;
  }
}

// A trophy's description box lies beside it, level with it, to the right
// (left column) or to the left (right column), and covers none of the
// fourteen places: each looks as it does with no box up. Its title shows on
// it.
// A player who has earned every trophy.
const char kEveryTrophy[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  for venue = 0, 4 do\n"
    "    for level = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_' .. venue .. '_' .. level, 99999) end\n"
    "    for bonus = 0, 1 do\n"
    "      gsw_setCurrentUserInt('SETTING_HIGHSCORE_BONUSLEVEL_' .. venue .. '_' .. bonus, 99999)\n"
    "    end\n"
    "  end\n"
    "  for _, earned in ipairs({ 'CLEAN_FIRST_LEVEL', 'UPGRADE_STUDIO', 'END_GAME', 'BUY15_FEATURES',\n"
    "                            '30K_SEASONFINALE' }) do\n"
    "    gsw_setCurrentUserInt('SETTING_TROPHIE_' .. earned, 1)\n"
    "  end\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_SHOOTING_SCENES', 100)\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_PLACING_PROPS', 200)\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_MAKEUP_HAIR', 100)\n"
    "end\n";

TEST(FrontEnd, ATrophysDescriptionBoxCoversNoPlace) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kEveryTrophy);
  TapAt(run, 1500, kTrophies);
  Shoot(run, 2400, "trophies_plain");
  const int touched[] = {1, 10, 7, 14};
  for (int i = 0; i < 4; ++i) {
    TapAt(run, 2600 + i * 400, TrophyPlace(touched[i]));
    Shoot(run, 2900 + i * 400, "trophies_box_" + std::to_string(touched[i]));
  }
  const e2e::RunResult result = run.Play(300);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  const auto plain = ReadShot(run, "trophies_plain");
  ASSERT_TRUE(plain);
  for (int trophy : touched) {
    SCOPED_TRACE(trophy);
    const auto boxed = ReadShot(run, "trophies_box_" + std::to_string(trophy));
    ASSERT_TRUE(boxed);
    for (int place = 1; place <= 14; ++place) {
      const Rect r = TrophyPlace(place);
      for (int y = r.top + 2; y < r.bottom - 2; y += 6) {
        for (int x = r.left + 2; x < r.right - 2; x += 6) {
          ASSERT_EQ(PixelOf(*boxed, x, y), PixelOf(*plain, x, y)) << "place " << place << " at " << x << "," << y;
        }
      }
    }
    // The box's dark title and text, between the columns beside the touched
    // place, reaching no higher than a little above it and no lower than its
    // foot.
    const Rect place = TrophyPlace(trophy);
    const Rect between = trophy <= 7 ? Rect{place.right, 0, 700, 720} : Rect{380, 0, place.left, 720};
    const Rect ink = InkBox(*boxed, between, [](unsigned c) { return Brightness(c) < 120; });
    EXPECT_LT(ink.left, ink.right) << "no box";
    EXPECT_GE(ink.top, place.top - 30);
    EXPECT_LE(ink.bottom, place.bottom);
    EXPECT_LT(ink.top, place.bottom - 40) << "the box is not level with its place";
  }
}

}  // namespace
