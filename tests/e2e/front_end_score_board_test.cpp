// The high scores' board as the player opens it from the main menu: it
// slides in from the right with the table on it, fading in, and comes to
// rest where its rows are read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/front_end_frames.h"

// A namespace of its own: the test programs compile in unity batches.
namespace score_board {

using namespace e2e;

// The screen behind the board and the board at rest (tools/sample_art.txt).
constexpr unsigned kScreen = 0x37474F, kBoard = 0x1E2A33;
constexpr int kRow = 400;
constexpr Rect kHeads{0, 110, 960, 154};

// Where the board begins on the row: the first pixel that is not the
// screen behind it.
int BoardLeft(const hostkit::Image& frame) {
  int x = 0;
  while (x < frame.Width() && PixelOf(frame, x, kRow) == kScreen) ++x;
  return x;
}

bool HeadInk(unsigned c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 170 && (c & 0xFF) < 160; }

TEST(FrontEnd, TheHighScoresBoardSlidesInAndComesToRest) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kThreePlayers);
  TapAt(run, 1500, kHighScores);
  Shoot(run, 1700, "score_board_1_sliding_in");
  Shoot(run, 1900, "score_board_2_further_in");
  Shoot(run, 2800, "score_board_3_at_rest");
  const RunResult result = run.Play(180);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  std::shared_ptr<hostkit::Image> first = ReadShot(run, "score_board_1_sliding_in");
  std::shared_ptr<hostkit::Image> second = ReadShot(run, "score_board_2_further_in");
  std::shared_ptr<hostkit::Image> rest = ReadShot(run, "score_board_3_at_rest");
  ASSERT_TRUE(first && second && rest);
  const int left1 = BoardLeft(*first), left2 = BoardLeft(*second), left3 = BoardLeft(*rest);
  EXPECT_GT(left1, 400) << "the board comes in from the right";
  EXPECT_LT(left1, 960) << "and is on the screen";
  EXPECT_GT(left2, 60);
  EXPECT_LT(left2, left1 - 100) << "it moves on to the left";
  EXPECT_EQ(left3, 30) << "at rest where the screen places it";
  // Faded in: the board's own colour only once it rests.
  EXPECT_NE(PixelOf(*first, left1 + 100, kRow), kBoard);
  EXPECT_EQ(PixelOf(*rest, 500, kRow), kBoard);
  // The table rides on the board: its first heading stands as far in from
  // the board's edge all the way.
  const Rect head1 = InkBox(*first, kHeads, HeadInk), head3 = InkBox(*rest, kHeads, HeadInk);
  EXPECT_NEAR(head1.left - left1, head3.left - left3, 1);
  // The heading's window begins 60 pixels in; its first letter a little after.
  EXPECT_GE(head3.left, 60);
  EXPECT_LT(head3.left, 70);
}

}  // namespace score_board
