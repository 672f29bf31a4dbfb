// The onion's first-time lesson in the real game, where onions are asked
// for: the end of the game, reached by the menu's Play from a player past
// the last studio. The first time an actor asks for an onion the lesson's
// panel shows over the floor, held still, clear of the actor, her wish, the
// onion box and the heroine; its Got it takes it away; and the end game
// played again (it is owed until finished) asks for an onion with no
// panel. The credits are made to roll on (a copy of the bundle) so that the
// finale waits; the frames looked at stay in
// game_screen_shots/end_game_onion_lesson.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace {

using namespace e2e;

// A player past the last studio, every role cast, the onion's lesson not
// yet shown; each time the end game's floor changes in what the lesson
// needs, a line: the lesson's Got it (centre in points) and its panel (in
// pixels), the actors asking for an onion, the onion box and the heroine
// (centres in points, half sizes in pixels).
const char kOnionEndGame[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
local handle = HandleGetMessage
local said = ''
function HandleGetMessage(...)
  if game_probe.endGame() and game_probe.topModal() == 'game' then
    local parts = {}
    for _, b in ipairs(game_probe.tutorial() or {}) do
      table.insert(parts, string.format('lesson %s %d %d %d %d %d %d', b.tutorial, b.x, b.y, b.panelLeft or -1,
                                        b.panelTop or -1, b.panelRight or -1, b.panelBottom or -1))
    end
    for _, t in ipairs(game_probe.floor() or {}) do
      if (t.what == 'actor' and t.state == 11) or t.what == 'onionmaker' or t.what == 'heroine' then
        local what = t.what == 'actor' and 'wants' or t.what
        table.insert(parts, string.format('%s %d %d %d %d', what, t.x, t.y, t.w, t.h))
      end
    end
    local line = table.concat(parts, ' | ')
    if line ~= said then
      said = line
      print('onion floor ' .. GetTimer() .. ': ' .. line)
    end
  end
  return handle(...)
end
)";

// A thing of the probe's line in frame pixels.
FrameRegion ProbedThing(int x, int y, int halfW, int halfH) {
  return FrameRegion{2 * x - halfW, 2 * y - halfH, 2 * x + halfW, 2 * y + halfH, 1};
}

// The last line the probe said, and what it holds.
struct OnionFloor {
  bool lesson = false;
  int okX = 0, okY = 0;
  FrameRegion panel, maker, heroine;
  std::vector<FrameRegion> wanting;
  std::string line;
};

OnionFloor ReadOnionFloor(const LiveGame& game) {
  OnionFloor floor;
  std::istringstream output(zvtest::ReadFile(game.Log()));
  for (std::string line; std::getline(output, line);) {
    if (line.rfind("onion floor ", 0) == 0) floor.line = line;
  }
  std::istringstream parts(floor.line.substr(floor.line.find(':') + 1));
  for (std::string part; std::getline(parts, part, '|');) {
    char what[16] = {0}, kind[16] = {0};
    int a = 0, b = 0, c = 0, d = 0, l = 0, t = 0, r = 0, btm = 0;
    if (std::sscanf(part.c_str(), " lesson %15s %d %d %d %d %d %d", kind, &a, &b, &l, &t, &r, &btm) == 7) {
      floor.lesson = std::string(kind) == "onion";
      floor.okX = a;
      floor.okY = b;
      floor.panel = FrameRegion{l, t, r, btm, 1};
    } else if (std::sscanf(part.c_str(), " %15s %d %d %d %d", what, &a, &b, &c, &d) == 5) {
      const std::string thing = what;
      if (thing == "wants") floor.wanting.push_back(ProbedThing(a, b, c, d));
      if (thing == "onionmaker") floor.maker = ProbedThing(a, b, c, d);
      if (thing == "heroine") floor.heroine = ProbedThing(a, b, c, d);
    }
  }
  return floor;
}

// Where an actor's wish bubble opens: above her head, to her right.
FrameRegion WishOf(const FrameRegion& actor) {
  return FrameRegion{actor.left, actor.top - 100, actor.right + 70, actor.top + 20, 1};
}

