// The test player (story_player.h) wins story levels by play, without the
// level cheat: the first studio's season finale from a profile at its
// level, and, on demand, the whole game from an empty folder.
//
// The whole game (about 50 levels; minutes of the optimised build) runs
// only when asked for:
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

std::string StoryTable(const e2e::StoryPlayer& player) {
  std::string table = "level  score   goal  expert  result  play\n";
  for (const e2e::PlayedLevel& l : player.Levels()) {
    char row[160];
    std::snprintf(row, sizeof row, "%d-%-2d  %6d %6d  %6d  %-6s  %3d s\n", l.studio, l.level, l.score, l.goal, l.expert,
                  l.won ? "won" : "lost", l.playMs / 1000);
    table += row;
  }
  return table;
}

std::string StoryNotes(const e2e::StoryPlayer& player) {
  std::string notes;
  for (const std::string& note : player.Notes()) notes += "  " + note + "\n";
  return notes;
}

bool StoryHasNote(const e2e::StoryPlayer& player, const std::string& start) {
  for (const std::string& note : player.Notes()) {
    if (note.compare(0, start.size(), start) == 0) return true;
  }
  return false;
}

// The first studio's last level, from a profile at its map: the climax
// scene cast (the two lovers, a gift), the level's three scenes and then
// the season finale filmed, the level won at its goal by play. Its frames
// (the finale's first moments, its chairs, the won card) stay in the
// build's screenshots/story_player/first_studio_finale.
TEST(StoryPlayer, FirstStudioSeasonFinaleWonByPlay) {
  e2e::StoryPlayer player(e2e::ProfileAtLevel(1, 10), "1 10");
  const bool played = player.Play(15 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/first_studio_finale");
  EXPECT_TRUE(played) << player.why << "\n" << StoryNotes(player) << player.Tail();
  ASSERT_EQ(player.Levels().size(), 1u) << StoryNotes(player) << player.Tail();
  const e2e::PlayedLevel& level = player.Levels()[0];
  EXPECT_TRUE(level.won) << StoryTable(player) << StoryNotes(player);
  EXPECT_GE(level.score, level.goal) << StoryTable(player);
  // The finale came on the set and its scene was played to the end: no
  // actor chair ever seated two actors.
  EXPECT_TRUE(StoryHasNote(player, "the season finale on the set")) << StoryNotes(player);
  EXPECT_FALSE(StoryHasNote(player, "two actors in one chair")) << StoryNotes(player);
  EXPECT_TRUE(std::filesystem::exists(player.FramePath("card_1_10"))) << StoryNotes(player);
}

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
  std::printf("%s", StoryTable(player).c_str());
  EXPECT_TRUE(played) << player.why << "\n" << StoryNotes(player) << player.Tail();
  ASSERT_EQ(player.Levels().size(), 1u) << StoryNotes(player);
  EXPECT_TRUE(player.Levels()[0].won) << StoryNotes(player);
}

TEST(StoryPlayer, WholeGame) {
  const char* whole = std::getenv("STORY_PLAYER_WHOLE_GAME");
  if (!whole || std::string(whole) != "1") GTEST_SKIP() << "STORY_PLAYER_WHOLE_GAME=1 plays the whole game";
  e2e::StoryPlayer player;
  const bool played = player.Play(50 * 60 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/whole_game");
  std::printf("%s", StoryTable(player).c_str());
  EXPECT_TRUE(played) << player.why << "\n" << StoryNotes(player) << player.Tail();
  EXPECT_EQ(player.Ended(), "story") << StoryNotes(player);
  for (const e2e::PlayedLevel& l : player.Levels()) {
    EXPECT_TRUE(l.won && l.score >= l.goal) << "level " << l.studio << "-" << l.level << ": " << l.score;
  }
}

}  // namespace
