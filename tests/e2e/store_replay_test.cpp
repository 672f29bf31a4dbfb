// A level played again from the map after later ones were won: its store
// opens on the studio the player owns, with the money left, and what it
// buys (or not) shows on the later levels' stores with its cost taken off.
// Money and upgrades agree on every store after the replay: nothing paid
// for is missing from the floor, nothing on the floor was given back. The
// game's real stores, on the player's side: the money each store opens
// with and the upgrades its floor shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// A player past the first level, which earned 2,000.
const char kReplayPlayer[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 2000)\n"
    "end\n";

// The sample studio's first actor chair (300 game units across, 530 down;
// 1.2 pixels a unit): the box it is drawn in, in pixels, and where a player
// taps its tag, in screen points.
const FrameBox kFirstChair = {360 - 38, 600, 360 + 38, 672};
constexpr int kFirstChairTagX = (360 + 38 + 30) / 2, kFirstChairTagY = 278;
// The won card's Continue, in screen points.
constexpr int kWonCardContinueX = 410, kWonCardContinueY = 335;
// The last level's banners' Continue; the middle of the floor, away from
// every button.
constexpr int kStudioBannersContinueX = 240, kStudioBannersContinueY = 335;
constexpr int kStoreFloorMiddleX = 240, kStoreFloorMiddleY = 200;

