// A finished game's map opened again by a level's pause: on the studio and
// the level played, every level of that studio open, each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/coarse_frames.h"
#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"
#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// Nobody reads the menu's frames: they pass on coarse ones. From there on,
// frames of one key frame of the curtains' cutscenes (made at 30 frames a
// second), about half as many as the default clock's: what is read is the
// map standing still after them, and where the map and the levels are left.
constexpr int kMenuUntil = 1400;
constexpr int kKeyFrameMs = 1000 / 30;
void OnFewerFrames(FrontEndRun& run) {
  OnCoarseFrames(run);
  run.input += std::to_string(kMenuUntil) + " frame-step " + std::to_string(kKeyFrameMs) + "\n";
}
// The frames to `ms` on those.
int FramesTo(int ms) { return CoarseFrames(kMenuUntil) + (ms - kMenuUntil + kKeyFrameMs - 1) / kKeyFrameMs; }

// A level's goal summary closed, then its pause's Map, from `ms` on.
void PauseToTheMap(FrontEndRun& run, int ms) {
  run.input += Tap(ms, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ms + 400, kPauseButtonX, kPauseButtonY) +
               Tap(ms + 800, kPauseX, kMapY);
}

// A player who has played the game to its end. At the start the map opens
// on the last studio's last level, as ever; a level of the second studio
// left for the map brings the map back on it, where the road's buttons
// choose that studio's levels; a level of the third studio likewise.
TEST(FrontEnd, AFinishedGamesMapOpensAgainOnTheStudioAndTheLevelLeftThroughThePause) {
  FrontEndRun run;
  run.DrawFrames();
  OnFewerFrames(run);
  run.Lua(std::string(kGameFinished) + "gProbeNames = { 'lblMetamapVenueName', 'lblMetamapLevel', 'btnLevel9' }\n");
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  Shoot(run, 3100, "map_at_the_start");
  TapAt(run, 3200, VenueSlot(2));
  TapAt(run, 3500, LevelButton(3));
  TapAt(run, 3800, kMapPlay);
  PauseToTheMap(run, 8000);
  run.Probe(10000);
  Shoot(run, 10100, "map_back_on_the_second_studio");
  TapAt(run, 10300, LevelButton(6));
  run.Probe(10600);
  TapAt(run, 10800, VenueSlot(3));
  TapAt(run, 11100, LevelButton(1));
  TapAt(run, 11400, kMapPlay);
  PauseToTheMap(run, 15500);
  run.Probe(17500);
  Shoot(run, 17600, "map_back_on_the_third_studio");
  const e2e::RunResult result = run.Play(FramesTo(17700) + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(GamesStarted(result), (std::vector<std::string>{"trace: game 13", "trace: game 21"})) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 49 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  struct Back {
    int probe;
    const char *selected, *venue, *level;
  } const backs[] = {{1, "selected 13 ", "110 Courtroom studio", "110 Level 4"},
                     {2, "selected 16 ", "110 Courtroom studio", "110 Level 7"},
                     {3, "selected 21 ", "110 Space studio", "110 Level 2"}};
  for (const Back& back : backs) {
    SCOPED_TRACE(back.probe);
    EXPECT_EQ(ProbeOf(result, back.probe, "metamap").substr(0, 12), back.selected) << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, back.probe, "lblMetamapVenueName")), back.venue) << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, back.probe, "lblMetamapLevel")), back.level) << result.output;
    // The studio's last level is open.
    EXPECT_EQ(FlagsAndText(ProbeOf(result, back.probe, "btnLevel9")).substr(0, 2), "11") << result.output;
  }
  // The glow behind the studio whose road is shown (the venue indicator,
  // at the studio's place on the map) moved from the fifth studio to the
  // second, then to the third.
  auto studio = [](int x, int y) { return FrameBox{x, y, x + 56, y + 44}; };
  const FrameBox fifth = studio(546, 88), second = studio(420, 214), third = studio(780, 164);
  const auto atStart = ReadShot(run, "map_at_the_start");
  const auto onSecond = ReadShot(run, "map_back_on_the_second_studio");
  const auto onThird = ReadShot(run, "map_back_on_the_third_studio");
  ASSERT_TRUE(atStart && onSecond && onThird);
  EXPECT_GT(PixelsChanged(*atStart, *onSecond, fifth), 200);
  EXPECT_GT(PixelsChanged(*atStart, *onSecond, second), 200);
  EXPECT_GT(PixelsChanged(*onSecond, *onThird, second), 200);
  EXPECT_GT(PixelsChanged(*onSecond, *onThird, third), 200);
}

}  // namespace
