// The hired cook at the food maker on the real game, as a player looks at
// it: he cooks standing beside the counter, clear of where the sandwiches
// stand, so that a player sees whether there are any. The copy of the
// bundle the game runs on hires him for the first level and gives its food
// maker the better grade's two places for sandwiches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/live_game.h"

namespace {

using namespace e2e;

// The cook's white coat and hat; the counter's right end with the right
// sandwich's place on it (the food maker stands at 72,600 in the frame, its
// places 24 pixels either side of its middle), and the floor beside it,
// where he stands.
constexpr unsigned kCookWhite = 0xFFFFFF;
constexpr FrameBox kCounterRightEnd = {84, 520, 112, 640}, kBesideTheCounter = {112, 500, 240, 680};

void HireTheCookWithTwoSandwichPlaces(LiveGame& game) {
  const std::string path = game.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(path);
  const std::string name = "<name value=\"location1_level1\"/>";
  const size_t level = location.find(name);
  ASSERT_NE(level, std::string::npos);
  location.insert(level + name.size(), "<helper_free cook=\"true\"/>");
  const std::string one = "<spawnitem parentitem=\"maker_food\" item=\"sandwich\" respawn=\"4000\" x=\"0\" y=\"-35\" offsetDepth=\"5\"/>";
  const size_t spawn = location.find(one);
  ASSERT_NE(spawn, std::string::npos);
  location.replace(spawn, one.size(),
                   "<spawnitem parentitem=\"maker_food\" item=\"sandwich\" respawn=\"4000\" x=\"-20\" y=\"-35\" offsetDepth=\"5\"/>"
                   "<spawnitem parentitem=\"maker_food\" item=\"sandwich\" respawn=\"4000\" x=\"20\" y=\"-35\" offsetDepth=\"5\"/>");
  zvtest::WriteFile(path, location);
}

TEST(FloorCook, TheCookAtTheFoodMakerStandsClearOfItsSandwiches) {
  LiveGame game;
  HireTheCookWithTwoSandwichPlaces(game);
  BeginOnTheFloor(game);
  // Nobody hungry and nothing on the maker: he walks to it and cooks.
  for (int ms : {kFloorRuns + 2500, kFloorRuns + 3500}) {
    const std::shared_ptr<hostkit::Image> frame = game.FrameAt(ms, "cook_at_the_maker_" + std::to_string(ms));
    ASSERT_TRUE(frame);
    EXPECT_GT(PixelsOf(*frame, kCookWhite, kBesideTheCounter, 20), 300) << "the cook is not at the counter";
    EXPECT_EQ(PixelsOf(*frame, kCookWhite, kCounterRightEnd, 20), 0) << "the cook stands over the counter";
  }
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/floor_cook");
  EXPECT_EQ(game.Finish().status, 0);
}

}  // namespace
