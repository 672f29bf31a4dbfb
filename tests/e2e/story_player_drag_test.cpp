// An actor held under the finger as its scene comes on the set: the test
// player (story_player.h) plays the first level (its lesson skipped),
// prepares the next scene's cast before it films the first and, once,
// while the set is cleared after that take, takes an actor who waits for its
// scene by its hourglass and holds it, moving slowly onto a free waiting
// chair, until a moment after the next scene has come on; lifted there, the
// actor sits on that chair or stands at its mark on the set a few seconds
// later, never stranded between, and the player's run stops there.
#include <gtest/gtest.h>

#include <string>

#include "e2e/story_player.h"

namespace {

TEST(StoryPlayerDrag, AnActorHeldAsItsSceneComesOnSitsWhereDroppedOrGoesToTheSet) {
  e2e::StoryPlayer player(e2e::ProfileAtLevel(1, 1) + "STORY_PLAYER_HOLD_AT_SCENE_START = true\n", "1 1");
  const bool played = player.Play(10 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/drag_at_scene_start");
  EXPECT_TRUE(played) << player.why << "\n" << e2e::StoryNotes(player) << player.Tail();
  EXPECT_EQ(player.Ended(), "held actor looked at") << e2e::StoryNotes(player);
  ASSERT_TRUE(e2e::StoryHasNote(player, "scene ")) << "no scene came on with the actor held\n" << e2e::StoryNotes(player);
  const bool settled = e2e::StoryHasNote(player, "the held actor ") &&
                       (e2e::StoryNotes(player).find(" on the set\n") != std::string::npos ||
                        e2e::StoryNotes(player).find(" seated on the chair\n") != std::string::npos);
  EXPECT_TRUE(settled) << e2e::StoryNotes(player);
}

}  // namespace
