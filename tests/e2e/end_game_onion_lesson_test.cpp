// The onion's first-time lesson in the real game, where onions are asked
// for: the end of the game, reached by the menu's Play from a player past
// the last studio. On a copy of the bundle whose credits roll at half speed
// (so that an onion is asked for while there is time to fetch one), the
// first onion asked for brings the lesson's panel, held still, drawn whole
// over the credits and their shade, clear of the actor, her wish, the onion
// box and the heroine; its Got it takes it away and the onion can still be
// fetched through the cook and given before the finale; the end game played
// again (it is owed until finished) asks for an onion with no panel. Left
// alone under the lesson, the end game ends by itself: the finale when the
// credits are over, with no panel over it, and then the last comic.
// Finish tapped while the lesson is up takes the lesson away with the
// floor. With the credits at their own speed the first onion comes too
// late to be fetched: no lesson. The frames looked at stay in
// game_screen_shots/end_game_onion_lesson.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace {

using namespace e2e;

// A player past the last studio, every role cast, the onion's lesson not
// yet shown; each time the end game's floor changes in what the lesson
// needs, a line: the lesson's Got it (centre in points) and its panel (in
// pixels), the actors asking for an onion, the onion box and the heroine
// (centres in points, half sizes in pixels), and whether the finale is on;
// and each time another screen comes on top, its name.
const char kOnionEndGame[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
local handle = HandleGetMessage
local said, top = '', nil
function HandleGetMessage(...)
  if game_probe.topModal() ~= top then
    top = game_probe.topModal()
    print('onion top ' .. GetTimer() .. ': ' .. tostring(top))
  end
  local ending = game_probe.endGame()
  if ending and top == 'game' then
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
    if ending.finale then table.insert(parts, 'finale') end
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
  bool lesson = false, finale = false;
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
    } else if (part.find("finale") != std::string::npos) {
      floor.finale = true;
    }
  }
  return floor;
}

// Whether a screen of that name came on top.
bool CameOnTop(const LiveGame& game, const std::string& name) {
  return zvtest::ReadFile(game.Log()).find(": " + name + "\n") != std::string::npos;
}

// Whether the onion's lesson showed at any moment so far.
bool LessonEverShown(const LiveGame& game) {
  return zvtest::ReadFile(game.Log()).find(": lesson onion ") != std::string::npos;
}

// Where an actor's wish bubble opens: above her head, to her right.
FrameRegion WishOf(const FrameRegion& actor) {
  return FrameRegion{actor.left, actor.top - 100, actor.right + 70, actor.top + 20, 1};
}

const std::filesystem::path kKept = std::filesystem::current_path() / "game_screen_shots" / "end_game_onion_lesson";

