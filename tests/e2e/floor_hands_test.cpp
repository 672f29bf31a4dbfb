// The floor as a player's hands play it, on the first level of the real
// game (its lesson skipped), each thing tapped or dragged where it is drawn
// and found by its colours in the frame looked at just before:
// - two taps on a maker at a player's pace are two errands, done in order:
//   the juice maker tapped twice brings a juice, and the actor tapped after
//   drinks it; the sandwich counter tapped twice brings a sandwich, and the
//   sleeping camera man tapped after eats it; nothing is left on the maker,
//   each tap's numbered marker reads beside the other's, and the maker's
//   timer fills as it works;
// - a touch the floor does not take shows its "no" sign over what refused
//   it, and only then: a script tapped twice (the heroine already goes for
//   it), an actor reading her script, the camera man eating, each dragged.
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

// The player's moves; a failed step ends them, the frames so far kept.
void PlayTheErrands(FloorSight& floor) {
  // The first actors sit on their chairs, each asking for a script.
  floor.LookAtFloor(kFloorRuns + 6000, "seated");
  std::vector<FrameRegion> bubbles = floor.ChairBubbles();
  ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
  const FrameRegion red = floor.ScriptOnTheShelf(kSightRedScriptBand), blue = floor.ScriptOnTheShelf(kSightBlueScriptBand);
  ASSERT_TRUE(red.Found() && blue.Found()) << floor.Where();
  EXPECT_FALSE(floor.RefusedSignOver(red)) << floor.Where();

  // The red script tapped twice: the first tap sends the heroine, the
  // second is refused at once, with the sign over the script.
  floor.Tap(red, 100);
  floor.Look(150, "script_tapped_once");
  EXPECT_FALSE(floor.RefusedSignOver(red)) << floor.Where();
  EXPECT_EQ(floor.MarkersAround(red), 1) << floor.Where();
  floor.Tap(red, 50);
  floor.Look(150, "script_tapped_twice");
  EXPECT_TRUE(floor.RefusedSignOver(red)) << floor.Where();
  EXPECT_EQ(floor.MarkersAround(red), 1) << "the refused tap is not queued " << floor.Where();
  floor.Tap(blue, 100);
  // Each actor served the script it asks for.
  const bool firstRed = floor.AsksForRed(bubbles[0]);
  const FrameRegion redActor = floor.FigureUnder(bubbles[firstRed ? 0 : 1]);
  const FrameRegion blueActor = floor.FigureUnder(bubbles[firstRed ? 1 : 0]);
  ASSERT_TRUE(redActor.Found() && blueActor.Found()) << floor.Where();
  floor.Tap(redActor, 250);
  floor.Look(250, "scripts_asked");
  floor.Tap(blueActor, 50);
  floor.Look(1000, "sign_gone");
  EXPECT_FALSE(floor.RefusedSignOver(red)) << "the sign shows for a moment " << floor.Where();

  // The red actor reads her script once it is hers: dragged then, she
  // stays in her chair and the sign shows over her.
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
  ASSERT_TRUE(floor.WaitForBubble(blueActor, true, "read", 15000)) << floor.Where();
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

  // The camera man falls asleep and asks for a sandwich: the counter
  // tapped twice, then he; he eats it, and while he eats he cannot be
  // dragged.
  const FrameRegion sweater = floor.Find(kSightCameraManSweater, kFloorArea, 300);
  ASSERT_TRUE(sweater.Found()) << floor.Where();
  // Taken by his sweater: the camera beside him makes one drawn thing with him.
  const FrameRegion cameraMan = sweater;
  ASSERT_TRUE(floor.WaitForBubble(cameraMan, true, "asleep", 40000)) << floor.Where();
  FrameRegion front = floor.Find(kCounterFront, kFloorArea, 300, 8);
  if (!front.Found()) front = floor.Find(kCounterFrontLit, kFloorArea, 300, 12);
  // Its front panel: the actor who waits to come in may stand beside it.
  const FrameRegion counter = front;
  ASSERT_TRUE(counter.Found()) << floor.Where();
  floor.Tap(counter, 100);
  floor.Tap(counter, 300);
  floor.Look(350, "counter_tapped_twice");
  EXPECT_EQ(floor.MarkersAround(counter), 2) << floor.Where();
  floor.Tap(cameraMan, 200);
  ASSERT_TRUE(floor.WaitForBubble(cameraMan, false, "fed", 20000)) << floor.Where();
  const FrameBox onTheCounter = {counter.left - 20, counter.top - 80, counter.right + 21, counter.bottom + 1};
  EXPECT_FALSE(floor.Find(kSandwichBread, onTheCounter, 30, 6).Found()) << "no sandwich left " << floor.Where();
  EXPECT_FALSE(floor.RefusedSignOver(cameraMan)) << floor.Where();
  floor.Drag(cameraMan, FrameRegion{440, 440, 480, 480, 1});
  floor.Look(500, "eating_dragged");
  EXPECT_TRUE(floor.RefusedSignOver(cameraMan)) << floor.Where();
  EXPECT_TRUE(floor.Find(kSightCameraManSweater, FloorSight::Around(sweater, 10), 100).Found())
      << "he stays where he eats " << floor.Where();
}

TEST(FloorHands, TwoTapsAreTwoErrandsInOrderAndATouchNotTakenShowsItsSign) {
  LiveGame game;
  // Frames of 50 ms: every check goes by what a frame shows a while after a
  // move, none by a single frame's step, and a third of the frames drawn
  // keeps the run short.
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  PreloadGameProbe(game);
  game.AfterMain(kHandsProbe);
  game.Begin();
  game.Send(IntoTheFloorWithoutItsLesson());
  FloorSight floor(game);
  try {
    PlayTheErrands(floor);
    floor.Tap(FrameRegion{kStripX, kStripY, kStripX, kStripY, 1}, 100);
    floor.Look(200, "end");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.Finish();
  game.KeepFrames(std::filesystem::current_path() / "game_screen_shots" / "floor_hands");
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

}  // namespace floor_hands
