// The scene monitor's notes of a scene of three roles, in every studio, as
// the real game shows them once they have flown onto the board: three notes
// apart, none over another, each with the face of its actor in view. Each
// studio's third level is opened from the map (through the store and the
// goal summary), its first scene given a third role in the run's copy of
// the bundle where it has two. The frames stay in the build's
// "game_screen_shots".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/game_screen_run.h"
#include "e2e/store_run.h"

namespace monitor_notes {

using namespace e2e;

// The roles' colours (config.xml) that tint the notes, and the board's part
// of the floor, top left, in pixels.
constexpr unsigned kRoleColours[] = {0xD64541, 0x3465A4};
constexpr FrameBox kBoard = {0, 64, 300, 150};
// A note is about 36 pixels square; its face parts its paper by up to a
// third of that, and notes lie further apart.
constexpr int kNoteSide = 36, kFaceGap = 12;

// The definition of a scene (from its "<scene>" to its "</scene>") in a
// location's data; npos when none.
size_t SceneDefinition(const std::string& location, const std::string& id, size_t* end) {
  const size_t at = location.find("<sceneid value=\"" + id + "\"/>");
  if (at == std::string::npos) return at;
  *end = location.find("</scene>", at);
  return at;
}

// The roles ("<rol .../>") of a scene's definition.
std::vector<std::string> RolesOf(const std::string& location, const std::string& id) {
  std::vector<std::string> roles;
  size_t end = 0;
  const size_t at = SceneDefinition(location, id, &end);
  if (at == std::string::npos) return roles;
  for (size_t r = location.find("<rol ", at); r < end; r = location.find("<rol ", r + 1)) {
    roles.push_back(location.substr(r, location.find("/>", r) + 2 - r));
  }
  return roles;
}

std::string RoleId(const std::string& role) {
  const size_t at = role.find("id=\"") + 4;
  return role.substr(at, role.find('"', at) - at);
}

// Gives the first scene of the level (its scenes in their order, the
// level's star role and the rest untouched) a third role, a role of another
// scene of three that it lacks; false when there is none to give.
bool ThreeRolesFirst(std::string& location, int level) {
  size_t at = 0;
  for (int i = 0; i <= level; ++i) {
    at = location.find("<level>", at + 1);
    if (at == std::string::npos) return false;
  }
  const size_t first = location.find("<scene id=\"", at) + 11;
  const std::string id = location.substr(first, location.find('"', first) - first);
  std::vector<std::string> own = RolesOf(location, id);
  if (own.size() >= 3) return true;
  std::vector<std::string> ids;
  for (const std::string& role : own) ids.push_back(RoleId(role));
  for (size_t s = location.find("<sceneid value=\""); s != std::string::npos; s = location.find("<sceneid value=\"", s + 1)) {
    const size_t idStart = s + 16;
    const std::vector<std::string> roles = RolesOf(location, location.substr(idStart, location.find('"', idStart) - idStart));
    if (roles.size() < 3) continue;
    for (const std::string& role : roles) {
      if (std::find(ids.begin(), ids.end(), RoleId(role)) != ids.end()) continue;
      std::string third = role;
      const size_t pos = third.find("pos=\"") + 5;
      third.replace(pos, third.find('"', pos) - pos, std::to_string(own.size()));
      size_t end = 0;
      SceneDefinition(location, id, &end);
      location.insert(location.rfind(own.back(), end) + own.back().size(), "\n      " + third);
      return true;
    }
  }
  return false;
}

// The notes on the board: the pieces of a role's colour (a note's paper
// round the face, its actor's shoulders), those that lie together, left to
// right, taken as one.
std::vector<FrameRegion> Notes(const hostkit::Image& frame) {
  std::vector<FrameRegion> notes;
  for (unsigned colour : kRoleColours) {
    std::vector<FrameRegion> pieces = ColourPieces(frame, colour, kBoard, 4, 6);
    std::sort(pieces.begin(), pieces.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    std::vector<FrameRegion> merged;
    for (const FrameRegion& piece : pieces) {
      if (!merged.empty() && piece.left <= merged.back().right + kFaceGap) {
        FrameRegion& note = merged.back();
        note.top = std::min(note.top, piece.top);
        note.right = std::max(note.right, piece.right), note.bottom = std::max(note.bottom, piece.bottom);
        note.count += piece.count;
      } else {
        merged.push_back(piece);
      }
    }
    for (const FrameRegion& note : merged) {
      if (note.count >= 150) notes.push_back(note);
    }
  }
  std::sort(notes.begin(), notes.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
  return notes;
}

// Pixels of a face on the note: skin, hair and eyes, anything but its paper
// and the floor around it, in its middle.
int FacePixels(const hostkit::Image& frame, const FrameRegion& note, unsigned paper) {
  int n = 0;
  const int cx = note.MiddleX(), cy = note.MiddleY();
  for (int y = cy - 8; y <= cy + 6; ++y) {
    for (int x = cx - 8; x <= cx + 8; ++x) {
      const unsigned c = PixelOf(frame, x, y);
      if (!Near(c, paper, 20) && !Near(c, 0x7A6E60, 12)) ++n;
    }
  }
  return n;
}

struct Studio {
  const char* name;
  int location;
};
const Studio kStudios[] = {{"hospital", 0}, {"courtroom", 1}, {"space", 2}, {"western", 3}, {"gala", 4}};

// One game plays the five levels in turn: the map (a stand-in) opens the
// next studio's third level each time it opens, and each level is left for
// it through its pause's Map once its notes have been looked at.
// From the Play or Map tap that opens the map: the store opens before the
// level, then its goal summary; a lesson the level opens with is skipped
// (its panel would cover the board). The notes fly in one a second once the
// level runs; two looks, a second apart, must find them at rest.
constexpr int kStoreDone = 3500, kGoalSummaryOk = 6000, kLessonSkip = 7000, kNotes = 11500, kNotesAgain = 12500;
constexpr int kPause = 12700, kToTheMap = 13100;

TEST(MonitorNotes, AScenesThreeNotesLieApartWithTheirFacesInEveryStudio) {
  GameRun run;
  std::string studios;
  for (const Studio& studio : kStudios) {
    bool edited = false;
    run.EditAsset("locations/location" + std::to_string(studio.location + 1) + ".xml",
                  [&edited](std::string& location) { edited = ThreeRolesFirst(location, 2); });
    ASSERT_TRUE(edited) << "no scene of three roles in the third level of the " << studio.name;
    studios += std::to_string(studio.location) + ",";
  }
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(std::string(kTimedTraces) +
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
      "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\n"
      "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)");
  MapRuns(run, "local studios = {" + studios +
                   "}\n"
                   "gMapVisits = (gMapVisits or 0) + 1\n"
                   "if studios[gMapVisits] then\n"
                   "  SWT_TRACE('studio ' .. studios[gMapVisits])\n"
                   "  gfn_createLevel(studios[gMapVisits], 2)\n"
                   "end");
  std::string input;
  std::vector<int> openedAt;
  int opened = 1500;
  for (const Studio& studio : kStudios) {
    const bool first = openedAt.empty();
    openedAt.push_back(opened);
    input += Tap(opened, first ? kPlayX : kPauseX, first ? kPlayY : kMapY) +
             Tap(opened + kStoreDone, kStoreDoneX, kStoreDoneY) +
             Tap(opened + kGoalSummaryOk, kGoalSummaryOkX, kGoalSummaryOkY) +
             Tap(opened + kLessonSkip, kLevelSkipX, kLevelSkipY) + std::to_string(opened + kNotes) + " screenshot notes_" +
             studio.name + "\n" + std::to_string(opened + kNotesAgain) + " screenshot notes_again_" + studio.name + "\n";
    if (&studio != &kStudios[std::size(kStudios) - 1]) {
      input += Tap(opened + kPause, kPauseButtonX, kPauseButtonY);
      opened += kToTheMap;
    }
  }
  run.Input(input);
  const RunResult result = run.StartGame((opened + kNotesAgain) / 100 + 2);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  for (size_t s = 0; s < std::size(kStudios); ++s) {
    const Studio& studio = kStudios[s];
    SCOPED_TRACE(studio.name);
    // The level looked at is this studio's: the map opened it after the
    // last studio's looks and before its store was closed.
    const int levelOpened = TimeOf(traces, "studio " + std::to_string(studio.location));
    EXPECT_GE(levelOpened, openedAt[s]) << result.output;
    EXPECT_LT(levelOpened, openedAt[s] + kStoreDone) << result.output;
    for (const std::string shot : {"notes", "notes_again"}) {
      const std::string frame = NamedFrame(run, shot + "_" + studio.name);
      KeepFrame(frame, std::filesystem::current_path() / "game_screen_shots",
                std::string("monitor_notes_") + studio.name + (shot[5] ? "_again" : ""));
      const std::shared_ptr<hostkit::Image> drawn = DrawnFrame(frame);
      ASSERT_TRUE(drawn) << shot;
      const std::vector<FrameRegion> notes = Notes(*drawn);
      std::string boxes;
      for (const FrameRegion& n : notes) {
        boxes += " (" + std::to_string(n.left) + "," + std::to_string(n.top) + ")-(" + std::to_string(n.right) + "," +
                 std::to_string(n.bottom) + ")";
      }
      ASSERT_EQ(notes.size(), 3u) << shot << ":" << boxes << " in " << frame;
      for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_GE(notes[i].Width(), kNoteSide * 3 / 4) << shot << " note " << i;
        unsigned paper = kRoleColours[0];
        for (unsigned colour : kRoleColours) {
          if (LargestPiece(*drawn, colour, {notes[i].left, notes[i].top, notes[i].right + 1, notes[i].bottom + 1}, 20, 6).Found()) {
            paper = colour;
          }
        }
        EXPECT_GT(FacePixels(*drawn, notes[i], paper), 120) << shot << " note " << i << " shows no face";
        if (i > 0) {
          EXPECT_GT(notes[i].left, notes[i - 1].right) << shot << " notes " << i - 1 << " and " << i << " overlap";
        }
      }
    }
  }
}

}  // namespace monitor_notes
