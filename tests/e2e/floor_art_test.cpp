// The floor's art as the real game draws it on the first level: a script
// that an actor waits for glows (its glow reaches beyond the script's own
// picture), the scene set shows through its colour layer, which tints only
// a band of it, the broom stands beside the set and the scene's number on
// the prop table's clapperboard, and a broken station stands taped off. In
// a later studio the monitor's notes stand whole below the top bar, each in
// its role's colour with the face of the actor cast, and the star role's
// note with its star.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "support/file_bytes.h"

// A namespace of its own: the test programs compile in unity batches.
namespace floor_art {

using namespace e2e;

// A strip along the left edge prints the floor's actors, scripts, set and
// hair stations ("<what> <x>,<y> <half width>,<half height> <state>
// <colour>", centres in screen points, sizes in pixels); its second tap
// breaks the first hair station, as its uses would.
const std::string kFloorProbe = LevelProbeStrip("btnFloorProbe", R"(
      gFloorProbeTaps = (gFloorProbeTaps or 0) + 1
      if gFloorProbeTaps == 2 then print('broke ' .. tostring(game_probe.breakStation('hair'))) end
      for _, thing in ipairs(game_probe.floor() or {}) do
        if thing.what == 'actor' or thing.what == 'script' or thing.what == 'set' or thing.what == 'hair' then
          print('thing ' .. thing.what .. ' ' .. thing.x .. ',' .. thing.y .. ' ' .. thing.w .. ',' .. thing.h .. ' ' ..
                thing.state .. ' ' .. thing.colour)
        end
      end
)");

struct Thing {
  std::string what;
  int x = 0, y = 0, w = 0, h = 0, state = -1, colour = -1;
};

std::vector<Thing> Things(const RunResult& result) {
  std::vector<Thing> things;
  for (const std::string& line : result.Lines("thing ")) {
    Thing t;
    char what[16] = {0};
    if (std::sscanf(line.c_str(), "thing %15s %d,%d %d,%d %d %d", what, &t.x, &t.y, &t.w, &t.h, &t.state, &t.colour) == 7) {
      t.what = what;
      things.push_back(t);
    }
  }
  return things;
}

unsigned Rgb(const hostkit::Image& image, int x, int y) {
  const uint8_t* p = &image.Rgba()[(size_t(y) * image.Width() + x) * 4];
  return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

// The yellow of the hazard tape across a broken station.
constexpr unsigned kHazardTape = 0xF2C200;
// The broom's wooden handle and the black of the prop table's clapperboard.
constexpr unsigned kBroomHandle = 0xA67C52;
constexpr unsigned kSlateBlack = 0x262626;

TEST(FloorArt, AWantedScriptGlowsAndTheSetShowsThroughItsColourLayerAndABrokenStationIsTapedOff) {
  GameRun run;
  PreloadGameProbe(run);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(kFloorProbe);
  // The tutorial skipped, the floor plays until an actor sits waiting for
  // a script.
  const int ok = kSummaryOpens + 600, skip = ok + 700, waiting = skip + 6000;
  const int breaks = waiting + 1000;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(skip, kLevelSkipX, kLevelSkipY) +
            Tap(waiting, 4, 125) + std::to_string(waiting + 100) + " screenshot floor\n" + Tap(breaks, 4, 125) +
            std::to_string(breaks + 2500) + " screenshot broken\n");
  const RunResult result = run.StartGame((breaks + 2800) / 100 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::shared_ptr<hostkit::Image> frame =
      DrawnFrame((std::filesystem::path(run.Screenshot()).parent_path() / "floor.png").string());
  ASSERT_TRUE(frame);
  const std::vector<Thing> things = Things(result);

  // The script of the colour an actor waits for (state 3).
  const Thing* wanted = nullptr;
  for (const Thing& actor : things) {
    if (actor.what != "actor" || actor.state != 3) continue;
    for (const Thing& script : things) {
      if (script.what == "script" && script.colour == actor.colour) wanted = &script;
    }
  }
  ASSERT_TRUE(wanted) << "no actor waits for a script\n" << result.output;
  // Its glow: warm light in a band a few pixels wide around the script's
  // own picture, where the floor would show without it.
  int lit = 0, band = 0;
  const int cx = wanted->x * 2, cy = wanted->y * 2;
  for (int y = cy - wanted->h - 5; y < cy + wanted->h + 5; ++y) {
    for (int x = cx - wanted->w - 5; x < cx + wanted->w + 5; ++x) {
      if (x >= cx - wanted->w && x < cx + wanted->w && y >= cy - wanted->h && y < cy + wanted->h) continue;
      const unsigned c = Rgb(*frame, x, y);
      const int r = int(c >> 16), g = int((c >> 8) & 255), b = int(c & 255);
      ++band;
      lit += r > 150 && g > 120 && b < r - 40;
    }
  }
  EXPECT_GT(lit, band / 3) << "the wanted script at " << cx << "," << cy << " does not glow";

  // The set: most of it in its own picture's colours, the tint on a band.
  const Thing* set = nullptr;
  for (const Thing& thing : things) {
    if (thing.what == "set") set = &thing;
  }
  ASSERT_TRUE(set);
  const std::shared_ptr<hostkit::Image> picture = hostkit::Image::FromFile(run.bundle + "/assets/gpx/art/set_hospital.png");
  ASSERT_TRUE(picture);
  std::set<unsigned> own;
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) own.insert(Rgb(*picture, x, y));
  }
  int ownPixels = 0, all = 0;
  for (int y = set->y * 2 - set->h + 2; y < set->y * 2 + set->h - 2; ++y) {
    for (int x = set->x * 2 - set->w + 2; x < set->x * 2 + set->w - 2; ++x) {
      ++all;
      ownPixels += own.count(Rgb(*frame, x, y)) > 0;
    }
  }
  EXPECT_GT(ownPixels, all * 7 / 10) << "the set's colour layer hides it";
  EXPECT_LT(ownPixels, all) << "the set's colour layer shows nowhere";

