// The floor as a player's hands play it, on the first level of the real
// game (its lesson skipped), each thing tapped or dragged where it is drawn
// and found by its colours in the frame looked at just before:
// - two taps on a maker at a player's pace are two errands, done in order:
//   the juice maker tapped twice brings a juice, and the actor tapped after
//   drinks it; nothing is left on the maker, each tap's numbered marker
//   reads beside the other's, and the maker's timer fills as it works;
// - a sandwich counter shows a sandwich only once one is made: one tap on
//   the empty counter makes one, which stands there, and once the camera
//   man is asleep one tap on the counter takes it and he eats it;
// - an errand the heroine cannot carry out is not queued and shows its
//   "no" sign, as does a touch the floor does not take, and only then: a
//   script tapped twice (she already goes for it), an actor tapped with no
//   script on its way for her, an actor reading her script dragged, the
//   camera man dragged onto the camera before the set is ready, dragged
//   while he eats and tapped while he repairs, a tap past the ninth; the
//   sign reads at a glance, stands a good second and goes;
// - nine queued taps' markers read apart on the screen, the bin's too;
// - an errand her hands will be too full for, a juice or a script, is
//   refused at the tap with its sign; once they are full, her hands-full
//   bubble, and the first time the lesson's panel, which leaves her, the
//   props' shelf, the bin, the actors' wishes and the goal under the top bar
//   in view; Got it closes it, and the next such tap shows her bubble again
//   without the panel.
// The level's own reports (the score events, the juices delivered) come
// from the game probe at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"

namespace floor_hands {

using namespace e2e;

// Colours of the sample's art (tools/sample_art.txt, anim/art_floor_things.cpp).
constexpr unsigned kCoolerBand = 0x5B9BD5, kCounterFront = 0xB5651D, kCounterFrontLit = 0xC88A48;
constexpr unsigned kJuice = 0xF4A040, kSandwichBread = 0xF0D090;
// The makers' timers, lime (the level tints them so).
constexpr unsigned kTimer = 0xBFFF00;

// The probe strip prints the level's score events and what it counted.
const std::string kHandsProbe = LevelProbeStrip("btnHandsProbe", R"(
      local level = game_probe.level()
      local result = game_probe.result()
      print('hands probe events ' .. table.concat(level and level.events or {}, ',') .. ' juices ' ..
            (result and result.juiceDelivered or -1) .. ' queue ' .. (level and level.queue or -1))
)");
constexpr int kStripX = 8, kStripY = 250;
// A strip below it breaks the hair station, as its uses would.
const char kBreakStrip[] = R"(
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    table.insert(t, swtCustomButton { name = 'btnBreakHair', x = 0, y = 320, w = 16, h = 100, command = function()
      print('hair station broken ' .. tostring(game_probe.breakStation('hair')))
    end })
  end
  return makeDialog(t)
end
)";
constexpr int kBreakStripX = 8, kBreakStripY = 370;
// Where the studio puts the hair station and the bin (location1.xml, game
// units 100,300 and 740,420), in pixels.
constexpr FrameRegion kHairStation = {95, 320, 145, 400, 1}, kBin = {868, 475, 908, 535, 1};

// The probe lines' fields after a name: "events 0,0,8" gives {0, 0, 8}.
std::vector<int> Numbers(const std::string& line, const std::string& name) {
  std::vector<int> numbers;
  const size_t at = line.find(name + " ");
  if (at == std::string::npos) return numbers;
  std::istringstream in(line.substr(at + name.size() + 1));
  std::string list;
  in >> list;
  std::replace(list.begin(), list.end(), ',', ' ');
  std::istringstream items(list);
  for (int n; items >> n;) numbers.push_back(n);
  return numbers;
}

// The sandwich on the counter, or where it stands on its top.
bool SandwichOn(const FloorSight& floor, const FrameRegion& counter) {
  constexpr unsigned kSandwichFilling = 0xE3C16F;
  const FrameBox onTheCounter = {counter.left - 20, counter.top - 80, counter.right + 21, counter.bottom + 1};
  return floor.Find(kSandwichBread, onTheCounter, 30, 6).Found() || floor.Find(kSandwichFilling, onTheCounter, 30, 6).Found();
}

