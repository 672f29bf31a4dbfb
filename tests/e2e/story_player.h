// A test player that plays the story's levels as a player does, without the
// level cheat: the real game with the game probe preloaded and the player's
// mind (story_player/player.lua) in its UI script, which looks at what the
// game shows and says what it does; this side turns what it says into
// touches on the game's input (taps and drags at a player's pace, where the
// things are drawn), moves the game's clock on a step at a time once the
// game has caught up, keeps the frames it asks for, and gathers each level's
// score card (score, goal, expert goal, won or lost).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/followed_input.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"
#include "support/file_bytes.h"

namespace e2e {

// One score card as the player read it.
struct PlayedLevel {
  int studio = 0, level = 0, score = 0, goal = 0, expert = 0, playMs = 0;
  bool won = false;
};

// A profile at the level map before a studio's level (both numbered from
// 1): the levels before it cleared, the roles cast (only the first
// studio's four, the lovers, the competitor and the extra, when not
// `castAll`: the studio's new roles then wait for the casting), the player
// named.
inline std::string ProfileAtLevel(int studio, int level, bool castAll = true) {
  std::ostringstream lua;
  lua << "if gsw_getNumUsers() == 0 then\n"
         "  gsw_createNewUser('Tessaly')\n"
         "  local cast = {0, 4, 5, 2, 3, 6, 1, 7, 8}\n"
      << "  for role = 0, 8 do\n"
      << "    if " << (castAll ? "true" : "role < 3 or role == 8") << " then\n"
      << "      gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, cast[role + 1])\n"
      << "    end\n"
      << "  end\n"
      << "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', " << studio - 1 << ")\n"
      << "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', " << level - 1 << ")\n"
      << "  for s = 0, " << studio - 1 << " do\n"
      << "    local last = s < " << studio - 1 << " and 9 or " << level - 2 << "\n"
      << "    for l = 0, last do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_' .. s .. '_' .. l, 3000) end\n"
      << "  end\n"
         "end\n";
  return lua.str();
}

class StoryPlayer : public GameRun {
 public:
  // The clock's step: the player looks at least this often.
  static constexpr int kStepMs = 100;

  // `before` is Lua run before the game's start (a profile); `stopAfter`
  // ends the run at the score card of that level ("<studio> <level>") or at
  // the level map ("map"); empty plays to the story's end.
  explicit StoryPlayer(const std::string& before = std::string(), const std::string& stopAfter = std::string())
      : mInput(*this) {
    PreloadGameProbe(*this);
    CastAfterComics();
    DrawFrames();
    env["HOSTKIT_FRAME_LIMIT"] = "0";
    if (const char* frame = std::getenv("STORY_PLAYER_FRAME_MS")) mFrameMs = std::max(1, std::atoi(frame));
    std::string lua = before;
    if (!stopAfter.empty()) lua += "STORY_PLAYER_STOP_AFTER = '" + stopAfter + "'\n";
    // STORY_PLAYER_SCREENS=1 keeps a frame of each screen met, a moment
    // after it opened.
    if (const char* screens = std::getenv("STORY_PLAYER_SCREENS")) {
      if (std::string(screens) == "1") lua += "STORY_PLAYER_SHOOT_SCREENS = true\n";
    }
    // STORY_PLAYER_LOOK_EVERY=<ms> keeps a frame of the floor that often.
    if (const char* every = std::getenv("STORY_PLAYER_LOOK_EVERY")) {
      lua += "STORY_PLAYER_LOOK_EVERY = " + std::to_string(std::atoi(every)) + "\n";
    }
    // STORY_PLAYER_IDLE_FIRST=1 leaves each level's first play alone (lost
    // by waiting) and plays it again after its card's Retry.
    if (const char* idle = std::getenv("STORY_PLAYER_IDLE_FIRST")) {
      if (std::string(idle) == "1") lua += "STORY_PLAYER_IDLE_FIRST = true\n";
    }
    // STORY_PLAYER_DUMP_EVERY=<ms> prints what the floor holds that often
    // (a note: each thing's place, state and colour).
    if (const char* every = std::getenv("STORY_PLAYER_DUMP_EVERY")) {
      lua += "STORY_PLAYER_DUMP_EVERY = " + std::to_string(std::atoi(every)) + "\n";
    }
    lua += zvtest::ReadFile(std::string(ZV_STORY_PLAYER_DIR) + "/player.lua");
    AfterMain(lua);
  }

