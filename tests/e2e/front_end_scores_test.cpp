// High scores across the profiles, best first, and the trophies earned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

TEST(FrontEnd, HighScoresListEveryPlayerBestFirstAndTrophiesShowWhatWasEarned) {
  FrontEndRun run;
  run.Lua(kThreePlayers);
  TapAt(run, 1500, kHighScores);
  run.Probe(2300);
  TapAt(run, 2500, kBack);
  TapAt(run, 2900, kTrophies);
  run.Probe(3600);
  // A trophy not earned yet, with room on its right; one at the right edge.
  TapAt(run, 3800, Rect{40, 150, 136, 246});
  run.Probe(4200);
  TapAt(run, 4400, Rect{820, 150, 916, 246});
  run.Probe(4800);
  TapAt(run, 5000, Rect{500, 450, 520, 470});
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
  // The seventh place holds the trophy for the scenes shot.
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox2").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "lblThropieBox2Description")), "110 Shoot 100 scenes.") << result.output;
  EXPECT_EQ(ProbeOf(result, 4, "bmpThropieBox2").substr(0, 3), "000") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  run.KeepScreenshot("trophies");
}

}  // namespace
