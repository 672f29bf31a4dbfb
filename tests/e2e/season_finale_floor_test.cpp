// The first studio's last level on the real game, headless, from a player
// at its map: after the store and the climax screen its season finale
// (here its only scene) comes on the set. The banner says what comes in
// words ("Season finale!", as it reads), slides over the top bar and goes
// back up; the clapperboard comes
// for its moment over the set and goes; the floor stands still until the
// goal summary has opened, touches on it doing nothing until then; and each
// actor of the finale sits on a chair of its own, the star on hers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points of the climax screen (as its own test has them): the first
// two actors of the row, the two slots, the ring among the gifts.
constexpr int kFinaleActor1X = 168, kFinaleActor2X = 216, kFinaleActorsY = 161;
constexpr int kFinaleSlot1X = 190, kFinaleSlot2X = 305, kFinaleSlotY = 95;
constexpr int kFinaleRingX = 288, kFinaleGiftsY = 171;

// A strip along the floor's left edge (in pixels) that prints the banner's
// words and where it stands, as the game draws them.
constexpr int kBannerProbeX = 8, kBannerProbeY = 350;
const char kBannerReport[] = R"(
MakeDialog {
  swtCustomButton { name = 'btnFinaleBannerProbe', x = 0, y = 300, w = 16, h = 100, command = function()
    local banner, words = game_probe.window('bmpGameSeasonFinale'), game_probe.window('txtGameSeasonFinale')
    print('banner: ' .. (words and words.text or 'missing') .. ' | ' ..
          (banner and (banner.top .. ',' .. banner.bottom) or 'missing'))
  end },
}
)";
// The banner's words and its top and bottom edges, as the strip printed
// them the n-th time.
std::string BannerRead(const RunResult& result, size_t n) {
  const std::vector<std::string> lines = result.Lines("banner: ");
  return n < lines.size() ? lines[n].substr(8) : "(not read)";
}

// The banner's pink, the white of its words and of the clapperboard's
// stripes, the board's black; the top bar's slates; the board over the set.
constexpr unsigned kFinaleBannerPink = 0xC83C64, kFinaleWhite = 0xFFFFFF, kFinaleBoardBlack = 0x202020;
constexpr FrameBox kFinaleTopBar = {240, 0, 720, 64}, kFinaleBoard = {400, 250, 560, 320};

TEST(SeasonFinaleFloor, TheBannerAndTheBoardComeAndGoAndEachActorSitsOnAChairOfItsOwn) {
  LiveGame game;
  PreloadGameProbe(game);
  ClimaxSceneFirst(game);
  game.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(game, "gfn_createLevel(0, 9)");
  Append(game, "game.lua", kBannerReport);
  game.Begin();
  const int t = 4000, ok = t + 7200;
  game.Send(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Drag(t, kFinaleActor1X, kFinaleActorsY, kFinaleSlot1X, kFinaleSlotY) +
            Drag(t + 600, kFinaleActor2X, kFinaleActorsY, kFinaleSlot2X, kFinaleSlotY) +
            Tap(t + 1400, kFinaleRingX, kFinaleGiftsY));
  ASSERT_TRUE(game.FrameAt(ok - 300, "finale_goal_summary"));
  game.Send(Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight sight(game);
  // Down over the slates, its words on it, the board over the set.
  sight.Look(1000, "finale_banner_and_board");
  const int wordsIn = PixelsOf(sight.Frame(), kFinaleWhite, {290, 0, 670, 60}, 40);
  EXPECT_GT(PixelsOf(sight.Frame(), kFinaleBannerPink, kFinaleTopBar, 12), 8000) << "no banner " << sight.Where();
  EXPECT_GT(wordsIn, 400) << "the banner says nothing " << sight.Where();
  EXPECT_GT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 5000) << "no board " << sight.Where();
  // Its words read once it is all the way down.
  game.TapAt(game.Now() + 1500, kBannerProbeX, kBannerProbeY);
  // The board has gone, the banner not yet; then the banner too, for good.
  sight.Look(3000, "finale_board_gone");
  EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 2000) << "the board stays " << sight.Where();
  for (const char* name : {"finale_banner_gone", "finale_banner_gone_still"}) {
    sight.Look(name[std::string(name).size() - 1] == 'l' ? 6000 : 5000, name);
    EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBannerPink, kFinaleTopBar, 12), 100) << "the banner stays " << sight.Where();
    EXPECT_LT(PixelsOf(sight.Frame(), kFinaleBoardBlack, kFinaleBoard, 40), 2000) << "the board is back " << sight.Where();
  }
  game.TapAt(game.Now() + 100, kBannerProbeX, kBannerProbeY);
  // The finale's three actors, each on a chair of its own: three wishes
  // apart along the chairs.
  const std::vector<FrameRegion> bubbles = sight.ChairBubbles();
  EXPECT_EQ(bubbles.size(), 3u) << sight.Where();
  for (size_t i = 1; i < bubbles.size(); ++i) {
    EXPECT_GE(bubbles[i].left - bubbles[i - 1].left, 50) << "two wishes over one chair " << sight.Where();
  }
  game.KeepFrames(std::filesystem::current_path() / "season_finale_floor");
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  // The banner's words as drawn, over the top bar (60 pixels high); then
  // the banner above the screen.
  EXPECT_EQ(BannerRead(result, 0), "Season finale! | 0,60") << result.output;
  EXPECT_EQ(BannerRead(result, 1), "Season finale! | -60,0") << result.output;
}


