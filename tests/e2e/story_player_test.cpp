// The test player (story_player.h) wins story levels by play, without the
// level cheat: the first studio's season finale from a profile at its
// level, and, on demand, any one level or the whole game from an empty
// folder. The other studios' season finales are story_player_finales_test.
//
// The whole game (50 levels and the end game; under four minutes of the
// optimised build, frames undrawn)
// runs only when asked for:
//   STORY_PLAYER_WHOLE_GAME=1 build/plain/tests/e2e_tests --gtest_filter='StoryPlayer.WholeGame'
// and prints each level's score against its goal and expert goal
// (STORY_PLAYER_TRACE=1 prints them as they come).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/story_player.h"

namespace {

// The first studio's last level: the climax scene cast, the level's three
// scenes and then the season finale filmed, the level won by play. Its
// frames (the finale's first moments, its chairs, the won card) stay in the
// build's screenshots/story_player/first_studio_finale.
TEST(StoryPlayer, FirstStudioSeasonFinaleWonByPlay) { e2e::ExpectSeasonFinaleWonByPlay(1, "first_studio_finale", 3); }

// One level from a profile at its map, on demand:
//   STORY_PLAYER_LEVEL="2 10" build/plain/tests/e2e_tests --gtest_filter='StoryPlayer.OneLevel'
TEST(StoryPlayer, OneLevel) {
  const char* which = std::getenv("STORY_PLAYER_LEVEL");
  int studio = 0, level = 0;
  if (!which || std::sscanf(which, "%d %d", &studio, &level) != 2) GTEST_SKIP() << "STORY_PLAYER_LEVEL=\"<studio> <level>\"";
  // STORY_PLAYER_NEW_CASTING=1: the studio's new roles wait for the casting.
  const char* casting = std::getenv("STORY_PLAYER_NEW_CASTING");
  const bool castAll = !casting || std::string(casting) != "1";
  e2e::StoryPlayer player(e2e::ProfileAtLevel(studio, level, castAll), std::string(which));
  const bool played = player.Play(30 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/level_" + std::to_string(studio) + "_" +
                    std::to_string(level));
  std::printf("%s", e2e::StoryTable(player).c_str());
  EXPECT_TRUE(played) << player.why << "\n" << e2e::StoryNotes(player) << player.Tail();
  // One card, or two when the first play was left to itself.
  ASSERT_FALSE(player.Levels().empty()) << e2e::StoryNotes(player);
  EXPECT_TRUE(player.Levels().back().won) << e2e::StoryNotes(player);
  e2e::ExpectNoActorTwiceOnTheFloor(player);
}

TEST(StoryPlayer, WholeGame) {
  const char* whole = std::getenv("STORY_PLAYER_WHOLE_GAME");
  if (!whole || std::string(whole) != "1") GTEST_SKIP() << "STORY_PLAYER_WHOLE_GAME=1 plays the whole game";
  e2e::StoryPlayer player;
  const bool played = player.Play(50 * 60 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/whole_game");
  std::printf("%s", e2e::StoryTable(player).c_str());
  EXPECT_TRUE(played) << player.why << "\n" << e2e::StoryNotes(player) << player.Tail();
  EXPECT_EQ(player.Ended(), "story") << e2e::StoryNotes(player);
  e2e::ExpectNoActorTwiceOnTheFloor(player);
  std::printf("%zu levels played, %d frames of their floors checked for an actor twice on it\n", player.Levels().size(),
              e2e::StoryFloorFramesChecked(player));
  for (const e2e::PlayedLevel& l : player.Levels()) {
    EXPECT_TRUE(l.won && l.score >= l.goal) << "level " << l.studio << "-" << l.level << ": " << l.score;
  }
}

}  // namespace