// A tap on a thing, then what the frame shows a moment later: whether the
// thing shows the refused sign, and how many queued markers stand on it
// (`margin` around it; a tight one for an actor between two chairs).
void TapAndSee(FloorSight& floor, const FrameRegion& thing, const std::string& name, bool refused, int markers,
               int margin = 60) {
  floor.Tap(thing, 100);
  floor.Look(250, name);
  EXPECT_EQ(floor.RefusedSignOver(thing), refused) << floor.Where();
  EXPECT_EQ(floor.MarkersAround(thing, margin), markers) << "queued errands " << floor.Where();
}

// A sign shows at once, still reads a second later, and is gone after two.
void ExpectTheSignToLast(FloorSight& floor, const FrameRegion& thing, const std::string& name) {
  EXPECT_TRUE(floor.RefusedSignOver(thing)) << floor.Where();
  floor.Look(1100, name + "_later");
  EXPECT_TRUE(floor.RefusedSignOver(thing)) << "gone at once " << floor.Where();
  floor.Look(1000, name + "_gone");
  EXPECT_FALSE(floor.RefusedSignOver(thing)) << "the sign stays " << floor.Where();
}

// The first actors seated: the scripts, a tap on an actor with no script
// for her, the camera man dragged onto the camera before the set is ready;
// returns the actors asking for the red and the blue script.
void ServeTheScripts(FloorSight& floor, FrameRegion& redActor, FrameRegion& blueActor) {
  floor.LookAtFloor(kFloorRuns + 6000, "seated");
  std::vector<FrameRegion> bubbles = floor.ChairBubbles();
  ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
  const FrameRegion red = floor.ScriptOnTheShelf(kSightRedScriptBand), blue = floor.ScriptOnTheShelf(kSightBlueScriptBand);
  ASSERT_TRUE(red.Found() && blue.Found()) << floor.Where();
  EXPECT_FALSE(floor.RefusedSign().Found()) << floor.Where();
  const bool firstRed = floor.AsksForRed(bubbles[0]);
  redActor = floor.FigureUnder(bubbles[firstRed ? 0 : 1]);
  blueActor = floor.FigureUnder(bubbles[firstRed ? 1 : 0]);
  ASSERT_TRUE(redActor.Found() && blueActor.Found()) << floor.Where();

  // The camera man onto the camera while the director still wants props:
  // he glides back and the camera shows the sign.
  const FrameRegion camera = floor.Find(kSightCameraBody, kFloorArea, 200);
  const FrameRegion cameraMan = floor.Find(kSightCameraManSweater, kFloorArea, 300);
  ASSERT_TRUE(camera.Found() && cameraMan.Found()) << floor.Where();
  floor.Drag(cameraMan, camera);
  floor.Look(600, "camera_not_ready");
  ExpectTheSignToLast(floor, camera, "camera_not_ready");
  EXPECT_TRUE(floor.Find(kSightCameraManSweater, FloorSight::Around(cameraMan, 10), 100).Found())
      << "he is back by his camera " << floor.Where();

  // The red script tapped twice: the first tap sends the heroine, the
  // second is refused at once, with the sign on the script.
  TapAndSee(floor, red, "script_tapped_once", false, 1);
  TapAndSee(floor, red, "script_tapped_twice", true, 1);
  // The red actor then takes her errand; the blue one has no script coming
  // for him: his tap is refused, not queued.
  TapAndSee(floor, redActor, "red_actor_tapped", false, 1, 5);
  TapAndSee(floor, blueActor, "blue_actor_refused", true, 0, 5);
  // His script fetched, his tap is taken.
  floor.Tap(blue, 100);
  floor.Tap(blueActor, 350);
  floor.Look(500, "blue_actor_tapped");
  EXPECT_EQ(floor.MarkersAround(blueActor, 5), 1) << floor.Where();
}

