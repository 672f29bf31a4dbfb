// What a store buys is kept with the money that paid for it, all or none,
// however the game or the level ends, on the real game over several
// launches of one player's profile: the game ended during the level's end
// gives both back; ended on the level's won card it keeps both, which the
// next launch's store shows; a level left for the map through its pause
// gives both back, before that level again and before the next one alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/store_run.h"
#include "support/test_paths.h"

namespace {

using namespace e2e;

// A player (made once) past the first level, which earned 2,000.
const char kPlayer[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 2000)\n"
    "end\n";

// The sample studio's first two actor chairs (at 300 and 370 game units
// across, 530 down; 1.2 pixels a unit): the box each is drawn in, in
// pixels, and where a player taps its tag (30 pixels right of and above
// the tag's tie, 32 and -42 units from the chair), in screen points.
int ChairX(int chair) { return (300 + 70 * chair) * 6 / 5; }
FrameBox ChairBox(int chair) { return {ChairX(chair) - 38, 600, ChairX(chair) + 38, 672}; }
std::string TapChairTag(int ms, int chair) { return Tap(ms, (ChairX(chair) + 38 + 30) / 2, 278); }
std::string At(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
// A wait from `from` to `to` in which no frame is read nor anything happens
// but the game's own time passing (a screen opening, the level's end):
// played on frames of `stepMs` (dividing the stretch), which every frame
// drawn would otherwise cost; back on 50 ms frames at `to`.
std::string Wait(int from, int to, int stepMs) {
  return At(from, "frame-step " + std::to_string(stepMs)) + At(to, "frame-step 50");
}
// The menu opening before its Play at 1,500 ms, and the store opening
// after it, before its frame at 2,900.
std::string ToTheStore() { return Wait(200, 1450, 250) + Tap(1500, kPlayX, kPlayY) + Wait(1600, 2850, 250); }
// A purchase: its tag tapped at `ms`, its dialog's Yes 600 ms later, the
// run's next act 1,200 ms after the tag; the dialog opening and closing
// played on longer frames.
std::string Buy(int ms, const std::string& tag) {
  return tag + Wait(ms + 100, ms + 550, 150) + Tap(ms + 600, kYesX, kYesY) + Wait(ms + 700, ms + 1150, 150);
}
// The level's end from its goal summary closed on (6,700 ms) to `ms`.
std::string LevelsEndUntil(int ms, int stepMs) { return Wait(6800, ms, stepMs); }

// One launch on the player's folder: the level flows the stand-in map
// starts at each of its visits ("{location, level}, ..."), drawn on frames
// of 50 ms; the level after the first (location1_level2) has nothing to
// film and a goal of nothing when `wonAtOnce`, and ends won as it opens.
class Launch : public GameRun {
 public:
  Launch(const std::string& home, const std::string& levels, bool wonAtOnce) : GameRun(home) {
    DrawFrames();
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    AfterMain(std::string(kTimedTraces) + kPlayer);
    MapRuns(*this, "gMaps = (gMaps or 0) + 1\nlocal go = ({" + levels + "})[gMaps]\ngfn_createLevel(go[1], go[2])");
    Append(*this, "store.lua", kStoreReport);
    if (wonAtOnce) LevelWonAtOnce(*this, 1, 2);
  }

  RunResult Play(const std::string& input, int untilMs) {
    Input(input);
    const RunResult result = StartGame(untilMs / 50 + 40);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
    return result;
  }

  // What a kept frame of a store shows: the money it opened with (its
  // report), whether the food maker and the two chairs are of the better
  // grade.
  std::string Store(const RunResult& result, size_t visit, const std::string& frame) const {
    const std::vector<std::string> stores = result.Lines("store: money=");
    std::string shown = visit < stores.size() ? stores[visit].substr(13, stores[visit].find(' ', 13) - 13) : "none";
    const std::shared_ptr<hostkit::Image> image = DrawnFrame(Frame(frame));
    if (!image) return shown + " no frame";
    KeepFrame(Frame(frame), std::filesystem::current_path() / "game_screen_shots", "kept_purchases_" + frame);
    shown += PixelsOf(*image, kFoodMaker2, kFloorArea, 8) > 500 ? " maker 2" : " maker 1";
    for (int chair = 0; chair < 2; ++chair) {
      shown += PixelsOf(*image, kUpgradeStar, ChairBox(chair), 8) > 30 ? " chair 2" : " chair 1";
    }
    return shown;
  }
};

TEST(StorePurchasesKept, WhatAStoreBuysIsKeptWithItsMoneyAllOrNoneHoweverTheGameOrTheLevelEnds) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  // The store before level 1 sells the food maker (600) and the first
  // chair (500); Done; the level ends won as it opens, its goal summary
  // closed, and its end runs 5 s before its card.
  auto buyBoth = [](const std::string& frame) {
    return ToTheStore() + At(2900, "screenshot " + frame) + Buy(3000, Tap(3000, kMakerTagX, kMakerTagY)) +
           Buy(4200, TapChairTag(4200, 0)) + Tap(5400, kStoreDoneX, kStoreDoneY) +
           Tap(6700, kGoalSummaryOkX, kGoalSummaryOkY);
  };

  // Ended by the system during the level's end, before its card: nothing
  // of the store is kept, neither what it bought nor what that cost.
  {
    Launch launch(home, "{0, 1}", true);
    const RunResult result = launch.Play(buyBoth("store") + LevelsEndUntil(8000, 600) + At(8000, "terminate"), 8000);
    EXPECT_EQ(result.Lines("bought: ").size(), 2u) << result.output;
    EXPECT_EQ(launch.Store(result, 0, "store"), "2000 maker 1 chair 1 chair 1");
  }
  // The level again: its store as before, with all the money. The same
  // purchases, the level won, and the game ended by the system on the won
  // card while it counts (as a call coming in and the system ending the
  // game leave it).
  {
    Launch launch(home, "{0, 1}", true);
    const RunResult result = launch.Play(buyBoth("store_after_the_end") + LevelsEndUntil(12400, 700) + At(12500, "screenshot won_card") +
                                             At(12600, "resign-active") + At(12700, "terminate"),
                                         12700);
    EXPECT_EQ(launch.Store(result, 0, "store_after_the_end"), "2000 maker 1 chair 1 chair 1");
    EXPECT_EQ(LineOf(result, "bought: "), "bought: order=3 item=Sandwich bar left=1400") << result.output;
    // The card, not the level, was up when the game ended.
    EXPECT_EQ(launch.Pixel(480, 700, "won_card"), 0x1E2A38u);
  }
  // The next launch's store, before level 2, shows what was bought with
  // what it cost taken off: 2,000 and the 0 level 1 scored, less 1,100.
  // Then each level is left for the map through its pause: level 2 as it
  // came; level 1 again (played after level 2: its store sells from the
  // studio owned, with the money left), its store's second chair bought.
  // Level 2's store after that and level 1's again show neither the chair
  // nor its cost.
  Launch launch(home, "{0, 2}, {0, 1}, {0, 2}, {0, 1}", false);
  auto leaveForTheMap = [](int ms) {
    return Tap(ms, kGoalSummaryOkX, kGoalSummaryOkY) + Wait(ms + 100, ms + 350, 250) +
           Tap(ms + 400, kPauseButtonX, kPauseButtonY) + Wait(ms + 500, ms + 750, 250) + Tap(ms + 800, kPauseX, kMapY);
  };
  const RunResult result =
      launch.Play(ToTheStore() + At(2900, "screenshot next_store") + Tap(3000, kStoreDoneX, kStoreDoneY) +
                      leaveForTheMap(4300) + Wait(5200, 5700, 250) + Buy(5700, TapChairTag(5700, 1)) +
                      Tap(6900, kStoreDoneX, kStoreDoneY) + leaveForTheMap(8200) + Wait(9100, 9600, 250) +
                      At(9600, "screenshot next_store_again") + Tap(9800, kStoreDoneX, kStoreDoneY) +
                      leaveForTheMap(11100) + Wait(12000, 12500, 250) + At(12500, "screenshot store_again"),
                  12600);
  EXPECT_EQ(launch.Store(result, 0, "next_store"), "900 maker 2 chair 2 chair 1");
  EXPECT_EQ(LineOf(result, "bought: "), "bought: order=5 item=Deluxe actor chair left=400") << result.output;
  EXPECT_EQ(launch.Store(result, 2, "next_store_again"), "900 maker 2 chair 2 chair 1");
  // Level 1's store teaches again: its lesson's glow lies over the food
  // maker, whose colour is not read there.
  const std::string again = launch.Store(result, 3, "store_again");
  EXPECT_EQ(again.substr(0, 4), "900 ") << again;
  EXPECT_NE(again.find("chair 2 chair 1"), std::string::npos) << again;
}

}  // namespace
