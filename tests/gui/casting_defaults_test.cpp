// The default casting the level flow gives before a level, on the sample
// bundle's nine roles: each open role without an actor gets its default,
// a stored actor is never replaced, roles of later locations stay empty,
// and the flow is never told to open the screen.
#include <gtest/gtest.h>

#include "game/game_object_fixture.h"
#include "gui/wnd_casting.h"

namespace {

class CastingDefaultsTest : public zvtest::GameObjectFixture {
 protected:
  void SetUp() override {
    GameObjectFixture::SetUp();
    g->loadLocationSettings(0);
    player = g->getPlayer();
  }
  std::vector<int> Roles() {
    std::vector<int> roles;
    for (int r = 0; r < wndCasting::kRoles; ++r) roles.push_back(player->getActorFromRol(r));
    return roles;
  }
  clsPlayer* player = nullptr;
};

TEST_F(CastingDefaultsTest, OpenRolesGetTheirDefaultActorsAndStoredOnesStay) {
  player->setActorForRol(1, 6);
  EXPECT_FALSE(wndCasting::needShowCasting());
  // The first location opens the lovers, the competitor and the extra.
  EXPECT_EQ(Roles(), (std::vector<int>{0, 6, 5, -1, -1, -1, -1, -1, 8}));
  EXPECT_FALSE(wndCasting::needShowCasting());
  EXPECT_EQ(Roles(), (std::vector<int>{0, 6, 5, -1, -1, -1, -1, -1, 8})) << "a second call changes nothing";
  // The second location opens the rest.
  g->loadLocationSettings(1);
  EXPECT_FALSE(wndCasting::needShowCasting());
  EXPECT_EQ(Roles(), (std::vector<int>{0, 6, 5, 2, 3, 6, 1, 7, 8}));
}

}  // namespace