// One launch of the game on the player's folder, from the menu's Play to
// the end game's first onion asked for (the lesson holds the floor then;
// without it the actor keeps asking): the probe's line then. The credits
// roll at half speed unless `ownSpeed`.
class OnionLaunch {
 public:
  explicit OnionLaunch(const std::string& home, bool ownSpeed = false) : game(home), eye(game) {
    PreloadGameProbe(game);
    game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    game.AfterMain(kOnionEndGame);
    if (!ownSpeed) {
      game.ReplaceInAsset("scripts/game.lua", "time = 6000, loop = false", "time = 12000, loop = false");
    }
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
  // Looks every second, for at most `maxMs`, until the finale is on; false
  // when it never comes.
  bool WaitForTheFinale(const std::string& name, int maxMs) {
    for (int waited = 0; waited <= maxMs; waited += 1000) {
      eye.Look(1000, name);
      if (ReadOnionFloor(game).finale) return true;
    }
    return false;
  }
  // Looks at the frame `ms` on and keeps it in kKept for a person to look
  // at.
  void LookAndKeep(int ms, const std::string& name) {
    eye.Look(ms, name);
    KeepFrame(game.FramePath(name), kKept, name);
  }
  // The finale as drawn a moment after it began, and later: no panel over
  // it, none left of the lesson.
  void ExpectNoPanelOverTheFinale(const std::string& name) {
    for (int look = 0; look < 2; ++look) {
      LookAndKeep(look == 0 ? 300 : 1500, name + "_" + std::to_string(look));
      EXPECT_FALSE(eye.Find(kSightPanel, kWholeFrame, 8000).Found()) << "a panel over the finale " << eye.Where();
      EXPECT_FALSE(eye.LessonButton().Found()) << "a Got it over the finale " << eye.Where();
      EXPECT_FALSE(ReadOnionFloor(game).lesson) << ReadOnionFloor(game).line;
    }
  }

  LiveGame game;
  FloorSight eye;
};

// The lesson as the first onion brings it: its panel drawn whole over the
// credits and their shade (the credits' lines and the shade under them
// would cut its colour into pieces), clear of what the player needs.
void ExpectTheLessonWholeAndClear(OnionLaunch& launch, const std::string& name) {
  OnionFloor floor = ReadOnionFloor(launch.game);
  ASSERT_TRUE(floor.lesson && floor.wanting.size() == 1u) << "no onion lesson: " << floor.line;
  FloorSight& eye = launch.eye;
  launch.LookAndKeep(1000, name);
  floor = ReadOnionFloor(launch.game);
  ASSERT_TRUE(floor.lesson && floor.wanting.size() == 1u) << floor.line;
  const FrameBox window = {floor.panel.left, floor.panel.top, floor.panel.right + 1, floor.panel.bottom + 1};
  const int area = (window.right - window.left) * (window.bottom - window.top);
  const FrameRegion drawn = eye.Find(kSightPanel, window, 1);
  EXPECT_GT(drawn.count, area * 6 / 10) << "the panel is not drawn whole: " << drawn.Describe() << " of "
                                        << floor.panel.Describe() << " " << eye.Where();
  EXPECT_TRUE(eye.Find(kSightLessonButton, window, 2000).Found()) << "its Got it is not drawn whole " << eye.Where();
  const FrameRegion& actor = floor.wanting.front();
  EXPECT_FALSE(Overlap(floor.panel, actor)) << "the panel covers the actor " << actor.Describe() << " " << eye.Where();
  EXPECT_FALSE(Overlap(floor.panel, WishOf(actor))) << "the panel covers her wish " << eye.Where();
  EXPECT_FALSE(Overlap(floor.panel, floor.maker))
      << "the panel covers the onion box " << floor.maker.Describe() << " " << eye.Where();
  EXPECT_FALSE(Overlap(floor.panel, floor.heroine))
      << "the panel covers the heroine " << floor.heroine.Describe() << " " << eye.Where();
}

TEST(EndGameOnionLesson, ThePanelShowsWholeLeavesTheWishTheBoxAndTheHeroineInViewAndTheOnionCanBeFetched) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  std::filesystem::remove_all(kKept);
  {
    OnionLaunch launch(home);
    FloorSight& eye = launch.eye;
    try {
      launch.ToTheFirstOnion();
      ExpectTheLessonWholeAndClear(launch, "lesson");
      OnionFloor floor = ReadOnionFloor(launch.game);
      // Got it, at a player's pace, where it is drawn: the panel goes.
      launch.game.TapAt(launch.game.Now() + 300, floor.okX * 2, floor.okY * 2);
      launch.LookAndKeep(1000, "got_it");
      EXPECT_FALSE(ReadOnionFloor(launch.game).lesson) << ReadOnionFloor(launch.game).line;
      EXPECT_FALSE(eye.Find(kSightPanel, kFloorArea, 8000).Found()) << "the panel stays " << eye.Where();
      // What it taught, in the time left: the onion box, then the actor
      // (the cook goes for the onion and gives it to her): she is served
      // before the finale.
      launch.game.TapAt(launch.game.Now() + 200, floor.maker.MiddleX(), floor.maker.MiddleY());
      launch.game.TapAt(launch.game.Now() + 500, floor.wanting.front().MiddleX(), floor.wanting.front().MiddleY());
      bool served = false;
      for (int waited = 0; waited < 8000 && !served; waited += 1000) {
        eye.Look(1000, "onion_fetched");
        floor = ReadOnionFloor(launch.game);
        served = floor.wanting.empty() && !floor.finale;
      }
      EXPECT_TRUE(served) << "the onion is not given before the finale: " << floor.line;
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
      launch.LookAndKeep(1000, "second_onion");
      EXPECT_FALSE(ReadOnionFloor(launch.game).lesson) << ReadOnionFloor(launch.game).line;
      EXPECT_FALSE(launch.eye.Find(kSightPanel, kFloorArea, 8000).Found()) << "a panel again " << launch.eye.Where();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const RunResult result = launch.game.Finish();
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

// Left alone under the lesson (no tap at all), the end game ends by itself:
// the credits roll on to their end, the finale comes with no panel over it,
// and then the last comic.
TEST(EndGameOnionLesson, LeftAloneUnderTheLessonTheFinaleAndTheLastComicComeByThemselves) {
  zvtest::TempDir dir;
  OnionLaunch launch(dir.file("home"));
  try {
    launch.ToTheFirstOnion();
    ExpectTheLessonWholeAndClear(launch, "left_alone");
    ASSERT_TRUE(launch.WaitForTheFinale("left_alone_waiting", 25000)) << ReadOnionFloor(launch.game).line;
    launch.ExpectNoPanelOverTheFinale("left_alone_finale");
    bool comic = false;
    for (int waited = 0; waited < 20000 && !comic; waited += 1000) {
      launch.eye.Look(1000, "left_alone_end");
      comic = CameOnTop(launch.game, "comic");
    }
    EXPECT_TRUE(comic) << "no last comic " << launch.eye.Where();
    KeepFrame(launch.game.FramePath("left_alone_end"), kKept, "left_alone_comic");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = launch.game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Finish (the level screen's Skip in the end game) tapped while the lesson
// is up: the finale comes at once, and the lesson went with the floor.
TEST(EndGameOnionLesson, FinishTappedWhileTheLessonIsUpLeavesNoPanelOverTheFinale) {
  zvtest::TempDir dir;
  OnionLaunch launch(dir.file("home"));
  try {
    launch.ToTheFirstOnion();
    ASSERT_TRUE(ReadOnionFloor(launch.game).lesson) << ReadOnionFloor(launch.game).line;
    launch.eye.Look(1000, "finish_under_lesson");
    launch.game.TapAt(launch.game.Now() + 200, kLevelSkipX * 2, kLevelSkipY * 2);
    ASSERT_TRUE(launch.WaitForTheFinale("finish_tapped", 2000)) << ReadOnionFloor(launch.game).line;
    launch.ExpectNoPanelOverTheFinale("finish_finale");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = launch.game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The credits at their own speed: the first onion is asked for a moment
// before the finale, too late to be fetched, and brings no lesson; the
// finale comes all the same.
TEST(EndGameOnionLesson, AnOnionAskedForTooLateToBeFetchedBringsNoLesson) {
  zvtest::TempDir dir;
  OnionLaunch launch(dir.file("home"), true);
  try {
    const OnionFloor floor = launch.ToTheFirstOnion();
    ASSERT_EQ(floor.wanting.size(), 1u) << floor.line;
    EXPECT_TRUE(launch.WaitForTheFinale("too_late", 8000)) << ReadOnionFloor(launch.game).line;
    EXPECT_FALSE(LessonEverShown(launch.game)) << floor.line;
    EXPECT_FALSE(launch.eye.Find(kSightPanel, kWholeFrame, 8000).Found()) << launch.eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = launch.game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
