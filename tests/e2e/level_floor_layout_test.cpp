// The first level's floor as the player sees it, in the real game: Aunt
// Dodir stands in front of the set with her props bubble whole below the
// HUD, the tutorial's Skip leaves the wait chairs whole, and the first
// lesson's panel leaves in view what each of its texts points at (the
// chairs, the scripts and the stations while the actors come in, the set,
// the camera, the camera man and the seated actors for the filming).
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_screen_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Colours of the placeholder art (tools/placeholder_art.txt): Aunt Dodir's
// figure, the bubble, the HUD's goal text, the Skip button, the tutorial's
// panel and pointer.
constexpr unsigned kFloorAuntDodir = 0x7030A0, kFloorBubble = 0xFFFFFF, kFloorGoalText = 0xFFF0A0, kFloorSkip = 0xE0A040;
constexpr unsigned kFloorPanel = 0xF4E6C8, kFloorPointer = 0xE8463C;

// Boxes of the first level's floor, in pixels: left, top, right, bottom.
struct FloorBox {
  const char* what;
  int left, top, right, bottom;
};
// Her body below the bubble, over the set's lower edge: drawn over the set,
// she stands in front of it.
const FloorBox kFloorAuntsBody = {"Aunt Dodir's body", 485, 255, 515, 275};
const FloorBox kFloorBubbleBox = {"her bubble", 470, 150, 570, 225};
const FloorBox kFloorWaitChair = {"the second wait chair", 792, 596, 864, 664};
const FloorBox kFloorSkipBox = {"Skip", 836, 666, 952, 718};
const FloorBox kFloorScripts = {"the scripts", 700, 150, 820, 210};
const FloorBox kFloorPointerBox = {"the pointer under the first script", 690, 200, 780, 270};
// The panel's lower edge, while the filming is explained, stops at the
// seated actors' hats.
const FloorBox kFloorChairs = {"the actor chairs and the seated actors", 330, 503, 660, 685};
const FloorBox kFloorStations = {"the hair and makeup stations", 72, 335, 168, 523};
const FloorBox kFloorWardrobe = {"the wardrobe", 852, 300, 900, 420};
const FloorBox kFloorSet = {"the set", 360, 130, 600, 272};
const FloorBox kFloorCamera = {"the camera", 643, 268, 700, 330};
const FloorBox kFloorCameraMan = {"the camera man", 690, 300, 750, 420};

int InFloorBox(const std::string& png, unsigned colour, const FloorBox& box) {
  return ColourInBox(png, colour, box.left, box.top, box.right, box.bottom);
}

TEST(LevelFloorLayout, AuntDodirAndHerWholeBubbleStandInViewAndSkipLeavesTheWaitChairWhole) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  const int ok = kSummaryOpens + 600;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  const RunResult result = run.StartGame((ok + 1500) / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string frame = run.Screenshot();
  KeepScreenshot(run, "floor_aunt_dodir");
  // Her body shows: she stands in front of the set, not behind it.
  EXPECT_GT(InFloorBox(frame, kFloorAuntDodir, kFloorAuntsBody), 200);
  // The bubble lies whole below the HUD bar, with nothing of the HUD on it.
  EXPECT_GT(InFloorBox(frame, kFloorBubble, kFloorBubbleBox), 5000);
  EXPECT_EQ(InFloorBox(frame, kFloorGoalText, kFloorBubbleBox), 0);
  // The tutorial's Skip is up, beside the chair, not on it.
  EXPECT_GT(InFloorBox(frame, kFloorSkip, kFloorSkipBox), 3000);
  EXPECT_EQ(InFloorBox(frame, kFloorSkip, kFloorWaitChair), 0);
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

TEST(LevelFloorLayout, TheFirstLessonsPanelLeavesInViewWhatEachStepPointsAt) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  // Next on the first panel; the actors come in and the first asks for a
  // script; a script fetched, Next on the colours: the filming.
  const int ok = kSummaryOpens + 600, next = ok + 1500;
  const int kFloorNextX = 126, kFloorNextY = 135, kFloorScriptX = 366, kFloorScriptY = 90;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(next, kFloorNextX, kFloorNextY) +
            std::to_string(next + 8000) + " screenshot lesson_actors\n" + Tap(next + 8500, kFloorScriptX, kFloorScriptY) +
            Tap(next + 14500, kFloorNextX, kFloorNextY));
  const int end = next + 16000;
  const RunResult result = run.StartGame(end / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string actors = NamedFrame(run, "lesson_actors"), filming = run.Screenshot();
  KeepFrame(actors, std::filesystem::current_path() / "game_screen_shots", "lesson_actors");
  KeepScreenshot(run, "lesson_filming");

  EXPECT_GT(InFloorBox(actors, kFloorPanel, {"the floor", 0, 64, 960, 720}), 80000) << "the panel is up";
  EXPECT_GT(InFloorBox(actors, kFloorPointer, kFloorPointerBox), 500);
  for (const FloorBox& box : {kFloorChairs, kFloorScripts, kFloorStations, kFloorWardrobe}) {
    EXPECT_EQ(InFloorBox(actors, kFloorPanel, box), 0) << box.what;
  }
  EXPECT_GT(InFloorBox(filming, kFloorPanel, {"the floor", 0, 64, 960, 720}), 80000) << "the panel is up";
  for (const FloorBox& box : {kFloorSet, kFloorCamera, kFloorCameraMan, kFloorChairs, kFloorBubbleBox}) {
    EXPECT_EQ(InFloorBox(filming, kFloorPanel, box), 0) << box.what;
  }
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
}

}  // namespace