  // Plays until the player ends the run or `limitMs` of the game's clock
  // have passed; false (with the reason in `why`) when the game ended,
  // hung or the time ran out.
  bool Play(int limitMs) {
    mInput.Begin(ZV_SPINDRELL_EXE);
    int given = 0;
    while (given < limitMs) {
      const int target = given + kStepMs;
      while (!mPending.empty() && mPending.begin()->first <= target) {
        mInput.Send(mPending.begin()->second);
        mPending.erase(mPending.begin());
      }
      mInput.Send(std::to_string(target) + " frame-step " + std::to_string(mFrameMs) + "\n");
      given = target;
      if (!CatchUp(given)) return false;
      if (!mEnded.empty()) return true;
    }
    why = "the game's clock ran out at " + std::to_string(limitMs / 1000) + " s";
    return false;
  }

  // Ends the game as a phone would and collects its output.
  RunResult Finish() {
    mPending.clear();
    return mInput.Finish(mNow + 100);
  }

  // Copies the frames kept so far into the folder, for a person to look at,
  // with the game's output.
  void KeepFrames(const std::filesystem::path& folder) const {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(Log(), folder / "game_output.txt", std::filesystem::copy_options::overwrite_existing);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().extension() == ".png" && entry.path().filename() != "last.png") {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }

  const std::vector<PlayedLevel>& Levels() const { return mLevels; }
  const std::vector<std::string>& Notes() const { return mNotes; }
  const std::vector<std::string>& Frames() const { return mFrames; }
  std::string FramePath(const std::string& name) const { return mInput.FramePath(name); }
  const std::string& Ended() const { return mEnded; }
  int Now() const { return mNow; }
  // The last lines of the game's output, for a failure's message.
  std::string Tail(size_t bytes = 6000) const {
    const std::string all = zvtest::ReadFile(Log());
    return all.size() > bytes ? all.substr(all.size() - bytes) : all;
  }

  std::string why;

