// Aunt Dodir asks for the set's props from in front of the set, where the
// actors of a scene stand ready for the camera: a tap on her middle reaches
// her and hands the props over, however an actor stands behind her. The
// test player (story_player.h) taps her middle on the fifth studio's level
// 6, whose last-but-one scene puts an actor on the set's middle mark right
// behind her while she wants its book, and wins the level by play.
#include <gtest/gtest.h>

#include <string>

#include "e2e/story_player.h"

namespace {

TEST(StoryPlayerProps, AuntDodirTakesTheTapOnHerMiddleWithAnActorReadyBehindHer) {
  e2e::StoryPlayer player(e2e::ProfileAtLevel(5, 6) + "STORY_PLAYER_TAP_MIDDLE = true\n", "5 6");
  const bool played = player.Play(20 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/props_behind_dodir");
  EXPECT_TRUE(played) << player.why << "\n" << e2e::StoryNotes(player) << player.Tail();
  ASSERT_EQ(player.Levels().size(), 1u) << e2e::StoryNotes(player) << player.Tail();
  const e2e::PlayedLevel& level = player.Levels()[0];
  EXPECT_TRUE(level.won && level.score >= level.goal) << e2e::StoryTable(player) << e2e::StoryNotes(player);
}

}  // namespace