  // Above the set, under the goal line, the floor is bare: no scene number
  // and no broom peeking over the set's top edge.
  const int setLeft = set->x * 2 - set->w, setRight = set->x * 2 + set->w;
  const int setTop = set->y * 2 - set->h, setBottom = set->y * 2 + set->h;
  const FrameBox aboveSet = {setLeft, 96, setRight, setTop};
  EXPECT_EQ(PixelsOf(*frame, 0xFFFFFF, aboveSet, 30), 0) << "a text floats above the set";
  EXPECT_EQ(PixelsOf(*frame, kBroomHandle, aboveSet, 4), 0) << "something stands hidden behind the set";
  // The broom stands whole beside the set, where the player can take it.
  EXPECT_GT(PixelsOf(*frame, kBroomHandle, {setRight, 96, setRight + 60, setBottom}, 4), 60)
      << "no broom beside the set";
  // The scene's number is chalked on the slate of the clapperboard on the
  // prop table right of the set.
  const FrameRegion slate = LargestPiece(*frame, kSlateBlack, {setRight, 160, 960, setBottom + 80}, 200);
  ASSERT_TRUE(slate.Found()) << "no clapperboard right of the set";
  EXPECT_GT(PixelsOf(*frame, 0xFFFFFF, {slate.left, slate.top, slate.right + 1, slate.bottom + 1}, 30), 20)
      << "no scene number on the clapperboard " << slate.Describe();
  KeepScreenshot(run, "floor_art");

  // The hair station broken (the strip's second tap): once the flash of its
  // breaking is over it stands taped off with yellow and black hazard tape,
  // which it had not before.
  EXPECT_EQ(result.Lines("broke true").size(), 1u) << result.output;
  const Thing* hair = nullptr;
  for (const Thing& thing : things) {
    if (thing.what == "hair") hair = &thing;
  }
  ASSERT_TRUE(hair);
  const FrameBox station = {hair->x * 2 - hair->w, hair->y * 2 - hair->h, hair->x * 2 + hair->w, hair->y * 2 + hair->h};
  const std::string broken = (std::filesystem::path(run.Screenshot()).parent_path() / "broken.png").string();
  const std::shared_ptr<hostkit::Image> after = DrawnFrame(broken);
  ASSERT_TRUE(after);
  KeepFrame(broken, std::filesystem::current_path() / "game_screen_shots", "station_broken");
  EXPECT_LT(PixelsOf(*frame, kHazardTape, station, 8), 20) << "the intact station is taped off";
  EXPECT_GT(PixelsOf(*after, kHazardTape, station, 8), 400) << "the broken station is not taped off in " << broken;
}

// The sample art's colours: the roles' colours (config.xml) that tint
// a note's paper, the cast's skin on the faces, the star role's gold star.
constexpr unsigned kRoleColours[] = {0xD64541, 0x3465A4};
constexpr unsigned kCastSkins[] = {0xF1C6A8, 0xE0B090, 0xC68E6A, 0x9A6A4A, 0xF5D0B5,
                                   0xEAC0A0, 0x8D5A3C, 0xE8BC98, 0xF6D8C4};
