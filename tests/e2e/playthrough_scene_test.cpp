// The first level's floor played on the real program as a player would:
// one scene filmed by taps and drags (playthrough/film_a_scene.txt), and a
// scene lost by waiting. Checked through the game probe: the score events
// the level booked, the floor's states, the slate; and, in the frames kept
// while each first-time lesson's panel is up, what the panel leaves in
// view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/floor_sight.h"
#include "e2e/game_screen_run.h"
#include "e2e/playthrough_run.h"

namespace {

using e2e::Has;
using e2e::Probed;

// An actor's state while it stands on the set for its scene.
constexpr int kOnSet = 12;
// The bin's grey body, the goal's letters under the top bar and where they
// stand (game.lua), pixels.
constexpr unsigned kSightBin = 0x707478, kSightGoalText = 0xFFF0A0;
constexpr e2e::FrameRegion kSightGoalLine = {500, 70, 710, 110, 1};

// The positions, in screen points, of the actors a probe's "things" lists in
// the state.
std::vector<std::pair<int, int>> ActorsInState(const std::string& things, int state) {
  std::vector<std::pair<int, int>> found;
  std::istringstream in(things);
  for (std::string entry; std::getline(in, entry, ';');) {
    int x = 0, y = 0, s = 0;
    if (std::sscanf(entry.c_str(), " actor %d,%d %d", &x, &y, &s) == 3 && s == state) found.emplace_back(x, y);
  }
  return found;
}

// A first-time lesson's panel in a frame the input kept: found, with its
// Got it where the input taps it (screen points), clear of the middle of
// every bubble (the wish), of the goal under the top bar and of the things
// named, each found in the frame ("" when all hold). The frame is kept.
std::string PanelLeavesInView(const e2e::PlaythroughRun& run, const std::string& frame, int tapX, int tapY,
                              const std::vector<std::pair<const char*, unsigned>>& things) {
  const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(run.Frame(frame));
  if (!image) return "no frame " + frame;
  e2e::KeepFrame(run.Frame(frame), std::string(ZV_E2E_SHOTS_DIR) + "/playthrough", frame);
  const e2e::FrameRegion panel = e2e::LargestPiece(*image, e2e::kSightPanel, e2e::kFloorArea, 20000, 4);
  if (!panel.Found()) return "no panel in " + run.Frame(frame);
  std::string faults;
  const e2e::FrameRegion gotIt = e2e::LargestPiece(*image, e2e::kSightLessonButton, e2e::kFloorArea, 2000, 4);
  const e2e::FrameRegion tap = {2 * tapX, 2 * tapY, 2 * tapX, 2 * tapY, 1};
  if (!gotIt.Found() || !e2e::Overlap(gotIt, tap)) faults += " Got it " + gotIt.Describe() + " not under the tap;";
  // Every bubble on the floor, what the actors and the camera man wish for:
  // its middle, where the wish is drawn, in view.
  const std::vector<e2e::FrameRegion> bubbles = e2e::ColourPieces(*image, e2e::kSightBubble, e2e::kFloorArea, 800, 2);
  if (bubbles.empty()) faults += " no bubble;";
  for (const e2e::FrameRegion& bubble : bubbles) {
    const e2e::FrameRegion wish = {bubble.MiddleX() - 8, bubble.MiddleY() - 4, bubble.MiddleX() + 8, bubble.MiddleY() + 4, 1};
    if (e2e::Overlap(panel, wish)) faults += " the panel covers a wish " + bubble.Describe() + ";";
  }
  // The goal under the top bar ("Goal: 400", later "Expert goal: 700").
  const e2e::FrameBox goalBox = {kSightGoalLine.left, kSightGoalLine.top, kSightGoalLine.right + 1, kSightGoalLine.bottom + 1};
  if (e2e::PixelsOf(*image, kSightGoalText, goalBox, 12) < 40) faults += " no goal;";
  if (e2e::Overlap(panel, kSightGoalLine)) faults += " the panel covers the goal;";
  for (const auto& thing : things) {
    const e2e::FrameRegion seen = e2e::LargestPiece(*image, thing.second, e2e::kFloorArea, 300, 4);
    if (!seen.Found()) faults += std::string(" no ") + thing.first + ";";
    if (seen.Found() && e2e::Overlap(panel, seen)) faults += std::string(" the panel covers ") + thing.first + ";";
  }
  return faults.empty() ? faults : "panel " + panel.Describe() + ":" + faults + " in " + run.Frame(frame);
}

TEST(PlaythroughScene, TapsAndDragsFilmAWholeScene) {
  e2e::PlaythroughRun run;
  run.DrawFrames();
  // Frames of 50 ms: the taps come 250 ms or more apart and a drag's
  // moves still end where it ends; nothing is timed to a frame.
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  const e2e::RunResult result = run.Play("film_a_scene.txt", (85000 + 1400) / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  run.KeepScreenshot("scene_filmed");
  EXPECT_EQ(e2e::Errors(result), std::vector<std::string>{}) << result.output;
  // The scripts at home where the input taps them; Aunt Dodir's alert put
  // the scene's prop on the set.
  EXPECT_EQ(Probed(result, 0, "events"), "5") << result.output;
  EXPECT_TRUE(Has(Probed(result, 0, "things"), "script 366,90 -1; script 396,90 -1")) << result.output;
  // Both actors seated where the input taps them, asking for their scripts
  // (state 3); each is given its own (event 0, its colour combo 12).
  EXPECT_TRUE(Has(Probed(result, 1, "things"), "actor 180,312 3; actor 222,312 3")) << result.output;
  EXPECT_EQ(Probed(result, 3, "events").rfind("5,0,12,0,12,", 0), 0u) << result.output;
  // The first-time lessons the input answers, where it answers them.
  EXPECT_EQ(Probed(result, 3, "tutorial"), "minigame ok 203,250 Got it") << result.output;
  // The special look's panel leaves the stations where a look is offered
  // (the wardrobe has an actor in it, whose bubble shows), the actor at the
  // hair station and the camera man in view.
  EXPECT_EQ(PanelLeavesInView(run, "special_look_lesson", 203, 250,
                              {{"the make-up table", e2e::kSightMakeupTable},
                               {"the camera man", e2e::kSightCameraManSweater}}),
            "");
  EXPECT_EQ(Probed(result, 4, "tutorial"), "garbage ok 224,250 Got it") << result.output;
  // The bin's panel leaves the bin it speaks of, the heroine with her full
  // hands by the make-up table she was sent to, the camera man she feeds
  // first and the goal under the top bar in view.
  EXPECT_EQ(PanelLeavesInView(run, "garbage_lesson", 224, 250,
                              {{"the bin", kSightBin},
                               {"the heroine", e2e::kSightHeroineDress},
                               {"the camera man", e2e::kSightCameraManSweater}}),
            "");
  // Both actors on the set, which is ready (2); the hungry man awake (0)
  // where the drag starts; dropped on the camera he films (1), the set too.
  EXPECT_TRUE(Has(Probed(result, 5, "floor"), "set 2 ")) << result.output;
  // They stand on the set's two marks (the location's data: 60 game units
  // either side of its middle, 30 below): level with each other, 120 game
  // units (72 points) apart, wherever the set itself stands.
  const std::vector<std::pair<int, int>> onSet = ActorsInState(Probed(result, 5, "things"), kOnSet);
  ASSERT_EQ(onSet.size(), 2u) << Probed(result, 5, "things");
  EXPECT_EQ(onSet[0].second, onSet[1].second) << Probed(result, 5, "things");
  EXPECT_EQ(std::abs(onSet[0].first - onSet[1].first), 72) << Probed(result, 5, "things");
  EXPECT_TRUE(Has(Probed(result, 5, "things"), "hungryman 360,180 0")) << result.output;
  EXPECT_TRUE(Has(Probed(result, 6, "floor"), "set 3 dodir 3 hungryman 1")) << result.output;
  // Filmed (event 6) and tidied (event 7): the second scene is on the set
  // and the slate shows 2.
  const std::string events = Probed(result, 8, "events");
  EXPECT_TRUE(Has(events, ",26,3,6,7")) << events;
  EXPECT_TRUE(Has(Probed(result, 8, "floor"), "scenes 2 set 1 ")) << result.output;
  EXPECT_TRUE(Has(Probed(result, 8, "floor"), " slate 2 ")) << result.output;
}

// Left alone, the first scene's two actors run out of hearts and leave
// unhappy (event 17 each); with nobody left for it the scene is lost (event
// 24), the set is left untidy (4), and once it is tidied (event 7) the next
// scene comes on with the slate at 2. The score never goes below 0.
TEST(PlaythroughScene, ASceneIsLostByWaiting) {
  e2e::PlaythroughRun run;
  run.DrawFrames();
  // Coarse frames: the actors' patience lasts minutes of play. Frames of
  // 200 ms while the name is typed into the entry that opens for it, of
  // 400 ms from the level on.
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "200";
  const e2e::RunResult result =
      run.Play("lose_a_scene.txt", 7000 / 200 + (398000 + 1400 - 7000) / 400 + 20, "7000 frame-step 400\n");
  ASSERT_EQ(result.status, 0) << result.output;
  run.KeepScreenshot("scene_lost");
  EXPECT_EQ(e2e::Errors(result), std::vector<std::string>{}) << result.output;
  EXPECT_EQ(Probed(result, 0, "tutorial"), "half_heart ok 203,250 Got it") << result.output;
  // The half heart's panel leaves the camera man, the stations and the
  // seated actors' bubbles in view.
  EXPECT_EQ(PanelLeavesInView(run, "half_heart_lesson", 203, 250,
                              {{"the camera man", e2e::kSightCameraManSweater},
                               {"the wardrobe", e2e::kSightWardrobeInside},
                               {"the make-up table", e2e::kSightMakeupTable}}),
            "");
  EXPECT_EQ(Probed(result, 1, "tutorial"), "") << result.output;
  int lost = -1;
  for (int n = 2; n < 16 && lost < 0; ++n) {
    if (Has(Probed(result, n, "events"), "24")) lost = n;
  }
  ASSERT_GT(lost, 2) << result.output;
  EXPECT_EQ(Probed(result, lost, "events"), "17,17,24") << result.output;
  EXPECT_TRUE(Has(Probed(result, lost, "floor"), "scenes 1 set 4 ")) << result.output;
  EXPECT_TRUE(Has(Probed(result, lost, "floor"), " score 0")) << result.output;
  const std::string last = Probed(result, 15, "floor");
  EXPECT_TRUE(Has(last, "scenes 2 set 1 ") && Has(last, " slate 2 ")) << last;
  EXPECT_TRUE(Has(Probed(result, 15, "events"), "24,17,7")) << result.output;
}

}  // namespace
