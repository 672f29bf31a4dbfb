// The level's floor reaches the foot of the screen: its bottom row (the
// actors' chairs, the studio's sign) is drawn there, and an actor seated on
// the lowest chair is served by a touch on its chair below the 640th row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"

// A namespace of its own: the test programs compile in unity batches.
namespace level_bottom_row {

using namespace e2e;

// A strip along the left edge prints the floor's actors ("actor <x>,<y>
// <state>", centres in screen points).
const std::string kActorsProbe = LevelProbeStrip("btnActorsProbe", R"(
      for _, thing in ipairs(game_probe.floor() or {}) do
        if thing.what == 'actor' then print('actor ' .. thing.x .. ',' .. thing.y .. ' ' .. thing.state) end
      end
      local level = game_probe.level()
      print('events ' .. (level and table.concat(level.events, ',') or ''))
      print('probed')
)");

// Screen points: the first chair of the sample's first location (300, 530
// game units), touched below the 640th pixel row; the level's first script.
constexpr int kChairX = 180, kSeatY = 312, kChairTouchY = 330;
constexpr int kScriptX = 366, kScriptY = 90;

// The actors a probe printed ("x,y state" each) and the score events the
// level booked, from `from` in the output.
std::vector<std::string> ActorsOfProbe(const RunResult& result, size_t* from, std::string* events) {
  std::vector<std::string> actors;
  std::istringstream in(result.output.substr(*from));
  for (std::string line; std::getline(in, line);) {
    *from += line.size() + 1;
    if (line == "probed") break;
    if (line.compare(0, 6, "actor ") == 0) actors.push_back(line.substr(6));
    if (line.compare(0, 7, "events ") == 0) *events = "," + line.substr(7) + ",";
  }
  return actors;
}

bool AnyNear(const std::vector<std::string>& actors, int x, int y) {
  for (const std::string& actor : actors) {
    int ax = 0, ay = 0;
    if (std::sscanf(actor.c_str(), "%d,%d", &ax, &ay) == 2 && std::abs(ax - x) <= 12 && std::abs(ay - y) <= 24) {
      return true;
    }
  }
  return false;
}

TEST(LevelBottomRow, TheBottomRowIsDrawnAndAnActorOnTheLowestChairIsServedByATouchThere) {
  GameRun run;
  PreloadGameProbe(run);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(std::string(kTimedTraces) + kActorsProbe);
  const int ok = kSummaryOpens + 600, skip = ok + 700, seated = skip + 6000;
  std::string input =
      IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(skip, kLevelSkipX, kLevelSkipY);
  // With a script in hand the heroine gives it to the actor whose chair
  // the player touches (event 0).
  input += Tap(seated, 4, 125) + Tap(seated + 200, kScriptX, kScriptY) + Tap(seated + 500, kChairX, kChairTouchY);
  input += Tap(seated + 6000, 4, 125);
  run.Input(input);
  const RunResult result = run.StartGame((seated + 6200) / 100 + 10);
  ASSERT_EQ(result.status, 0) << result.output;

  size_t from = 0;
  std::string before, after;
  const std::vector<std::string> actors = ActorsOfProbe(result, &from, &before);
  ActorsOfProbe(result, &from, &after);
  EXPECT_TRUE(AnyNear(actors, kChairX, kSeatY)) << "an actor sits on the first chair\n" << result.output;
  EXPECT_EQ(before.find(",0,"), std::string::npos) << result.output;
  EXPECT_NE(after.find(",0,"), std::string::npos) << "the script was given\n" << result.output;

  // The bottom 80 rows show the floor's things, not only its colour.
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(run.Screenshot());
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Height(), 720);
  int things = 0;
  for (int y = 640; y < 720; ++y) {
    for (int x = 0; x < frame->Width(); ++x) {
      const uint8_t* p = &frame->Rgba()[(size_t(y) * frame->Width() + x) * 4];
      if (((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) != 0x7A6E60u) ++things;
    }
  }
  EXPECT_GT(things, 3000);
  KeepScreenshot(run, "level_bottom_row");
}

}  // namespace level_bottom_row
