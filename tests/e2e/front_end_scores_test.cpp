// High scores across the profiles, best first, and the trophies earned.
#include <gtest/gtest.h>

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
  // The last place holds the trophy for the season finale's record.
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox2").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "lblThropieBox2Description")), "110 Score 30,000 in the season finale.")
      << result.output;
  EXPECT_EQ(ProbeOf(result, 4, "bmpThropieBox2").substr(0, 3), "000") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  run.KeepScreenshot("trophies");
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
TEST(FrontEnd, ATrophysDescriptionBoxCoversNoPlace) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kThreePlayers);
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
