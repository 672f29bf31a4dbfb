// The game going to the background and back where no level is being
// played opens no pause dialog, on the real game: during a won level's end
// (where the pause button opens nothing either), on its score card, which
// goes on counting where it stood and ends with its judges' verdicts and
// its Continue, then on the map and in the next level's store. (Over a level being played it
// opens each time: game_screen_pause_test.cpp.) The frames stay in the
// build's "game_screen_shots".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The map's Play and the score card's Continue, in screen points.
constexpr int kMapPlayX = 400, kMapPlayY = 282, kCardContinueX = 410, kCardContinueY = 335;
// The judges' cards held up (tools/anim/art_judges.cpp) along their row,
// and the card's Continue (tools/placeholder_art.txt), in pixels.
constexpr unsigned kGoodCard = 0x2FA84A, kBadCard = 0xD03030, kContinueButton = 0x6FBF73;
constexpr FrameBox kJudgesCards = {140, 490, 840, 540}, kContinueBox = {720, 630, 920, 700};

std::string At(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
std::string Away(int ms, const std::string& frame) {
  return At(ms, "resign-active") + At(ms + 200, "become-active") + At(ms + 400, "screenshot " + frame);
}

TEST(LevelOverPause, TheBackgroundOpensNoPauseOverALevelsEndItsCardTheMapOrTheStore) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  // A player past the first level; level 1 has nothing to film and a goal
  // of nothing: it ends won as it opens, and its end runs 5 s once its
  // goal summary has closed, before its card. The card's Continue leads to
  // the map, whose Play takes the player on to level 2's store: both come
  // after a level, as the pause's state does. The player has the first
  // level's trophy already, whose popup would stand over the map.
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)"));
  LevelWonAtOnce(run, 1, 2);
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3200, kMapPlayX, kMapPlayY) + Tap(5200, kStoreDoneX, kStoreDoneY) +
            Tap(6500, kGoalSummaryOkX, kGoalSummaryOkY) + Away(7000, "ending") +
            Tap(7600, kPauseButtonX, kPauseButtonY) + At(8000, "screenshot ending_button") + Away(12000, "card_back") +
            At(15000, "screenshot card") + Tap(15200, kCardContinueX, kCardContinueY) + Away(16500, "map") +
            Tap(18500, kMapPlayX, kMapPlayY) + Away(19500, "store"));
  const RunResult result = run.StartGame(20000 / 50 + 40);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  // The screens were up when the game went away: the level until its card
  // was continued, the map until Play, then the store.
  EXPECT_LT(TimeOf(traces, "popped goal_summary"), 7000) << result.output;
  EXPECT_EQ(TimeOf(traces, "game 2"), -1) << result.output;
  EXPECT_GT(TimeOf(traces, "store", 1), 18500) << result.output;
  EXPECT_LT(TimeOf(traces, "store", 1), 19500) << result.output;
  EXPECT_EQ(TimeOf(traces, "pause"), -1) << result.output;
  for (const char* frame : {"ending", "ending_button", "card_back", "card", "map", "store"}) {
    EXPECT_NE(run.Pixel(310, 300, frame), kPausePanel) << frame;
    KeepScreenshot(run, std::string("level_over_pause_") + frame, frame);
  }
  // Back on the card while it counted: it goes on and ends with the five
  // judges' cards up and its Continue, which it did not have yet.
  const std::shared_ptr<hostkit::Image> back = DrawnFrame(run.Frame("card_back"));
  const std::shared_ptr<hostkit::Image> card = DrawnFrame(run.Frame("card"));
  ASSERT_TRUE(back && card);
  EXPECT_EQ(PixelsOf(*back, kContinueButton, kContinueBox, 8), 0);
  EXPECT_GT(PixelsOf(*card, kContinueButton, kContinueBox, 8), 5000);
  EXPECT_GT(PixelsOf(*card, kGoodCard, kJudgesCards, 8) + PixelsOf(*card, kBadCard, kJudgesCards, 8), 5 * 150);
}

}  // namespace