 private:
  // Reads the game's output until its clock has caught up with the moment
  // given (a tick within the last step), turning the player's lines into
  // input; false when the game ended or stayed silent.
  bool CatchUp(int given) {
    auto quiet = std::chrono::steady_clock::now();
    for (;;) {
      bool heard = false;
      for (const std::string& line : NewLines()) {
        heard = true;
        Heard(line, given);
      }
      if (mTick > given - kStepMs) return true;
      if (!mEnded.empty()) return true;
      if (heard) quiet = std::chrono::steady_clock::now();
      if (!mInput.Running()) {
        why = "the game ended at " + std::to_string(mNow) + " ms";
        return false;
      }
      // A screen that keeps the UI script from its loop (a load) says
      // nothing for a while: the clock goes on.
      if (std::chrono::steady_clock::now() - quiet > std::chrono::seconds(20)) {
        why = "the game said nothing for 20 s at " + std::to_string(given) + " ms";
        return false;
      }
      if (!heard) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  std::vector<std::string> NewLines() {
    std::vector<std::string> lines;
    std::ifstream in(Log(), std::ios::binary);
    in.seekg(std::streamoff(mRead));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mRead += chunk.size();
    mPartial += chunk;
    size_t at;
    while ((at = mPartial.find('\n')) != std::string::npos) {
      lines.push_back(mPartial.substr(0, at));
      mPartial.erase(0, at + 1);
    }
    return lines;
  }

  void Heard(const std::string& line, int given) {
    const std::string tag = "player: ";
    if (line.compare(0, tag.size(), tag) != 0) return;
    const std::string what = line.substr(tag.size());
    int ms = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    char text[256] = {0};
    if (std::sscanf(what.c_str(), "tick %d", &ms) == 1) {
      mTick = ms;
      mNow = std::max(mNow, ms);
    } else if (std::sscanf(what.c_str(), "at %d drag %d %d %d %d", &ms, &x0, &y0, &x1, &y1) == 5) {
      ms = std::max(ms, given + 1);
      Schedule(ms, "down 1 " + std::to_string(x0) + " " + std::to_string(y0));
      // The finger moves once a frame at most over 400 ms.
      const int moves = std::max(1, std::min(10, 400 / std::max(1, mFrameMs)));
      for (int i = 1; i <= moves; ++i) {
        Schedule(ms + 400 * i / moves, "move 1 " + std::to_string(x0 + (x1 - x0) * i / moves) + " " +
                                           std::to_string(y0 + (y1 - y0) * i / moves));
      }
      Schedule(ms + std::max(440, 400 + mFrameMs), "up 1 " + std::to_string(x1) + " " + std::to_string(y1));
    } else if (std::sscanf(what.c_str(), "at %d down %d %d", &ms, &x0, &y0) == 3) {
      // A finger put down and kept there: its moves and its lifting come
      // as lines of their own, as long after as the player holds it.
      Schedule(std::max(ms, given + 1), "down 1 " + std::to_string(x0) + " " + std::to_string(y0));
    } else if (std::sscanf(what.c_str(), "at %d move %d %d", &ms, &x0, &y0) == 3) {
      Schedule(std::max(ms, given + 1), "move 1 " + std::to_string(x0) + " " + std::to_string(y0));
    } else if (std::sscanf(what.c_str(), "at %d up %d %d", &ms, &x0, &y0) == 3) {
      Schedule(std::max(ms, given + 1), "up 1 " + std::to_string(x0) + " " + std::to_string(y0));
    } else if (std::sscanf(what.c_str(), "at %d tap %d %d", &ms, &x0, &y0) == 3) {
      ms = std::max(ms, given + 1);
      Schedule(ms, "down 1 " + std::to_string(x0) + " " + std::to_string(y0));
      // Lifted a frame later at least: down and up in one frame are no tap.
      Schedule(ms + std::max(50, mFrameMs), "up 1 " + std::to_string(x0) + " " + std::to_string(y0));
    } else if (std::sscanf(what.c_str(), "at %d text %255[^\n]", &ms, text) == 2) {
      Schedule(std::max(ms, given + 1), std::string("text ") + text);
    } else if (std::sscanf(what.c_str(), "shot %255s", text) == 1) {
      Schedule(given + 1, std::string("screenshot ") + text);
      mFrames.push_back(text);
    } else if (what.compare(0, 6, "level ") == 0) {
      PlayedLevel l;
      char won[16] = {0};
      if (std::sscanf(what.c_str(), "level %d %d %d %d %d %15s %d", &l.studio, &l.level, &l.score, &l.goal, &l.expert,
                      won, &l.playMs) == 7) {
        l.won = std::string(won) == "won";
        mLevels.push_back(l);
        if (std::getenv("STORY_PLAYER_TRACE")) {
          std::fprintf(stderr, "level %d-%d: %d (goal %d, expert %d) %s\n", l.studio, l.level, l.score, l.goal,
                       l.expert, won);
        }
      }
    } else if (what.compare(0, 4, "end ") == 0) {
      mEnded = what.substr(4);
    } else if (what.compare(0, 5, "note ") == 0) {
      mNotes.push_back(what.substr(5));
      if (std::getenv("STORY_PLAYER_TRACE")) std::fprintf(stderr, "%d: %s\n", mNow, what.c_str());
    }
  }

  // Input events must reach the game in the clock's order: kept until the
  // clock is moved past them.
  void Schedule(int ms, const std::string& event) {
    mPending.emplace(ms, std::to_string(ms) + " " + event + "\n");
  }

  FollowedInput mInput;
  std::multimap<int, std::string> mPending;
  std::vector<PlayedLevel> mLevels;
  std::vector<std::string> mNotes, mFrames;
  std::string mEnded, mPartial;
  size_t mRead = 0;
  int mTick = -1, mNow = 0;
  // The game's clock moves 50 ms a frame (a phone's 16): a level's
  // minutes are a third of the frames, and the player's pace (taps 150 ms
  // apart at least, a finger down for 50) still falls on frames of their
  // own. Frames of 100 ms lose the taps. STORY_PLAYER_FRAME_MS=<ms> sets it.
  int mFrameMs = 50;
};

// The levels played, one line each (score against goal and expert goal).
inline std::string StoryTable(const StoryPlayer& player) {
  std::string table = "level  score   goal  expert  result  play\n";
  for (const PlayedLevel& l : player.Levels()) {
    char row[160];
    std::snprintf(row, sizeof row, "%d-%-2d  %6d %6d  %6d  %-6s  %3d s\n", l.studio, l.level, l.score, l.goal, l.expert,
                  l.won ? "won" : "lost", l.playMs / 1000);
    table += row;
  }
  return table;
}

inline std::string StoryNotes(const StoryPlayer& player) {
  std::string notes;
  for (const std::string& note : player.Notes()) notes += "  " + note + "\n";
  return notes;
}

inline bool StoryHasNote(const StoryPlayer& player, const std::string& start) {
  for (const std::string& note : player.Notes()) {
    if (note.compare(0, start.size(), start) == 0) return true;
  }
  return false;
}

// The player saw no actor on the floor twice at once (the note names the
// level, the actor, her roles and the moment).
inline void ExpectNoActorTwiceOnTheFloor(const StoryPlayer& player) {
  EXPECT_FALSE(StoryHasNote(player, "the same actor twice on the floor")) << StoryNotes(player);
}

// How many frames of a level's floor the player had checked by its last
// card (or by the story's end).
inline int StoryFloorFramesChecked(const StoryPlayer& player) {
  int frames = 0;
  for (const std::string& note : player.Notes()) std::sscanf(note.c_str(), "floor frames checked %d", &frames);
  return frames;
}

// A note of the board as the player read it: the actor whose face it
// shows, her name, its look, its middle and size in screen points.
struct DrawnNote {
  std::string name, look;
  int actor = -1, x = 0, y = 0, w = 0, h = 0;
};

// The notes of the player's last note that starts so ("<what> in level
// <studio> <level> scene <id>: <n> notes: <name> actor <id> <look>
// <x>,<y>,<w>,<h>; ..."); false when it said none.
inline bool BoardAsSaid(const StoryPlayer& player, const std::string& start, std::vector<DrawnNote>* notes) {
  std::string line;
  bool said = false;
  for (const std::string& note : player.Notes()) {
    if (note.compare(0, start.size(), start) == 0) {
      line = note.substr(start.size());
      said = true;
    }
  }
  notes->clear();
  const size_t list = line.find(": ");
  for (size_t at = list == std::string::npos ? line.size() : list + 2; at < line.size();) {
    size_t end = line.find("; ", at);
    if (end == std::string::npos) end = line.size();
    const std::string entry = line.substr(at, end - at);
    const size_t actor = entry.rfind(" actor ");
    DrawnNote d;
    char look[16] = {0};
    if (actor != std::string::npos &&
        std::sscanf(entry.c_str() + actor, " actor %d %15s %d,%d,%d,%d", &d.actor, look, &d.x, &d.y, &d.w, &d.h) == 6) {
      d.name = entry.substr(0, actor);
      d.look = look;
      notes->push_back(d);
    }
    at = end + 2;
  }
  return said;
}

// The season finale's board as the player saw it: once its notes had flown
// in (the note "the board in level <studio> 10 scene 9999" and its frame
// "board_<studio>_10"), a note for each of the finale's `roles`, each
// showing the face of an actor of its own, none over another, and in the
// frame each note's paper in a role's colour round a face; once every
// actor had reached the set ("the board settled ..."), every note ticked.
inline void ExpectFinaleBoardShowsEveryRole(const StoryPlayer& player, int studio, int roles) {
  const std::string key = std::to_string(studio) + " 10";
  std::vector<DrawnNote> notes;
  ASSERT_TRUE(BoardAsSaid(player, "the board in level " + key + " scene 9999: ", &notes)) << StoryNotes(player);
  ASSERT_EQ(int(notes.size()), roles) << StoryNotes(player);
  std::sort(notes.begin(), notes.end(), [](const DrawnNote& a, const DrawnNote& b) { return a.x < b.x; });
  // The roles' colours (config.xml) that tint the notes' paper.
  const unsigned kRoleColours[] = {0xD64541, 0x3465A4};
  const std::string frame = player.FramePath("board_" + std::to_string(studio) + "_10");
  FramePixels pixels(frame);
  ASSERT_TRUE(pixels.ok()) << frame;
  std::vector<int> actors;
  for (size_t i = 0; i < notes.size(); ++i) {
    const DrawnNote& n = notes[i];
    SCOPED_TRACE("note " + std::to_string(i) + " (" + n.name + ") in " + frame);
    EXPECT_GE(n.actor, 0) << "no face";
    EXPECT_FALSE(n.name == "?" || n.name.empty());
    EXPECT_EQ(std::count(actors.begin(), actors.end(), n.actor), 0) << "the same face twice";
    actors.push_back(n.actor);
    if (i > 0) EXPECT_GE(n.x - n.w / 2, notes[i - 1].x + notes[i - 1].w / 2) << "over the note before it";
    // Points are two pixels; the note's box, and its middle where the face is.
    const int left = (n.x - n.w / 2) * 2, top = (n.y - n.h / 2) * 2, right = (n.x + n.w / 2) * 2,
              bottom = (n.y + n.h / 2) * 2;
    int paper = 0;
    for (unsigned colour : kRoleColours) paper = std::max(paper, pixels.Count(left, top, right, bottom, colour));
    EXPECT_GT(paper, (right - left) * (bottom - top) / 8) << "no paper of a role's colour";
    const int midLeft = left + (right - left) / 4, midRight = right - (right - left) / 4;
    const int midTop = top + (bottom - top) / 3, midBottom = bottom - (bottom - top) / 8;
    int face = (midRight - midLeft) * (midBottom - midTop);
    for (unsigned colour : kRoleColours) face -= pixels.Count(midLeft, midTop, midRight, midBottom, colour);
    EXPECT_GT(face, (midRight - midLeft) * (midBottom - midTop) / 3) << "no face in the note's middle";
  }
  ASSERT_TRUE(BoardAsSaid(player, "the board settled in level " + key + " scene 9999: ", &notes)) << StoryNotes(player);
  EXPECT_EQ(int(notes.size()), roles) << StoryNotes(player);
  for (const DrawnNote& n : notes) EXPECT_EQ(n.look, "ticked") << n.name;
}

// A studio's last level (numbered from 1), from a profile at its map: the
// climax scene cast (the two lovers, a gift), the level's scenes and then
// the season finale filmed, the level won at its goal by play (the player
// serving only the actors the board's notes show), no actor chair ever
// seating two actors, no actor on the floor twice, and the finale's board
// with a note for each of its `finaleRoles`. Its frames (the finale's first moments,
// the won card) and the game's output stay in the build's
// screenshots/story_player/<folder>. `alsoExpect` looks at the run too,
// its frames still at hand.
inline void ExpectSeasonFinaleWonByPlay(int studio, const std::string& folder, int finaleRoles,
                                        const std::function<void(const StoryPlayer&)>& alsoExpect = nullptr) {
  const std::string key = std::to_string(studio) + " 10";
  StoryPlayer player(ProfileAtLevel(studio, 10), key);
  const bool played = player.Play(15 * 60 * 1000);
  player.Finish();
  player.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/story_player/" + folder);
  EXPECT_TRUE(played) << player.why << "\n" << StoryNotes(player) << player.Tail();
  if (alsoExpect) alsoExpect(player);
  ASSERT_EQ(player.Levels().size(), 1u) << StoryNotes(player) << player.Tail();
  const PlayedLevel& level = player.Levels()[0];
  EXPECT_TRUE(level.won) << StoryTable(player) << StoryNotes(player);
  EXPECT_GE(level.score, level.goal) << StoryTable(player);
  EXPECT_TRUE(StoryHasNote(player, "the season finale on the set in level " + key)) << StoryNotes(player);
  EXPECT_FALSE(StoryHasNote(player, "the set waits")) << StoryNotes(player);
  ExpectFinaleBoardShowsEveryRole(player, studio, finaleRoles);
  EXPECT_FALSE(StoryHasNote(player, "two actors in one chair")) << StoryNotes(player);
  ExpectNoActorTwiceOnTheFloor(player);
  EXPECT_TRUE(std::filesystem::exists(player.FramePath("card_" + std::to_string(studio) + "_10"))) << StoryNotes(player);
  std::printf("%s", StoryTable(player).c_str());
}

}  // namespace e2e
