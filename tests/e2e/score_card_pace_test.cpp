// The score card's pace on the real game, from the player's side
// (score_card_run.h): after "Go on" on the judges' intro the rows are drawn
// within about a second, and within about three the card shows its gauge
// filled and its star, and Continue is drawn and answers a tap. The card's
// clips drive its rows and buttons, so this is the sample's card art played
// as the game plays it. An expert result fills the whole gauge: the longest
// wait any card has.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

// The player's "Go on", released 50 ms after this.
constexpr int kGoOn = 6000;

// How many pixels of the box (pixels of the screen) pass the test.
int Count(const hostkit::Image& frame, int x0, int y0, int x1, int y1,
          const std::function<bool(int, int, int)>& rgb) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &frame.Rgba()[(size_t(y) * frame.Width() + x) * 4];
      n += rgb(p[0], p[1], p[2]);
    }
  }
  return n;
}

bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

TEST(ScoreCardPace, RowsWithinASecondOfGoOnThenTheFilledGaugeTheStarAndContinueWithinThree) {
  ScoreCardRun run;
  run.DrawFrames();
  run.Level("score = 800, scoreScenesShots = 700, scenesShots = 2, scoreColorMatch = 60, maxColorCombo = 3,"
            "scoreChaining = 40, goal = 400, expertGoal = 700");
  const int released = kGoOn + 50;
  run.Input(IntoTheFirstLevel() + Tap(kGoOn, kJudgesX, kJudgesY) +
            std::to_string(released - 100) + " screenshot before\n" +
            std::to_string(released + 1000) + " screenshot rows\n" +
            std::to_string(released + 2850) + " screenshot card\n" + Tap(released + 2900, kContinueX, kButtonY));
  const RunResult result = run.Play(240);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::filesystem::path shots = std::filesystem::path(run.Screenshot()).parent_path();
  const std::shared_ptr<hostkit::Image> before = DrawnFrame((shots / "before.png").string());
  const std::shared_ptr<hostkit::Image> rows = DrawnFrame((shots / "rows.png").string());
  const std::shared_ptr<hostkit::Image> card = DrawnFrame((shots / "card.png").string());
  ASSERT_TRUE(before && rows && card);
  for (const char* shot : {"rows", "card"}) {
    KeepFrame((shots / (std::string(shot) + ".png")).string(), std::filesystem::current_path() / "game_screen_shots",
              std::string("score_card_pace_") + shot);
  }

  // The total's figure, right-aligned in its row: not yet drawn while the
  // judges wait, drawn a second after "Go on".
  auto total = [&](const hostkit::Image& frame) { return Count(frame, 590, 372, 752, 410, White); };
  EXPECT_EQ(total(*before), 0);
  EXPECT_GT(total(*rows), 40) << "the rows are not drawn a second after Go on";

  // The gauge filled in its trough beside the goal label, the star at the
  // trough's end, Continue drawn.
  const int gauge = Count(*card, 390, 458, 640, 474, [](int, int g, int b) { return g > 150 && g > b + 40; });
  EXPECT_GT(gauge, 2500) << "the gauge is not drawn full";
  const int star = Count(*card, 660, 442, 708, 490, [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; });
  EXPECT_GT(star, 150) << "the star is not drawn";
  EXPECT_GT(Count(*card, 730, 640, 910, 690, [](int r, int g, int b) { return r == 0x6F && g == 0xBF && b == 0x73; }), 1000)
      << "Continue is not drawn";
  // Continue answers the tap three seconds after "Go on".
  EXPECT_NE(Line(result, "card: "), "") << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "gaugeFrame=64 ")) << result.output;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
