// The bundle's level cheat ("levelcheat" in settings.xml) ends a running
// story level at a tap, won at its expert goal, by the level's own end: the
// level is over at once and left for its card, as at the end of its last
// scene. A quick second tap ends nothing more (one card, one level), the
// game going to the background and back over the card opens no pause
// dialog, and the card's Continue leads on to the map as after any level;
// the next level, reached from the map, runs until its own tap and ends
// the same way.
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
constexpr int kCheatMapPlayX = 400, kCheatMapPlayY = 282, kCheatContinueX = 410, kCheatContinueY = 335;
// The middle of the floor, away from every button, in screen points.
constexpr int kFloorX = 240, kFloorY = 200;

std::string CheatEvent(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }

// Every modal the scripts open, with the end state the game holds then.
const char kModalsTraced[] = R"(
local doModal = DoModal
function DoModal(name)
  SWT_TRACE('modal ' .. tostring(name) .. ' end state ' .. tostring(GetState('EndState')))
  return doModal(name)
end
local swapToModal = SwapToModal
function SwapToModal(name)
  SWT_TRACE('swap ' .. tostring(name))
  return swapToModal(name)
end
)";

int TracesStartingWith(const std::vector<Trace>& traces, const std::string& prefix) {
  int n = 0;
  for (const Trace& trace : traces) n += trace.text.compare(0, prefix.size(), prefix) == 0;
  return n;
}

TEST(LevelCheatEnd, ATapEndsTheLevelByItsOwnEndOnceAndTheCardIsNotPaused) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  WithTheLevelCheat(run);
  // A player past the first level, with its trophy (whose popup would
  // stand over the map): the map's Play takes her to level 2's store, then
  // to the level.
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)") + kModalsTraced);
  // Two taps 150 ms apart on the running floor; the game away and back
  // over the card; the card's Continue once it has counted.
  // The same again on the next level: the map's Play, its store, its goal
  // summary, a double tap on its running floor, the game away and back.
  auto level = [](int at, const std::string& name) {
    return Tap(at, kCheatMapPlayX, kCheatMapPlayY) + Tap(at + 2000, kStoreDoneX, kStoreDoneY) +
           Tap(at + 3300, kGoalSummaryOkX, kGoalSummaryOkY) + CheatEvent(at + 4100, "screenshot running" + name) +
           Tap(at + 4300, kFloorX, kFloorY) + Tap(at + 4450, kFloorX, kFloorY) +
           CheatEvent(at + 4800, "screenshot tapped" + name) + CheatEvent(at + 5300, "resign-active") +
           CheatEvent(at + 5500, "become-active") + CheatEvent(at + 5900, "screenshot card_back" + name);
  };
  const std::string input = Tap(1500, kPlayX, kPlayY) + level(3200, "") +
                            Tap(14000, kCheatContinueX, kCheatContinueY) + CheatEvent(15500, "screenshot map") +
                            level(17500, "2");
  run.Input(input);
  const RunResult result = run.StartGame(24000 / 50);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  // Each level ran until the first tap, which ended it won at its expert
  // goal: one card each, each level made once and left, no pause.
  EXPECT_LT(TimeOf(traces, "popped goal_summary"), 7300) << result.output;
  EXPECT_EQ(TracesStartingWith(traces, "game "), 2) << result.output;
  EXPECT_EQ(TracesStartingWith(traces, "modal scripts/score_card.lua"), 2) << result.output;
  for (int played = 0; played < 2; ++played) {
    const int tap = played == 0 ? 7500 : 21800;
    const int card = TimeOf(traces, "modal scripts/score_card.lua end state 0", played);
    EXPECT_GE(card, tap) << "level " << played << " " << result.output;
    EXPECT_LT(card, tap + 150) << "the card comes with the first tap, level " << played << " " << result.output;
  }
  EXPECT_GT(TimeOf(traces, "popped goal_summary", 1), 20500) << result.output;
  EXPECT_EQ(TracesStartingWith(traces, "pause"), 0) << result.output;
  // The card's Continue leads to the map, as after any level.
  EXPECT_GT(TimeOf(traces, "swap scripts/metamap.lua", 1), 14000) << result.output;
  // What the player saw: the floor running, then the card, never the pause
  // dialog, and the map.
  for (const char* frame : {"running", "tapped", "card_back", "map", "running2", "tapped2", "card_back2"}) {
    EXPECT_NE(run.Pixel(310, 300, frame), kPausePanel) << frame;
    KeepScreenshot(run, std::string("level_cheat_end_") + frame, frame);
  }
  // The studio's bare floor fills much of the running level's frame and
  // none of the card's.
  constexpr unsigned kBareFloor = 0x7A6E60;
  auto floorShown = [&](const char* frame) {
    const std::shared_ptr<hostkit::Image> image = DrawnFrame(run.Frame(frame));
    return image ? PixelsOf(*image, kBareFloor, kWholeFrame, 4) : -1;
  };
  for (const char* frame : {"running", "running2"}) EXPECT_GT(floorShown(frame), 100000) << frame;
  for (const char* frame : {"tapped", "card_back", "map", "tapped2", "card_back2"}) EXPECT_EQ(floorShown(frame), 0) << frame;
}

}  // namespace
