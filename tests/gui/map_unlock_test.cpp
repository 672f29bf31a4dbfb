// The map's notice of a won level: only a win of the furthest level reached
// has the next map open a new level.
#include <gtest/gtest.h>

#include "game/game_object_fixture.h"
#include "game/profile/cls_player.h"
#include "gui/wnd_meta_map.h"

namespace {

class MapUnlockTest : public zvtest::GameObjectFixture {};

TEST_F(MapUnlockTest, OnlyAWinOfTheFurthestLevelReachedUnlocksTheNextOne) {
  const struct {
    const char* what;
    int location, level;
    bool unlocks;
  } cases[] = {{"the furthest level", 1, 3, true},
               {"the same level of an earlier venue", 0, 3, false},
               {"an earlier level of the furthest venue", 1, 2, false},
               {"the same level of a later venue", 2, 3, false}};
  clsPlayer* player = g->getPlayer();
  player->setMaxLevel(1, 3);
  for (const auto& c : cases) {
    player->setUnlockNextLevel(false);
    wndMetaMap::onLevelCompleted(c.location, c.level);
    EXPECT_EQ(player->getUnlockNextLevel(), c.unlocks) << c.what;
  }
}

}  // namespace