// Aunt Dodir's props alert, up as the level opens after the climax screen,
// tapped at a player's pace before the goal summary has opened: the floor
// stands still, nothing is booked and the heroine is sent nowhere; once the
// summary is closed the same tap takes the props (+25).
constexpr int kFinaleDodirX = 250, kFinaleDodirY = 132, kFinaleFloorProbeX = 4, kFinaleFloorProbeY = 175;
const char kFinaleFloorReport[] = R"(
local function Report(tag)
  local level = game_probe.level()
  if not level then print(tag .. ': none') return end
  print(tag .. ': score=' .. level.score .. ' events=' .. table.concat(level.events, ',') .. ' queue=' .. level.queue)
end
FinaleFloorReport = Report
MakeDialog {
  swtCustomButton { name = 'btnFinaleFloorProbe', x = 0, y = 300, w = 16, h = 100,
                    command = function() Report('floor') end },
}
)";

TEST(SeasonFinaleFloor, TouchesBeforeTheGoalSummaryHasOpenedDoNothing) {
  GameRun run;
  PreloadGameProbe(run);
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(run, "gfn_createLevel(0, 9)");
  Append(run, "game.lua", kFinaleFloorReport);
  Append(run, "goal_summary.lua", "SWT_TRACE('summary opened') FinaleFloorReport('summary')");
  // The climax screen closes and the level opens about 8.7 s in; its goal
  // summary a second of the level later.
  const int t = 4000, level = 8850, ok = t + 7200;
  std::string taps;
  for (int at = level; at < level + 900; at += 300) taps += Tap(at, kFinaleDodirX, kFinaleDodirY);
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Drag(t, kFinaleActor1X, kFinaleActorsY, kFinaleSlot1X, kFinaleSlotY) +
            Drag(t + 600, kFinaleActor2X, kFinaleActorsY, kFinaleSlot2X, kFinaleSlotY) +
            Tap(t + 1400, kFinaleRingX, kFinaleGiftsY) + taps + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(ok + 400, kFinaleDodirX, kFinaleDodirY) + Tap(ok + 1000, kFinaleFloorProbeX, kFinaleFloorProbeY));
  const RunResult result = PlayLoaded(run, FramesUntil(ok + 1400));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  // The taps came while the level stood under its coming summary.
  ASSERT_GE(TimeOf(traces, "popped ClimaxScene"), 0) << result.output;
  EXPECT_LT(TimeOf(traces, "popped ClimaxScene"), level) << result.output;
  EXPECT_GT(TimeOf(traces, "summary opened"), level + 650) << result.output;
  EXPECT_EQ(LineOf(result, "summary: "), "summary: score=0 events= queue=0") << result.output;
  EXPECT_EQ(LineOf(result, "floor: "), "floor: score=25 events=5 queue=0") << result.output;
}

}  // namespace
