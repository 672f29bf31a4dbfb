// The climax scene before the season's last level on the real game,
// headless: after the store, two actors of the cast are dragged onto the
// two character slots, a gift is chosen, the scene is filmed, the choice is
// stored in the profile as "role1;role2;gift;set;" and the season's last
// level starts.
#include <gtest/gtest.h>

#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points: the first two actors of the row, the two slots, the
// third gift of the row, the store's Done.
constexpr int kActor1X = 168, kActor2X = 216, kActorsY = 161;
constexpr int kSlot1X = 190, kSlot2X = 305, kSlotY = 95;
constexpr int kRingX = 288, kGiftsY = 171;
constexpr int kDoneX = 438, kDoneY = 301;

TEST(ClimaxFlow, TwoActorsAndAGiftAreFilmedSavedAndTheSeasonsLastLevelStarts) {
  GameRun run;
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(run, "gfn_createLevel(0, 9)");
  Append(run, "game.lua", "print('climax: ' .. gsw_getCurrentUserString('SETTING_CLIMAX_SCENE_0_9', ''))");
  // Dropped on slot 2 first, the first actor goes home: slot 1 is filled
  // first.
  const int t = 4000;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kDoneX, kDoneY) +
            Drag(t, kActor1X, kActorsY, kSlot2X, kSlotY) + Drag(t + 600, kActor1X, kActorsY, kSlot1X, kSlotY) +
            Drag(t + 1200, kActor2X, kActorsY, kSlot2X, kSlotY) + Tap(t + 2000, kRingX, kGiftsY));
  const RunResult result = run.StartGame(FramesUntil(t + 6500));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  const int closed = TimeOf(traces, "popped ClimaxScene");
  ASSERT_GE(closed, 0) << result.output;
  // Filmed for three seconds after the gift, then the fade.
  EXPECT_GE(closed, t + 2000 + 3000) << result.output;
  EXPECT_GE(TimeOf(traces, "game 9"), closed) << result.output;
  // The lovers' roles 0 and 1, the ring (gift 2), the location's one set.
  EXPECT_EQ(LineOf(result, "climax: "), "climax: 0;1;2;0;") << result.output;
  KeepScreenshot(run, "climax_season_end_level");
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