// The player's moves; a failed step ends them, the frames so far kept.
void PlayTheErrands(FloorSight& floor) {
  FrameRegion redActor, blueActor;
  ServeTheScripts(floor, redActor, blueActor);
  if (::testing::Test::HasFatalFailure()) return;

  // The red actor reads her script once it is hers: dragged then, she
  // stays in her chair and the sign shows on her.
  ASSERT_TRUE(floor.WaitForBubble(redActor, false, "reading", 15000)) << floor.Where();
  EXPECT_FALSE(floor.RefusedSignOver(redActor)) << floor.Where();
  floor.Drag(redActor, FrameRegion{440, 440, 480, 480, 1});
  floor.Look(500, "reading_dragged");
  EXPECT_TRUE(floor.RefusedSignOver(redActor)) << floor.Where();
  EXPECT_FALSE(Near(PixelOf(floor.Frame(), redActor.MiddleX(), redActor.MiddleY()), kSightFloor, 10))
      << "she stays seated " << floor.Where();

  // The juice maker tapped twice, 200 ms apart, then the blue actor, done
  // with his script: two markers read at the maker; the heroine brings the
  // juice and the actor drinks it.
  // He has read it once his own bubble asks for something else than a
  // script.
  bool read = false;
  for (int waited = 0; waited < 15000 && !read; waited += 1000) {
    floor.Look(1000, "read");
    for (const FrameRegion& bubble : floor.ChairBubbles()) {
      if (std::abs(floor.FigureUnder(bubble).MiddleX() - blueActor.MiddleX()) > 30) continue;
      read = !floor.Find(kSightBlue, FloorSight::Around(bubble, 0), 30, 6).Found();
    }
  }
  ASSERT_TRUE(read) << floor.Where();
  floor.LookAtFloor(300, "before_juice");
  const FrameRegion cooler = floor.Whole(floor.Find(kCoolerBand, kFloorArea, 200));
  ASSERT_TRUE(cooler.Found()) << floor.Where();
  floor.Tap(cooler, 100);
  floor.Tap(cooler, 300);
  floor.Look(350, "juice_tapped_twice");
  EXPECT_EQ(floor.MarkersAround(cooler), 2) << floor.Where();
  floor.Tap(blueActor, 200);
  // Once the heroine is there, the maker's timer shows, and fills as the
  // juice is made: a round timer, not a disc that stays the same.
  const FrameBox aroundTheCooler = FloorSight::Around(cooler, 60);
  int started = 0;
  for (int waited = 0; waited < 8000 && started < 20; waited += 250) {
    floor.Look(250, "juice_timer");
    started = PixelsOf(floor.Frame(), kTimer, aroundTheCooler, 8);
  }
  ASSERT_GE(started, 20) << "no timer " << floor.Where();
  floor.Look(1500, "juice_timer_later");
  EXPECT_GT(PixelsOf(floor.Frame(), kTimer, aroundTheCooler, 8), started * 13 / 10) << floor.Where();
  const FrameBox onTheCooler = {cooler.left - 10, cooler.top - 60, cooler.right + 11, cooler.top + 30};
  floor.LookAtFloor(10000, "juice_served");
  EXPECT_FALSE(floor.Find(kJuice, onTheCooler, 20, 10).Found()) << "no juice left on the maker " << floor.Where();

  // The empty counter shows no sandwich. One tap on it, then nine on the
  // bin at a player's pace: the last is one past her nine errands and is
  // refused; the bin's eight markers read apart, all on the screen, left of
  // the bin by the screen's edge.
  FrameRegion front = floor.Find(kCounterFront, kFloorArea, 300, 8);
  if (!front.Found()) front = floor.Find(kCounterFrontLit, kFloorArea, 300, 12);
  // Its front panel: the actor who waits to come in may stand beside it.
  const FrameRegion counter = front;
  ASSERT_TRUE(counter.Found()) << floor.Where();
  EXPECT_FALSE(SandwichOn(floor, counter)) << "a sandwich on the empty counter " << floor.Where();
  floor.Tap(counter, 100);
  for (int tap = 0; tap < 9; ++tap) floor.Tap(kBin, 300 + 250 * tap);
  floor.Look(300 + 250 * 9, "nine_errands");
  const std::vector<FrameRegion> markers = floor.Markers(FloorSight::Around(kBin, 140));
  EXPECT_EQ(markers.size(), 8u) << floor.Where();
  for (const FrameRegion& disc : markers) {
    EXPECT_TRUE(disc.left > 0 && disc.right < floor.Frame().Width() - 1 && disc.bottom < floor.Frame().Height() - 1 &&
                disc.count >= 120)
        << "a marker off the screen: " << disc.Describe() << " " << floor.Where();
  }
  EXPECT_TRUE(floor.RefusedSignOver(kBin)) << "the tenth tap's sign " << floor.Where();
  // The counter made its sandwich, which stands there.
  bool made = false;
  for (int waited = 0; waited < 12000 && !made; waited += 1000) {
    floor.Look(1000, "sandwich_made");
    made = SandwichOn(floor, counter);
  }
  EXPECT_TRUE(made) << "no sandwich on the counter " << floor.Where();
  // She works through her errands at the bin.
  bool done = false;
  for (int waited = 0; waited < 15000 && !done; waited += 1000) {
    floor.Look(1000, "errands_done");
    done = floor.Markers(kFloorArea).empty();
  }
  ASSERT_TRUE(done) << floor.Where();

  // The camera man falls asleep and asks for a sandwich: a tap on him
  // alone is refused; one tap on the counter takes the one standing there,
  // and he, tapped after, eats it; while he eats he can be neither dragged
  // nor sent for.
  const FrameRegion sweater = floor.Find(kSightCameraManSweater, kFloorArea, 300);
  ASSERT_TRUE(sweater.Found()) << floor.Where();
  // Taken by his sweater: the camera beside him makes one drawn thing with him.
  const FrameRegion cameraMan = sweater;
  ASSERT_TRUE(floor.WaitForBubble(cameraMan, true, "asleep", 40000)) << floor.Where();
  // Tapped first, with no sandwich on its way, he shows the sign and no
  // walk to him is queued.
  TapAndSee(floor, cameraMan, "asleep_tapped", true, 0);
  floor.Tap(counter, 100);
  floor.Look(350, "counter_tapped_once");
  EXPECT_EQ(floor.MarkersAround(counter), 1) << floor.Where();
  floor.Tap(cameraMan, 200);
  ASSERT_TRUE(floor.WaitForBubble(cameraMan, false, "fed", 20000)) << floor.Where();
  EXPECT_FALSE(SandwichOn(floor, counter)) << "a sandwich left " << floor.Where();
  EXPECT_FALSE(floor.RefusedSignOver(cameraMan)) << floor.Where();
  floor.Drag(cameraMan, FrameRegion{440, 440, 480, 480, 1});
  floor.Look(500, "eating_dragged");
  EXPECT_TRUE(floor.RefusedSignOver(cameraMan)) << floor.Where();
  EXPECT_EQ(floor.MarkersAround(cameraMan), 0) << "no walk to him is queued " << floor.Where();
  // Once the sign has gone, he is seen where he eats.
  floor.Look(1700, "eating_dragged_later");
  EXPECT_FALSE(floor.RefusedSignOver(cameraMan)) << floor.Where();
  EXPECT_TRUE(floor.Find(kSightCameraManSweater, FloorSight::Around(sweater, 10), 100).Found())
      << "he stays where he eats " << floor.Where();

  // The hair station breaks; he, done eating, is dragged onto it and
  // repairs it; tapped then, he shows the sign and no walk is queued, a
  // second time as the first.
  floor.Look(1500, "done_eating");
  floor.Tap(FrameRegion{kBreakStripX, kBreakStripY, kBreakStripX, kBreakStripY, 1}, 100);
  floor.Look(300, "hair_broken");
  floor.Drag(cameraMan, kHairStation);
  floor.Look(800, "repairing");
  const FrameRegion repairing = floor.Find(kSightCameraManSweater, FloorSight::Around(kHairStation, 40), 300);
  ASSERT_TRUE(repairing.Found()) << "he repairs the station " << floor.Where();
  for (int tap = 1; tap <= 2; ++tap) TapAndSee(floor, repairing, "repairing_tapped_" + std::to_string(tap), true, 0);
}