// One launch of the game on the player's folder, from the menu's Play to
// the end game's first onion asked for (the lesson holds the floor then;
// without it the actor keeps asking): the probe's line then.
class OnionLaunch {
 public:
  explicit OnionLaunch(const std::string& home) : game(home), eye(game) {
    PreloadGameProbe(game);
    game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    game.AfterMain(kOnionEndGame);
    // The credits roll on: the finale waits.
    game.ReplaceInAsset("scripts/game.lua", "time = 6000, loop = false, stopy = 800",
                        "time = 6000, loop = true, stopy = 800");
    game.Begin();
  }
  // An actor asks for an onion about 16 s into the end game (one ask in
  // 8 s, a third of them onions): looked at every 4 s until one does.
  OnionFloor ToTheFirstOnion() {
    eye.Look(1500, "menu");
    game.TapAt(game.Now() + 100, kPlayX * 2, kPlayY * 2);
    OnionFloor floor;
    for (int waited = 0; waited < 60000 && floor.wanting.empty(); waited += 4000) {
      eye.Look(4000, "waiting");
      floor = ReadOnionFloor(game);
    }
    return floor;
  }

  LiveGame game;
  FloorSight eye;
};

TEST(EndGameOnionLesson, ThePanelLeavesTheOnionsWishTheBoxAndTheHeroineInViewAndComesOnce) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  const std::filesystem::path kept = std::filesystem::current_path() / "game_screen_shots" / "end_game_onion_lesson";
  std::filesystem::remove_all(kept);
  {
    OnionLaunch launch(home);
    FloorSight& eye = launch.eye;
    try {
      OnionFloor floor = launch.ToTheFirstOnion();
      ASSERT_TRUE(floor.lesson && floor.wanting.size() == 1u) << "no onion lesson: " << floor.line;
      eye.Look(1000, "lesson");
      KeepFrame(launch.game.FramePath("lesson"), kept, "lesson");
      floor = ReadOnionFloor(launch.game);
      ASSERT_TRUE(floor.lesson && floor.wanting.size() == 1u) << floor.line;
      // The panel as drawn: its colour inside the window the probe gives,
      // right of the credits' shade.
      const FrameBox window = {floor.panel.left, floor.panel.top, floor.panel.right + 1, floor.panel.bottom + 1};
      const FrameRegion drawn = eye.Find(kSightPanel, window, 8000);
      EXPECT_TRUE(drawn.Found()) << floor.panel.Describe() << " " << eye.Where();
      const FrameRegion& actor = floor.wanting.front();
      EXPECT_FALSE(Overlap(floor.panel, actor))
          << "the panel covers the actor " << actor.Describe() << " " << eye.Where();
      EXPECT_FALSE(Overlap(floor.panel, WishOf(actor))) << "the panel covers her wish " << eye.Where();
      EXPECT_FALSE(Overlap(floor.panel, floor.maker))
          << "the panel covers the onion box " << floor.maker.Describe() << " " << eye.Where();
      EXPECT_FALSE(Overlap(floor.panel, floor.heroine))
          << "the panel covers the heroine " << floor.heroine.Describe() << " " << eye.Where();
      // Got it, at a player's pace, where it is drawn: the panel goes.
      launch.game.TapAt(launch.game.Now() + 300, floor.okX * 2, floor.okY * 2);
      eye.Look(1000, "got_it");
      KeepFrame(launch.game.FramePath("got_it"), kept, "got_it");
      EXPECT_FALSE(ReadOnionFloor(launch.game).lesson) << ReadOnionFloor(launch.game).line;
      EXPECT_FALSE(eye.Find(kSightPanel, kFloorArea, 8000).Found()) << "the panel stays " << eye.Where();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const RunResult result = launch.game.Finish();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
  // The end game again (the story's end is still owed): the first onion
  // asked for brings no panel.
  {
    OnionLaunch launch(home);
    try {
      const OnionFloor floor = launch.ToTheFirstOnion();
      ASSERT_FALSE(floor.wanting.empty()) << floor.line;
      EXPECT_FALSE(floor.lesson) << floor.line;
      launch.eye.Look(1000, "second_onion");
      KeepFrame(launch.game.FramePath("second_onion"), kept, "second_onion");
      EXPECT_FALSE(ReadOnionFloor(launch.game).lesson) << ReadOnionFloor(launch.game).line;
      EXPECT_FALSE(launch.eye.Find(kSightPanel, kFloorArea, 8000).Found()) << "a panel again " << launch.eye.Where();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const RunResult result = launch.game.Finish();
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

}  // namespace