constexpr unsigned kNoteStar = 0xF2C12E;

// The scene a level of the location file plays first, and its roles' ids
// and colours, read from the file's text.
struct FirstScene {
  std::string id;
  std::vector<std::pair<std::string, int>> roles;
};
FirstScene FirstSceneOf(const std::string& location, const std::string& level) {
  FirstScene scene;
  const size_t at = location.find("<name value=\"" + level + "\"/>");
  const size_t sceneAt = location.find("<scene id=\"", at);
  if (at == std::string::npos || sceneAt == std::string::npos) return scene;
  scene.id = location.substr(sceneAt + 11, location.find('"', sceneAt + 11) - sceneAt - 11);
  const size_t defined = location.find("<sceneid value=\"" + scene.id + "\"/>");
  const size_t end = location.find("</scene>", defined);
  for (size_t role = location.find("<rol id=\"", defined); role < end; role = location.find("<rol id=\"", role + 1)) {
    const std::string id = location.substr(role + 9, location.find('"', role + 9) - role - 9);
    const size_t colour = location.find("color=\"", role) + 7;
    scene.roles.emplace_back(id, std::atoi(location.c_str() + colour));
  }
  return scene;
}

TEST(FloorArt, TheNotesStandWholeBelowTheBarWithTheCastFacesAndTheStarRolesStar) {
  // The second studio's first level, whose first scene's second role is
  // made the star role.
  GameRun run;
  FirstScene scene;
  run.EditAsset("locations/location2.xml", [&scene](std::string& location) {
    scene = FirstSceneOf(location, "location2_level1");
    if (scene.roles.size() < 2) return;
    const std::string name = "<name value=\"location2_level1\"/>";
    location.insert(location.find(name) + name.size(), "<star_actor roleid=\"" + scene.roles[1].first +
                                                           "\" sceneid=\"" + scene.id + "\" outactornumber=\"1\"/>");
  });
  ASSERT_GE(scene.roles.size(), 2u);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
                "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 2)");
  zvtest::WriteFile(run.Script("metamap.lua"), "if not gMapSeen then gMapSeen = true gfn_createLevel(1, 0) end\n");
  // The notes fly in a second each once the goal summary is closed.
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(5500, kComicSkipX, kComicButtonY) +
            Tap(10000, kGoalSummaryOkX, kGoalSummaryOkY) + "14000 screenshot notes\n");
  const RunResult result = run.StartGame(14000 / 50 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string png = (std::filesystem::path(run.Screenshot()).parent_path() / "notes.png").string();
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(png);
  ASSERT_TRUE(frame);
  KeepFrame(png, std::filesystem::current_path() / "game_screen_shots", "floor_notes_studio2");
  // The board's four places, left of the set, under the 64 pixels of the bar.
  const FrameBox board = {0, 0, 280, 160};
  for (size_t r = 0; r < 2; ++r) {
    const int colour = scene.roles[r].second % 2;
    // The paper round the face, in a few pieces.
    FrameRegion paper;
    for (const FrameRegion& piece : ColourPieces(*frame, kRoleColours[colour], board, 10, 6)) {
      paper = paper.Found() ? FrameRegion{std::min(paper.left, piece.left), std::min(paper.top, piece.top),
                                          std::max(paper.right, piece.right), std::max(paper.bottom, piece.bottom),
                                          paper.count + piece.count}
                            : piece;
    }
    ASSERT_GT(paper.count, 200) << "no note of role " << scene.roles[r].first << " in " << png;
    EXPECT_GE(paper.top, 64) << "the note of role " << scene.roles[r].first << " under the bar: " << paper.Describe();
    EXPECT_GE(paper.Height(), 28) << "the note of role " << scene.roles[r].first << " is cut: " << paper.Describe();
    const FrameBox note = {paper.left, paper.top, paper.right + 1, paper.bottom + 1};
    int skin = 0;
    for (unsigned tone : kCastSkins) skin += PixelsOf(*frame, tone, note, 4);
    EXPECT_GT(skin, 40) << "no face on the note of role " << scene.roles[r].first << " in " << png;
    const int gold = PixelsOf(*frame, kNoteStar, note, 8);
    if (r == 1) {
      EXPECT_GT(gold, 20) << "no star on the star role's note in " << png;
    } else {
      EXPECT_LT(gold, 5) << "a star on the note of role " << scene.roles[r].first << " in " << png;
    }
  }
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace floor_art
