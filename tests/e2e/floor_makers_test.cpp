// A maker makes batch after batch on a phone whose frames do not divide its
// batch time, on the first level of the real game (its lesson skipped),
// played on frames of 35 ms (the juice maker's 3 s are 85.7 of them): the
// juice maker tapped shows its timer, which fills, and then a juice on it;
// the juice tapped is carried off and dropped in the bin, which leaves the
// maker bare. The second batch comes as the first did.
#include <gtest/gtest.h>

#include <string>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/live_game.h"

namespace floor_makers {

using namespace e2e;

// Colours of the sample's art (tools/sample_art.txt, anim/art_floor_things.cpp):
// the juice maker's band, a juice, the makers' timers (lime, as the level
// tints them).
constexpr unsigned kJuiceMakerBand = 0x5B9BD5, kJuiceDrink = 0xF4A040, kMakerTimer = 0xBFFF00;
// The bin (location1.xml, game units 740,420), in pixels.
constexpr FrameRegion kGarbageBin = {868, 475, 908, 535, 1};

// Looks every 250 ms, for at most `maxMs`, until `seen` holds; whether it did.
template <class Seen>
bool LookUntil(FloorSight& floor, const std::string& name, int maxMs, Seen seen) {
  for (int waited = 0; waited <= maxMs; waited += 250) {
    floor.LookAtFloor(250, name);
    if (seen()) return true;
  }
  return false;
}

void MakeTwoJuices(FloorSight& floor) {
  floor.LookAtFloor(kFloorRuns + 1500, "floor");
  const FrameRegion maker = floor.Whole(floor.Find(kJuiceMakerBand, kFloorArea, 200));
  ASSERT_TRUE(maker.Found()) << floor.Where();
  const FrameBox aroundTheMaker = FloorSight::Around(maker, 60);
  const FrameBox onTheMaker = {maker.left - 10, maker.top - 60, maker.right + 11, maker.top + 30};
  auto timer = [&] { return PixelsOf(floor.Frame(), kMakerTimer, aroundTheMaker, 8); };
  auto juice = [&] { return floor.Find(kJuiceDrink, onTheMaker, 20, 10).Found(); };
  for (int batch = 1; batch <= 2; ++batch) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    const std::string name = "batch" + std::to_string(batch);
    EXPECT_FALSE(juice()) << "a juice before the batch " << floor.Where();
    EXPECT_LT(timer(), 20) << "a timer before the batch " << floor.Where();
    floor.Tap(maker, 100);
    // The heroine walks there and starts it: the timer shows and fills.
    ASSERT_TRUE(LookUntil(floor, name + "_timer", 8000, [&] { return timer() >= 20; })) << "no timer " << floor.Where();
    const int started = timer();
    floor.LookAtFloor(1500, name + "_timer_later");
    EXPECT_GT(timer(), started * 13 / 10) << "the timer does not fill " << floor.Where();
    ASSERT_TRUE(LookUntil(floor, name + "_made", 4000, juice)) << "no juice " << floor.Where();
    EXPECT_LT(timer(), 20) << "the timer stays " << floor.Where();
    // Carried off and dropped in the bin: the maker stands bare.
    floor.Tap(maker, 100);
    floor.Tap(kGarbageBin, 400);
    ASSERT_TRUE(LookUntil(floor, name + "_dropped", 12000, [&] { return !juice() && floor.Markers(kFloorArea).empty(); }))
        << floor.Where();
  }
}

TEST(FloorMakers, AMakerMakesItsNextBatchOnFramesThatDoNotDivideItsTime) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "35";
  BeginOnTheFloor(game);
  FloorSight floor(game);
  const RunResult result = game.PlayAndFinish("floor_makers", [&] { MakeTwoJuices(floor); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace floor_makers
