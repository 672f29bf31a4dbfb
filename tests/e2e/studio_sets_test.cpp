// The three studios in the real game, as the player sees their first level:
// each shows its own set and its own floor, as its location file names them
// (the hospital, the courtroom, the space ship), and none of another
// studio's; its goal line reads over its backdrop. A studio is told by the
// colours only its own pictures use. A bonus level of the last studio keeps
// its title in the top bar, which runs edge to edge, and its time bar off
// the floor's chairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/front_end_frames.h"
#include "e2e/game_screen_run.h"
#include "e2e/store_run.h"
#include "e2e/studio_colours.h"

namespace {

using namespace e2e;

struct Studio {
  const char* name;
  int location;
  // Its set's picture and its floor's (the first studio's floor is the level
  // screen's own).
  const char* set;
  const char* floor;
};

const Studio kStudios[] = {{"hospital", 0, "set_hospital", "studio_floor"},
                           {"courtroom", 1, "set_courtroom", "backdrop_courtroom"},
                           {"space", 2, "set_space", "backdrop_space"},
                           {"western", 3, "set_western", "backdrop_western"},
                           {"gala", 4, "set_stage", "backdrop_stage"}};
constexpr size_t kStudioCount = std::size(kStudios);

// The studio's first level, its goal summary closed: the floor as the
// player plays on it.
std::string FirstLevelFrame(GameRun& run, const Studio& studio) {
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
      "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)");
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(" + std::to_string(studio.location) + ", 0) end");
  // The first studio's first level opens with a lesson, skipped so that
  // its panel leaves the floor in view.
  const std::string skipLesson = studio.location == 0 ? Tap(7500, kLevelSkipX, kLevelSkipY) : std::string();
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4000, kComicSkipX, kComicButtonY) +
            Tap(6500, kGoalSummaryOkX, kGoalSummaryOkY) + skipLesson + "8500 screenshot floor\n");
  const RunResult result = run.StartGame(8500 / 100 + 10);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::string frame = NamedFrame(run, "floor");
  KeepFrame(frame, std::filesystem::current_path() / "game_screen_shots", std::string("studio_") + studio.name);
  return frame;
}

TEST(StudioSets, EachStudioShowsItsOwnSetAndFloor) {
  std::vector<GameRun> runs(kStudioCount);
  std::vector<Histogram> frames;
  for (const Studio& studio : kStudios) {
    const std::string frame = FirstLevelFrame(runs[size_t(studio.location)], studio);
    frames.push_back(ColoursOf(frame));
    // The level's title, its studio's name and its number, is read whole in
    // the bar before the first slate (x 250).
    const std::shared_ptr<hostkit::Image> drawn = DrawnFrame(frame);
    ASSERT_TRUE(drawn) << studio.name;
    const Rect title = InkBox(*drawn, Rect{0, 8, 250, 56}, LightInk);
    EXPECT_GT(title.right - title.left, 150) << studio.name << "'s title";
    EXPECT_LT(title.right, 240) << studio.name << "'s title runs under the slates";
    // The goal line under the bar reads over every backdrop: its pale
    // letters are edged in dark, on light sand and sky as on dark floors.
    const Rect goal = InkBox(*drawn, Rect{500, 70, 710, 110}, LightInk);
    ASSERT_GT(goal.right - goal.left, 60) << studio.name << "'s goal line";
    int edge = 0;
    for (int y = goal.top; y < goal.bottom; ++y) {
      for (int x = goal.left; x < goal.right; ++x) edge += DarkInk(PixelOf(*drawn, x, y));
    }
    EXPECT_GT(edge, 300) << studio.name << "'s goal line has no dark edge to its letters";
  }
  // Each studio's own colours, from its pictures in the bundle.
  const std::string art = runs[0].bundle + "/assets/gpx/art/";
  std::vector<Histogram> sets, floors;
  for (const Studio& studio : kStudios) {
    sets.push_back(ColoursOf(art + studio.set + ".png"));
    floors.push_back(ColoursOf(art + studio.floor + ".png"));
  }
  for (size_t s = 0; s < kStudioCount; ++s) {
    std::vector<Histogram> others;
    for (size_t o = 0; o < kStudioCount; ++o) {
      if (o == s) continue;
      others.push_back(sets[o]);
      others.push_back(floors[o]);
    }
    const std::set<unsigned> ownSet = OwnColours(sets[s], others), ownFloor = OwnColours(floors[s], others);
    ASSERT_FALSE(ownSet.empty()) << kStudios[s].name;
    ASSERT_FALSE(ownFloor.empty()) << kStudios[s].name;
    for (size_t f = 0; f < kStudioCount; ++f) {
      const int setPixels = CountOf(frames[f], ownSet), floorPixels = CountOf(frames[f], ownFloor);
      if (f == s) {
        EXPECT_GT(setPixels, 2000) << kStudios[f].name << " shows its set";
        EXPECT_GT(floorPixels, 100000) << kStudios[f].name << " shows its floor";
      } else {
        EXPECT_LT(setPixels, 100) << kStudios[f].name << " shows the " << kStudios[s].name << "'s set";
        EXPECT_LT(floorPixels, 100) << kStudios[f].name << " shows the " << kStudios[s].name << "'s floor";
      }
    }
  }
}