std::string StoreAt(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
// Frames of `stepMs` from `from` to `to`, where nothing is read nor done.
std::string StoreIdle(int from, int to, int stepMs) {
  return StoreAt(from, "frame-step " + std::to_string(stepMs)) + StoreAt(to, "frame-step 50");
}

// The input of one visit to a level from the map: its store seen at `ms`
// (kept as frame `name`), the tag given bought (none when empty), Done, the
// goal summary's OK; the level won at once, its card's Continue. Returns
// the moment the next store is seen.
int ReplayVisit(std::string& input, int ms, const std::string& name, const std::string& buy) {
  input += StoreAt(ms, "screenshot " + name);
  int done = ms + 100;
  if (!buy.empty()) {
    input += buy == "maker" ? Tap(ms + 100, kMakerTagX, kMakerTagY) : Tap(ms + 100, kFirstChairTagX, kFirstChairTagY);
    input += StoreIdle(ms + 200, ms + 650, 150) + Tap(ms + 700, kYesX, kYesY) + StoreIdle(ms + 800, ms + 1250, 150);
    done = ms + 1300;
  }
  input += Tap(done, kStoreDoneX, kStoreDoneY) + Tap(done + 1300, kGoalSummaryOkX, kGoalSummaryOkY);
  const int cardContinue = done + 21300;
  input += StoreIdle(done + 1400, cardContinue - 100, 500) + Tap(cardContinue, kWonCardContinueX, kWonCardContinueY);
  input += StoreIdle(cardContinue + 100, cardContinue + 1900, 250);
  return cardContinue + 2000;
}

class ReplayRun : public GameRun {
 public:
  // The stand-in map starts level 2, level 3, level 2 again, level 4.
  ReplayRun() {
    const std::string player = kReplayPlayer, levels = "{0, 1}, {0, 2}, {0, 1}, {0, 3}";
    DrawFrames();
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    AfterMain(std::string(kTimedTraces) + player);
    MapRuns(*this, "gMaps = (gMaps or 0) + 1\nlocal go = ({" + levels + "})[gMaps]\ngfn_createLevel(go[1], go[2])");
    Append(*this, "store.lua", kStoreReport);
    // Levels 2 and 3 have nothing to film and goals of nothing: each is
    // won as it opens.
    LevelWonAtOnce(*this, 1, 2);
    LevelWonAtOnce(*this, 1, 3);
    // Level 2 is won at its goal, short of its expert goal: a plain win
    // keeps what its store bought as an expert one does.
    ReplaceInAsset("config.xml", "<levelgoal location=\"1\" level=\"2\" goal=\"0\" expert=\"0\"/>",
                   "<levelgoal location=\"1\" level=\"2\" goal=\"0\" expert=\"99999\"/>");
  }

  // What a kept store frame shows: the money the store opened with (its
  // report), whether the food maker and the first chair are of the better
  // grade.
  std::string Store(const RunResult& result, size_t visit, const std::string& frame) const {
    const std::vector<std::string> stores = result.Lines("store: money=");
    std::string shown = visit < stores.size() ? stores[visit].substr(13, stores[visit].find(' ', 13) - 13) : "none";
    const std::shared_ptr<hostkit::Image> image = DrawnFrame(Frame(frame));
    if (!image) return shown + " no frame";
    KeepFrame(Frame(frame), std::filesystem::current_path() / "game_screen_shots", "store_replay_" + frame);
    shown += PixelsOf(*image, kFoodMaker2, kFloorArea, 8) > 500 ? " maker 2" : " maker 1";
    shown += PixelsOf(*image, kUpgradeStar, kFirstChair, 8) > 30 ? " chair 2" : " chair 1";
    return shown;
  }
};

TEST(StoreReplay, ALevelPlayedAgainSellsFromTheStudioOwnedAndTheLaterStoresShowWhatWasPaidFor) {
  struct Case {
    const char* name;
    // What the replay's store buys.
    const char* replayBuys;
    // The replay's store, and level 4's after it.
    const char* replayStore;
    const char* nextStore;
  };
  // Level 2's store buys the first chair (500) of the 2,000; level 3's
  // buys nothing.
  const Case cases[] = {
      {"bought nothing", "", "1500 maker 1 chair 2", "1500 maker 1 chair 2"},
      {"bought the food maker", "maker", "1500 maker 1 chair 2", "900 maker 2 chair 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayRun run;
    std::string input = StoreIdle(200, 1450, 250) + Tap(1500, kPlayX, kPlayY) + StoreIdle(1600, 2850, 250);
    int ms = ReplayVisit(input, 2900, "level2", "chair");
    ms = ReplayVisit(input, ms, "level3", "");
    ms = ReplayVisit(input, ms, "level2_again", c.replayBuys);
    input += StoreAt(ms, "screenshot level4") + StoreAt(ms + 600, "terminate");
    run.Input(input);
    const RunResult result = run.StartGame(ms / 50 + 40);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    EXPECT_EQ(run.Store(result, 0, "level2"), "2000 maker 1 chair 1");
    EXPECT_EQ(run.Store(result, 1, "level3"), "1500 maker 1 chair 2");
    EXPECT_EQ(run.Store(result, 2, "level2_again"), c.replayStore);
    EXPECT_EQ(run.Store(result, 3, "level4"), c.nextStore);
  }
}

// A studio's last level won with something bought before it, then the
// next studio's first level, which has no store (nothing earned there
// yet), won: that level spent nothing, and the next store opens with all
// that level earned. (Won by the level cheat's tap, at its expert goal of
// 980.)
TEST(StoreReplay, AStudiosFirstLevelWithoutAStoreSpendsNothingAndTheNextStoreHasAllItEarned) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  WithTheLevelCheat(run);
  // A player at the first studio's last level, every role cast, with 2,000
  // earned there.
  run.AfterMain(std::string(kTimedTraces) +
                "if gsw_getNumUsers() == 0 then\n"
                "  gsw_createNewUser('Ann')\n"
                "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
                "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 2000)\n"
                "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n"
                "end\n");
  MapRuns(run, "gMaps = (gMaps or 0) + 1\nlocal go = ({{0, 9}, {1, 0}, {1, 1}})[gMaps]\ngfn_createLevel(go[1], go[2])");
  Append(run, "store.lua", kStoreReport);
  LevelWonAtOnce(run, 1, 10);
  // The last level's store buys the food maker (600); the level is won.
  // Its banners, Continue; the next studio's first comic, Skip; its first
  // level's goal summary, OK; the tap that wins it; its card, Continue.
  // The map then opens the next level's store.
  std::string input = StoreIdle(200, 1450, 250) + Tap(1500, kPlayX, kPlayY) + StoreIdle(1600, 2850, 250);
  const int banners = ReplayVisit(input, 2900, "last_level", "maker");
  input += Tap(banners + 2000, kStudioBannersContinueX, kStudioBannersContinueY) +
           Tap(banners + 6000, kComicSkipX, kComicButtonY) + Tap(banners + 7500, kGoalSummaryOkX, kGoalSummaryOkY) +
           Tap(banners + 8300, kStoreFloorMiddleX, kStoreFloorMiddleY) +
           StoreIdle(banners + 8400, banners + 14900, 500) +
           Tap(banners + 15000, kWonCardContinueX, kWonCardContinueY) +
           StoreIdle(banners + 15100, banners + 16350, 250) + StoreAt(banners + 16500, "screenshot next_studio") +
           StoreAt(banners + 16600, "terminate");
  run.Input(input);
  const RunResult result = run.StartGame((banners + 16600) / 50 + 40);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(LineOf(result, "bought: "), "bought: order=1 item=Sandwich bar left=1400") << result.output;
  EXPECT_TRUE(result.Has("trace: game 10 @")) << "the next studio's first level " << result.output;
  // Two stores: none before the next studio's first level; the second
  // with the 980 that level earned.
  const std::vector<std::string> stores = result.Lines("store: money=");
  ASSERT_EQ(stores.size(), 2u) << result.output;
  EXPECT_EQ(stores[1].substr(0, 17), "store: money=980 ") << result.output;
  EXPECT_TRUE(std::filesystem::exists(run.Frame("next_studio")));
  KeepFrame(run.Frame("next_studio"), std::filesystem::current_path() / "game_screen_shots",
            "store_replay_next_studio");
}

}  // namespace
