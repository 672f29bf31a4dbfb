// The game going to the background and back where no level is being
// played opens no pause dialog, on the real game: during a won level's end,
// on its score card, which goes on counting where it stood and ends with
// its judges' verdicts and its Continue, then on the map and in the next
// level's store. The pause button over the level's end opens the dialog
// without Restart and Map, which would skip the card. (Over a level being
// played the background opens it each time: game_screen_pause_test.cpp.)
// The frames stay in the build's "game_screen_shots".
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
// and the card's Continue (tools/sample_art.txt), in pixels.
constexpr unsigned kGoodCard = 0x2FA84A, kBadCard = 0xD03030, kContinueButton = 0x6FBF73;
constexpr FrameBox kJudgesCards = {140, 490, 840, 540}, kContinueBox = {720, 630, 920, 700};
// The pause dialog's buttons (tools/sample_art.txt "pause_button").
constexpr unsigned kPauseButton = 0xF2A541;

std::string At(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
std::string Away(int ms, const std::string& frame) {
  return At(ms, "resign-active") + At(ms + 200, "become-active") + At(ms + 400, "screenshot " + frame);
}

// A wait between two moments the run acts at, in which no frame is read nor
// anything happens but the game's own time passing: played on longer frames
// (each a multiple of 50 ms, so the frames after it keep to the 50 ms grid),
// which every frame drawn would otherwise cost.
struct LongFrames {
  int from, to, stepMs;
  std::string Input() const { return At(from, "frame-step " + std::to_string(stepMs)) + At(to, "frame-step 50"); }
  // The frames it spares against 50 ms ones.
  int Spared() const { return (to - from) / 50 - (to - from) / stepMs; }
};

TEST(LevelOverPause, TheBackgroundOpensNoPauseOverALevelsEndItsCardTheMapOrTheStore) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  // A player past the first level; level 1 has nothing to film and a goal
  // of nothing: it ends won as it opens, and its end runs 5 s of its time
  // once its goal summary has closed, before its card. The card's Continue
  // leads to the map, whose Play takes the player on to level 2's store:
  // both come after a level, as the pause's state does. The player has the
  // first level's trophy already, whose popup would stand over the map.
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)"));
  LevelWonAtOnce(run, 1, 2);
  // The pause button over the end: Restart and Map tapped do nothing;
  // Resume, and the end goes on.
  const std::string pauseOverTheEnd = Tap(7600, kPauseButtonX, kPauseButtonY) + At(8000, "screenshot end_paused") +
                                      Tap(8200, kPauseX, kRestartY) + Tap(8500, kPauseX, kMapY) +
                                      Tap(8800, kPauseX, kResumeY);
  // The menu and the map opening, the level's end going on after Resume,
  // the card counting after the game came back, the map waiting for its
  // Play: no frame of them is read.
  const LongFrames waits[] = {{200, 1450, 250},    {1600, 3100, 250},   {9000, 13500, 500},
                              {14600, 16800, 550}, {19000, 20250, 625}};
  std::string input = Tap(1500, kPlayX, kPlayY) + Tap(3200, kMapPlayX, kMapPlayY) +
                      Tap(5200, kStoreDoneX, kStoreDoneY) + Tap(6500, kGoalSummaryOkX, kGoalSummaryOkY) +
                      Away(7000, "ending") + pauseOverTheEnd + Away(14000, "card_back") + At(17000, "screenshot card") +
                      Tap(17200, kCardContinueX, kCardContinueY) + Away(18500, "map") +
                      Tap(20500, kMapPlayX, kMapPlayY) + Away(21500, "store");
  // The last frame read is at 21,900 ms: the run ends half a second after.
  int frames = 22400 / 50;
  for (const LongFrames& wait : waits) {
    input += wait.Input();
    frames -= wait.Spared();
  }
  run.Input(input);
  const RunResult result = run.StartGame(frames);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  // The screens were up when the game went away: the level until its card
  // was continued, the map until Play, then the store. The one pause is the
  // button's, closed by Resume; the level was neither made again nor left.
  EXPECT_LT(TimeOf(traces, "popped goal_summary"), 7000) << result.output;
  EXPECT_GE(TimeOf(traces, "pause"), 7600) << result.output;
  EXPECT_LT(TimeOf(traces, "pause"), 8000) << result.output;
  EXPECT_GE(TimeOf(traces, "popped pause"), 8800) << result.output;
  EXPECT_EQ(TimeOf(traces, "pause", 1), -1) << result.output;
  EXPECT_EQ(TimeOf(traces, "game 1", 1), -1) << result.output;
  EXPECT_EQ(TimeOf(traces, "game 2"), -1) << result.output;
  EXPECT_GT(TimeOf(traces, "store", 1), 20500) << result.output;
  EXPECT_LT(TimeOf(traces, "store", 1), 21500) << result.output;
  EXPECT_EQ(run.Pixel(310, 300, "end_paused"), kPausePanel);
  KeepScreenshot(run, "level_over_pause_end_paused", "end_paused");
  // Its Resume in the buttons' colour, Restart and Map faded out of it.
  if (const std::shared_ptr<hostkit::Image> paused = DrawnFrame(run.Frame("end_paused"))) {
    auto button = [&](int top) { return PixelsOf(*paused, kPauseButton, FrameBox{330, top, 630, top + 70}, 8); };
    EXPECT_GT(button(210), 10000) << "Resume";
    EXPECT_EQ(button(390), 0) << "Restart";
    EXPECT_EQ(button(480), 0) << "Map";
  }
  for (const char* frame : {"ending", "card_back", "card", "map", "store"}) {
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
