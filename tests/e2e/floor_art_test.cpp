// The floor's art as the real game draws it on the first level: a script
// that an actor waits for glows (its glow reaches beyond the script's own
// picture), and the scene set shows through its colour layer, which tints
// only a band of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"

// A namespace of its own: the test programs compile in unity batches.
namespace floor_art {

using namespace e2e;

// A strip along the left edge prints the floor's actors, scripts and set
// ("<what> <x>,<y> <half width>,<half height> <state> <colour>", centres in
// screen points, sizes in pixels).
const std::string kFloorProbe = LevelProbeStrip("btnFloorProbe", R"(
      for _, thing in ipairs(game_probe.floor() or {}) do
        if thing.what == 'actor' or thing.what == 'script' or thing.what == 'set' then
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

TEST(FloorArt, AWantedScriptGlowsAndTheSetShowsThroughItsColourLayer) {
  GameRun run;
  PreloadGameProbe(run);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(kFloorProbe);
  // The tutorial skipped, the floor plays until an actor sits waiting for
  // a script.
  const int ok = kSummaryOpens + 600, skip = ok + 700, waiting = skip + 6000;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(skip, kLevelSkipX, kLevelSkipY) +
            Tap(waiting, 4, 125) + std::to_string(waiting + 100) + " screenshot floor\n");
  const RunResult result = run.StartGame((waiting + 400) / 100 + 10);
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
  KeepScreenshot(run, "floor_art");
}

}  // namespace floor_art
