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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/frame_search.h"
#include "e2e/judge_sight.h"
#include "e2e/story_player.h"
#include "support/seven_segments.h"

namespace {

// Game units to the frame's pixels (800 by 600 units on 960 by 720).
constexpr float kUnit = 1.2f;

// A station's counter as drawn in a frame: its times sign and numeral,
// two glyphs of 14 by 18 pixels hung from their foot's middle, the sign's
// 7 units left of the station's middle and 24 units below it (a chair) or
// 50 above it (a wardrobe), the numeral 12 units right of the sign. Whether
// the sign shows there with numeral n beside it: every stroke lit there
// one of n's ("unreadable" when the sign or every stroke is covered).
std::string CounterShows(const e2e::FramePixels& frame, const std::string& kind, int pointX, int pointY, int n) {
  const float x = float(pointX * 2) - 7 * kUnit, y = float(pointY * 2) + (kind == "wardrobe" ? -50 : 24) * kUnit;
  const zvtest::GlyphLit lit = [&](float px, float py) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const unsigned c = frame.At(int(px) + dx, int(py) + dy);
        if (((c >> 16) & 255) >= 235 && ((c >> 8) & 255) >= 235 && (c & 255) >= 235) return true;
      }
    }
    return false;
  };
  if (!zvtest::SevenSegmentsTimesSign(lit, x - 7, y - 17, 14, 18)) return "unreadable";
  const std::string strokes = zvtest::SevenSegmentsLit(lit, x + 12 * kUnit - 7, y - 17, 14, 18);
  if (strokes.empty()) return "unreadable";
  return zvtest::SevenSegmentsFit(strokes, n) ? "fits" : "strokes " + strokes;
}

// The colour combos the floor showed against the score card of the level
// ("<studio>_<level>"): each combo that rose over a station shows on that
// station's counter as its own numeral beside the times sign; the card's
// colour-matching count is the longest combo shown, and the judge who asks
// for a colour combo of at least 2 votes as that longest combo says.
void ExpectTheCardCountsTheCombosTheFloorShowed(const e2e::StoryPlayer& player, const std::string& level) {
  int longest = 0, read = 0, judge = -1;
  std::string run;
  for (const std::string& note : player.Notes()) {
    int n = 0, x = 0, y = 0, seat = -1;
    char kind[16] = {}, shot[64] = {};
    if (std::sscanf(note.c_str(), "combo %d %15s %d %d %63s", &n, kind, &x, &y, shot) == 5) {
      longest = std::max(longest, n);
      const e2e::FramePixels frame(player.FramePath(shot));
      if (!frame.ok()) continue;
      const std::string shows = CounterShows(frame, kind, x, y, n);
      if (shows == "unreadable") continue;
      ++read;
      EXPECT_EQ(shows, "fits") << "the " << kind << "'s counter after a combo of " << n << " (" << shot << ")";
    } else if (std::sscanf(note.c_str(), "combo %d", &n) == 1) {
      longest = std::max(longest, n);
    } else if (note.rfind("card run " + level + " ", 0) == 0) {
      run = note.substr(std::string("card run " + level + " ").size());
    } else if (std::sscanf(note.c_str(), "card judge %d", &seat) == 1 &&
               note.find(" Make a colour combo of at least 2") != std::string::npos) {
      judge = seat;
    }
  }
  const std::string notes = e2e::StoryNotes(player);
  EXPECT_GE(longest, 1) << "no colour combo shown\n" << notes;
  EXPECT_GE(read, 1) << "no station's counter read after a combo\n" << notes;
  EXPECT_EQ(run, std::to_string(longest)) << "the card's colour-matching count\n" << notes;
  ASSERT_GE(judge, 0) << "no judge asks for a colour combo of at least 2\n" << notes;
  const e2e::FramePixels card(player.FramePath("card_" + level));
  ASSERT_TRUE(card.ok());
  EXPECT_EQ(e2e::JudgeVote(card, judge), longest >= 2 ? "yes" : "no") << "the longest combo shown: " << longest;
}

// The first studio's last level: the climax scene cast, the level's three
// scenes and then the season finale filmed, the level won by play. Its
// frames (the finale's first moments, its chairs, the won card) stay in the
// build's screenshots/story_player/first_studio_finale. The colour combos
// its floor showed, on the score texts and the stations' counters, are the
// ones its card counts and its judge of the longest combo votes on.
TEST(StoryPlayer, FirstStudioSeasonFinaleWonByPlay) {
  e2e::ExpectSeasonFinaleWonByPlay(1, "first_studio_finale", 3, [](const e2e::StoryPlayer& player) {
    ExpectTheCardCountsTheCombosTheFloorShowed(player, "1_10");
  });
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
