// The star of a level's later scene waits at the door with the other actors
// of later scenes and, like them, takes no drag until his turn: nothing
// marks him as the star there. His gold star shows once he has come in, as
// the star of a level's first scene shows it from his first steps in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The star mark's gold; the door, where the actors wait to come in, at the
// floor's bottom left; the floor below the top bar and the monitors.
constexpr unsigned kStarMarkGold = 0xFFC81E;
constexpr FrameBox kStarDoor = {0, 480, 90, 720}, kStarFloor = {0, 130, 960, 720};

// The first studio's level (numbered from 0) from a player at its map: its
// store and goal summary closed, its lesson skipped; the floor looked at
// 3 s and 6 s after the Skip.
void LookAtTheFloorOfLevel(int level, std::vector<std::shared_ptr<hostkit::Image>>& frames) {
  LiveGame game;
  game.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(game, "gfn_createLevel(0, " + std::to_string(level) + ")");
  game.Begin();
  game.Send(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Tap(5300, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(6000, kLevelSkipX, kLevelSkipY));
  for (int ms : {9000, 12000}) {
    frames.push_back(game.FrameAt(ms, "level_" + std::to_string(level + 1) + "_at_" + std::to_string(ms)));
    ASSERT_TRUE(frames.back());
  }
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/star_actor_door/level_" + std::to_string(level + 1));
  EXPECT_EQ(game.Finish().status, 0);
}

TEST(StarActorDoor, TheStarsMarkShowsOnceHeHasComeInNeverAtTheDoor) {
  // Level 6: the star plays in the second scene; he waits at the door.
  std::vector<std::shared_ptr<hostkit::Image>> waiting;
  LookAtTheFloorOfLevel(5, waiting);
  for (const auto& frame : waiting) {
    ASSERT_TRUE(frame);
    EXPECT_EQ(PixelsOf(*frame, kStarMarkGold, kStarDoor, 12), 0) << "a star at the door";
    EXPECT_EQ(PixelsOf(*frame, kStarMarkGold, kStarFloor, 12), 0) << "a star on the floor";
  }
  // Level 3: the star plays in the first scene; he comes in first and sits
  // under his star on the star chair.
  std::vector<std::shared_ptr<hostkit::Image>> seated;
  LookAtTheFloorOfLevel(2, seated);
  for (const auto& frame : seated) {
    ASSERT_TRUE(frame);
    EXPECT_GT(PixelsOf(*frame, kStarMarkGold, kStarFloor, 12), 40) << "no star over the star";
    EXPECT_EQ(PixelsOf(*frame, kStarMarkGold, kStarDoor, 12), 0) << "a star at the door";
  }
}

}  // namespace