TEST(FloorHands, TwoTapsAreTwoErrandsInOrderAndATouchNotTakenShowsItsSign) {
  LiveGame game;
  // Frames of 50 ms: every check goes by what a frame shows a while after a
  // move, none by a single frame's step, and a third of the frames drawn
  // keeps the run short.
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  PreloadGameProbe(game);
  game.AfterMain(kHandsProbe + kBreakStrip);
  BeginOnTheFloor(game);
  FloorSight floor(game);
  try {
    PlayTheErrands(floor);
    floor.Tap(FrameRegion{kStripX, kStripY, kStripX, kStripY, 1}, 100);
    floor.Look(200, "end");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("floor_hands");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<std::string> probes = result.Lines("hands probe ");
  ASSERT_EQ(probes.size(), 1u) << result.output;
  // Both scripts given (event 0 each), the camera man fed (26); one juice.
  const std::vector<int> events = Numbers(probes[0], "events");
  EXPECT_EQ(std::count(events.begin(), events.end(), 0), 2) << probes[0];
  EXPECT_EQ(std::count(events.begin(), events.end(), 26), 1) << probes[0];
  EXPECT_EQ(Numbers(probes[0], "juices"), std::vector<int>{1}) << probes[0];
}

// The level's food chance reaches its actors, seen on the first level (its
// lesson skipped) with its own food chance set and every actor's chance of
// hunger made certain: served their scripts, the seated actors then ask
// for a sandwich at a chance of 100, each of them, and at 0 none does, each
// asking for the hair station instead.
TEST(FloorHands, TheLevelsFoodChanceMakesItsActorsHungry) {
  constexpr unsigned kSandwichFilling = 0xE3C16F;
  for (const int chance : {100, 0}) {
    SCOPED_TRACE("food chance " + std::to_string(chance));
    LiveGame game;
    game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    game.EditAsset("config.xml", [](std::string& text) {
      for (size_t at = text.find("<chance_food value=\"20\"/>"); at != std::string::npos;
           at = text.find("<chance_food value=\"20\"/>", at)) {
        text.replace(at, 26, "<chance_food value=\"100\"/>");
      }
    });
    game.EditAsset("locations/location1.xml", [chance](std::string& text) {
      const size_t at = text.find("<food chance=\"10\"/>");
      ASSERT_NE(at, std::string::npos);
      text.replace(at, 20, "<food chance=\"" + std::to_string(chance) + "\"/>");
    });
    BeginOnTheFloor(game);
    FloorSight floor(game);
    int asked = 0, hungry = 0;
    try {
      floor.LookAtFloor(kFloorRuns + 6000, "seated");
      const std::vector<FrameRegion> bubbles = floor.ChairBubbles();
      ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
      std::vector<FrameRegion> actors;
      for (const FrameRegion& bubble : bubbles) actors.push_back(floor.FigureUnder(bubble));
      const FrameRegion red = floor.ScriptOnTheShelf(kSightRedScriptBand), blue = floor.ScriptOnTheShelf(kSightBlueScriptBand);
      ASSERT_TRUE(red.Found() && blue.Found() && actors[0].Found() && actors[1].Found()) << floor.Where();
      const bool firstRed = floor.AsksForRed(bubbles[0]);
      floor.Tap(red, 100);
      floor.Tap(blue, 350);
      floor.Tap(actors[firstRed ? 0 : 1], 600);
      floor.Tap(actors[firstRed ? 1 : 0], 850);
      // Each actor's next wish, once the script is read.
      std::vector<bool> seen(actors.size(), false);
      for (int waited = 0; waited < 25000 && asked < int(actors.size()); waited += 1000) {
        floor.Look(1000, "next_wish");
        for (const FrameRegion& bubble : floor.ChairBubbles()) {
          const FrameBox box = FloorSight::Around(bubble, 0);
          if (floor.Find(kSightRed, box, 30, 6).Found() || floor.Find(kSightBlue, box, 30, 6).Found()) continue;
          for (size_t a = 0; a < actors.size(); ++a) {
            if (seen[a] || std::abs(floor.FigureUnder(bubble).MiddleX() - actors[a].MiddleX()) > 30) continue;
            seen[a] = true;
            ++asked;
            if (floor.Find(kSandwichFilling, box, 40, 8).Found()) ++hungry;
          }
        }
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const RunResult result = game.FinishKeepingFrames("floor_hunger_" + std::to_string(chance));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(asked, 2) << "both actors ask for their next need";
    EXPECT_EQ(hungry, chance == 100 ? 2 : 0);
  }
}

// The goal's line under the top bar (game.lua), pixels.
constexpr FrameRegion kGoalLine = {500, 70, 710, 110, 1};

// The heroine by her dress, its lit side or its shaded one (a sign on the
// maker she stands at may cover the first).
constexpr unsigned kHeroineDressShade = 0xC85F09;
FrameRegion HeroineIn(const FloorSight& floor) {
  const FrameRegion lit = floor.Find(kSightHeroineDress, kFloorArea, 200, 6);
  return lit.Found() ? lit : floor.Find(kHeroineDressShade, kFloorArea, 200, 6);
}

// What a lesson's panel in the frame covers of the heroine, the props'
// shelf, the bin, the chairs' wishes and the goal ("" for nothing).
std::string CoveredByThePanel(const FloorSight& floor, const FrameRegion& panel) {
  std::string covered;
  // Her figure's middle half: a panel's edge on her skirt's hem leaves her
  // in view.
  const FrameRegion dress = HeroineIn(floor);
  const FrameRegion heroine = {dress.left + dress.Width() / 4, dress.top, dress.right - dress.Width() / 4, dress.bottom, 1};
  if (!dress.Found() || Overlap(panel, heroine)) covered += " the heroine";
  if (Overlap(panel, kSightPropsShelf)) covered += " the props' shelf";
  if (Overlap(panel, kGoalLine)) covered += " the goal";
  const FrameRegion bin = floor.Find(0x707478, kFloorArea, 200, 6);
  if (!bin.Found() || Overlap(panel, bin)) covered += " the bin";
  for (const FrameRegion& bubble : ColourPieces(floor.Frame(), kSightBubble, kFloorArea, 800, 2)) {
    const FrameRegion wish = {bubble.MiddleX() - 8, bubble.MiddleY() - 4, bubble.MiddleX() + 8, bubble.MiddleY() + 4, 1};
    if (Overlap(panel, wish)) covered += " a wish " + bubble.Describe();
  }
  return covered;
}

// An errand her hands will be too full for is refused at the tap, never
// numbered: the juice asked for after both scripts (the first tap on the
// maker only starts it making one, the second would take it) shows the sign
// on the maker and no second marker, and no lesson while her hands are only
// going to be full. Once she holds both scripts, the juice tapped again is
// refused at once with her hands-full bubble and, the first time, the
// lesson's panel, which leaves her, the props' shelf, the bin, the actors'
// wishes and the goal under the top bar in view; Got it closes it. The
// next script the writer brings, tapped then, is refused the same way,
// with her bubble and without the panel.
TEST(FloorHands, AnErrandHerFullHandsCannotTakeIsRefusedAtTheTapAndTheLessonComesOnceWhenTheyAreFull) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  BeginOnTheFloor(game);
  FloorSight floor(game);
  floor.LookAtFloor(kFloorRuns + 6000, "seated");
  const std::filesystem::path kept = std::filesystem::current_path() / "game_screen_shots" / "floor_hands_full";
  std::filesystem::remove_all(kept);
  const FrameRegion red = floor.ScriptOnTheShelf(kSightRedScriptBand), blue = floor.ScriptOnTheShelf(kSightBlueScriptBand);
  const FrameRegion cooler = floor.Whole(floor.Find(kCoolerBand, kFloorArea, 200));
  ASSERT_TRUE(red.Found() && blue.Found() && cooler.Found()) << floor.Where();
  // Both scripts fetched, then the juice: its first tap makes one, its
  // second would take it into hands that will be full.
  floor.Tap(red, 100);
  floor.Tap(blue, 400);
  floor.Tap(cooler, 700);
  floor.Look(1000, "juice_asked");
  EXPECT_EQ(floor.MarkersAround(cooler), 1) << floor.Where();
  EXPECT_FALSE(floor.RefusedSignOver(cooler)) << floor.Where();
  floor.Tap(cooler, 100);
  floor.Look(250, "juice_refused_at_the_tap");
  KeepFrame(game.FramePath("juice_refused_at_the_tap"), kept, "juice_refused_at_the_tap");
  EXPECT_TRUE(floor.RefusedSignOver(cooler)) << floor.Where();
  EXPECT_EQ(floor.MarkersAround(cooler), 1) << "the refused juice is numbered " << floor.Where();
  floor.Look(600, "juice_refused_later");
  EXPECT_FALSE(floor.Panel().Found()) << "the lesson for hands only going to be full " << floor.Where();
  // She works through her errands: both scripts in her hands.
  bool done = false;
  for (int waited = 0; waited < 15000 && !done; waited += 500) {
    floor.Look(500, "scripts_fetched");
    done = floor.Markers(kFloorArea).empty() && !floor.RefusedSign().Found();
  }
  ASSERT_TRUE(done) << floor.Where();
  for (int time = 0; time < 2; ++time) {
    const std::string name = time == 0 ? "lesson" : "again";
    FrameRegion tapped = cooler;
    if (time == 1) {
      // The writer puts the next script on the shelf (those in her hands
      // are elsewhere).
      tapped = FrameRegion{};
      auto onTheShelf = [&](const FrameRegion& script) {
        return script.Found() && (std::abs(script.MiddleX() - red.MiddleX()) < 40 ||
                                  std::abs(script.MiddleX() - blue.MiddleX()) < 40) &&
               std::abs(script.MiddleY() - red.MiddleY()) < 40;
      };
      for (int waited = 0; waited < 30000 && !tapped.Found(); waited += 500) {
        floor.Look(500, "next_script");
        for (unsigned band : {kSightRedScriptBand, kSightBlueScriptBand}) {
          const FrameRegion script = floor.ScriptOnTheShelf(band);
          if (!tapped.Found() && onTheShelf(script)) tapped = script;
        }
      }
      ASSERT_TRUE(tapped.Found()) << "no script brought " << floor.Where();
    }
    floor.Tap(tapped, 300);
    floor.Look(350, name);
    KeepFrame(game.FramePath(name), kept, name);
    EXPECT_TRUE(floor.RefusedSignOver(tapped)) << floor.Where();
    EXPECT_EQ(floor.MarkersAround(tapped), 0) << "a refused errand numbered " << floor.Where();
    const FrameRegion heroine = HeroineIn(floor);
    EXPECT_TRUE(heroine.Found() && floor.BubbleBeside(heroine)) << "her bubble " << floor.Where();
    if (time == 0) {
      bool panel = false;
      for (int waited = 0; waited < 2000 && !panel; waited += 250) {
        floor.Look(250, "lesson_up");
        panel = floor.Panel().Found();
      }
      KeepFrame(game.FramePath("lesson_up"), kept, "lesson_up");
      ASSERT_TRUE(panel) << "no lesson " << floor.Where();
      const FrameRegion shown = floor.Panel();
      EXPECT_EQ(CoveredByThePanel(floor, shown), "") << shown.Describe() << " " << floor.Where();
      floor.Tap(floor.LessonButton(), 300);
      floor.Look(800, "lesson_closed");
      EXPECT_FALSE(floor.Panel().Found()) << floor.Where();
    } else {
      floor.Look(1000, "again_later");
      EXPECT_FALSE(floor.Panel().Found()) << "the lesson again " << floor.Where();
    }
  }
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace floor_hands
