// A live game (its input followed from a pipe, no frame limit) ends when the
// writer closes the input without a terminate, even with a level running,
// whose frames never let the game go idle: it ends as on a terminate, with
// status 0 and a line saying why, within seconds, not when a test's
// deadline kills it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/floor_sight.h"

namespace live_game_end {

using namespace e2e;

TEST(LiveGameEnd, ClosingTheInputEndsTheGameWithALevelRunning) {
  LiveGame game;
  BeginOnTheFloor(game);
  FloorSight player(game);
  [&] {
    player.Look(kFloorRuns + 1500, "level_running");
    EXPECT_TRUE(player.Find(kSightFloor, kFloorArea, 20000).Found()) << "the level's floor " << player.Where();
  }();
  const auto closed = std::chrono::steady_clock::now();
  const RunResult result = game.RunOut(0, 120);
  const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - closed);
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/live_game_end");
  EXPECT_EQ(result.status, 0) << "ended after " << took.count() << " s\n" << result.output;
  EXPECT_EQ(result.Lines("hostkit: the followed input ").size(), 1u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace live_game_end
