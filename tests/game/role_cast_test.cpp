// The player's casting read as the casting screen and the floor both read
// it, on the sample bundle's nine roles and actors: what a stored actor
// number makes of a role at a reach, and whom a role left uncast is played
// by.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/game_object_fixture.h"
#include "game/profile/role_cast.h"

namespace {

class RoleCastTest : public zvtest::GameObjectFixture {};

struct Case {
  const char* what;
  int reach;
  std::vector<int> stored;  // roles 0 to 8
  std::vector<gmRoleCast::eWhy> why;
  std::vector<int> actor;
};

TEST_F(RoleCastTest, EachStoredNumberMakesItsRoleCastOrUncastAndEveryRoleHasAFaceOfItsOwn) {
  using W = gmRoleCast::eWhy;
  const W C = W::CAST, N = W::NEVER_CAST, R = W::NO_RECORD, M = W::NOT_MET, T = W::TWICE;
  const Case cases[] = {
      {"nobody cast: the defaults", 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {N, N, N, N, N, N, N, N, N},
       {0, 4, 5, 2, 3, 6, 1, 7, 8}},
      {"numbers of no actor", 0, {99, -5, INT_MAX, INT_MIN, -1, -1, -1, -1, 9}, {R, R, R, R, N, N, N, N, R},
       {0, 4, 5, 2, 3, 6, 1, 7, 8}},
      // Nessa is met in the second studio only.
      {"an actor not met yet", 0, {6, 4, 5, -1, -1, -1, -1, -1, 8}, {M, C, C, N, N, N, N, N, C},
       {0, 4, 5, 2, 3, 6, 1, 7, 8}},
      {"the same actor met", 1, {6, 4, 5, -1, -1, -1, -1, -1, 8}, {C, C, C, N, N, N, N, N, C},
       {6, 4, 5, 2, 3, 0, 1, 7, 8}},
      // The first of two roles keeps the actor; the second's default is free.
      {"one actor stored twice", 0, {3, 3, 5, -1, -1, -1, -1, -1, 8}, {C, T, C, N, N, N, N, N, C},
       {3, 4, 5, 2, 0, 6, 1, 7, 8}},
      // An open role decides before a closed one, whatever their order.
      {"a closed role stores an open one's actor", 0, {-1, 2, -1, 2, -1, -1, -1, -1, -1}, {N, C, N, T, N, N, N, N, N},
       {0, 2, 5, 4, 3, 6, 1, 7, 8}},
      // The first lover's default cast as the second: she gets the first
      // actor met whom no role has (the bully's default, Jorek, is his).
      {"the uncast role's default cast elsewhere", 0, {-1, 0, 4, -1, -1, -1, -1, -1, 8}, {N, C, C, N, N, N, N, N, C},
       {5, 0, 4, 2, 3, 6, 1, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < gmCast::kRoles; ++r) g->getPlayer()->setActorForRol(r, c.stored[size_t(r)]);
    const gmCast cast(g, g->getPlayer(), c.reach);
    std::vector<int> actors;
    std::vector<W> whys;
    for (int r = 0; r < gmCast::kRoles; ++r) {
      actors.push_back(cast.role(r).actor);
      whys.push_back(cast.role(r).why);
    }
    EXPECT_EQ(whys, c.why);
    EXPECT_EQ(actors, c.actor);
  }
  EXPECT_EQ(gmCast(g, g->getPlayer(), 0).role(9).actor, -1) << "no role 9";
}

TEST_F(RoleCastTest, ADamagedRoleSaysWhy) {
  for (int r = 0; r < gmCast::kRoles; ++r) g->getPlayer()->setActorForRol(r, -1);
  g->getPlayer()->setActorForRol(0, 1);
  g->getPlayer()->setActorForRol(1, 1);
  g->getPlayer()->setActorForRol(2, 42);
  g->getPlayer()->setActorForRol(8, 7);
  const gmCast cast(g, g->getPlayer(), 0);
  EXPECT_FALSE(cast.role(0).damaged());
  EXPECT_EQ(std::string(cast.role(1).reason().get_utf8()), "who already plays role 0");
  EXPECT_EQ(std::string(cast.role(2).reason().get_utf8()), "who has no actor record");
  EXPECT_EQ(std::string(cast.role(8).reason().get_utf8()), "who is not met yet");
  EXPECT_FALSE(cast.role(3).damaged()) << "never cast is no damage";
}

}  // namespace