// Colours of the sample art: the bonus level's top bar, the title's
// white, the time bar's fill.
constexpr unsigned kBonusBar = 0x3A1E38, kTitle = 0xFFFFFF, kTimeUsed = 0x40C0E0;

TEST(StudioSets, TheLastStudiosBonusLevelKeepsItsTitleInTheBarAndItsTimeBarOffTheChairs) {
  // The studio's first bonus level (the ninth), bought, in a round of six
  // seconds.
  GameRun run;
  bool shortened = false;
  run.EditAsset("locations/location5.xml", [&shortened](std::string& location) {
    const size_t round = location.find("time=\"", location.find("<bonuslevel "));
    if (round == std::string::npos) return;
    location.replace(round, location.find('"', round + 6) + 1 - round, "time=\"6000\"");
    shortened = true;
  });
  ASSERT_TRUE(shortened);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
                "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\ngsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)");
  Append(run, "metamap.lua", "if not gStarted then gStarted = true\n"
                             "gsw_setCurrentUserInt('SETTING_BONUSLEVEL_8_', 1)\n"
                             "gfn_onMapSelectLevel(-9)\ngfn_onMapStartLevel()\nend");
  // Half the round played once the goal summary is closed.
  run.Input(Tap(2500, kPlayX, kPlayY) + Tap(10000, kGoalSummaryOkX, kGoalSummaryOkY) + "13000 screenshot bonus\n");
  const RunResult result = run.StartGame(13000 / 100 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string png = NamedFrame(run, "bonus");
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(png);
  ASSERT_TRUE(frame);
  KeepFrame(png, std::filesystem::current_path() / "game_screen_shots", "bonus_level_9");
  // The bar moves 84 pixels right in a bonus level: its title goes with it,
  // and the corner it leaves is the bar's too.
  const FrameBox corner = {0, 0, 84, 64}, bar = {84, 0, 700, 64};
  EXPECT_EQ(PixelsOf(*frame, kTitle, corner, 8), 0) << "the title runs out of the bar in " << png;
  EXPECT_GT(PixelsOf(*frame, kTitle, bar, 8), 150) << "no title in the bar in " << png;
  EXPECT_GT(PixelsOf(*frame, kBonusBar, corner, 2), 84 * 64 * 9 / 10) << "the bar's corner shows the floor in " << png;
  // The time bar, half used, lies in the top bar, not on the floor, where
  // the chairs stand.
  EXPECT_GT(PixelsOf(*frame, kTimeUsed, {0, 0, 960, 64}, 6), 1000) << "no time bar in the top bar in " << png;
  EXPECT_EQ(PixelsOf(*frame, kTimeUsed, {0, 64, 960, 720}, 6), 0) << "the time bar lies on the floor in " << png;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
