// The first level's floor as the player sees it, in the real game: Aunt
// Dodir stands in front of the set with her props bubble whole below the
// HUD, the tutorial's Skip leaves the wait chairs whole, and, the first
// lesson followed from the frames, the panel its words stand on over the
// floor held leaves in view at every step what the step's pointer shows
// (the first chair, the scripts, the actors, Aunt Dodir, the hair station,
// the camera man) and what its text names (the set for the props, the
// wardrobe and the make-up table, the camera), the set, the props' shelf and
// the scene board that no step asks for under it; once its Next is tapped
// the panel goes, and none stands over the floor while the player serves
// the actors meanwhile and the scene is filmed, until the filming's words.
// The special look's first-time lesson holds the floor over a bubble that
// shows its wish, not an empty one, and leaves the set, the props' shelf
// and the scene board in view too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Colours of the sample art (tools/sample_art.txt): Aunt Dodir's
// figure, the bubble, the HUD's goal text, the Skip button.
constexpr unsigned kFloorAuntDodir = 0x7030A0, kFloorBubble = 0xFFFFFF, kFloorGoalText = 0xFFF0A0, kFloorSkip = 0xE0A040;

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

int InFloorBox(const std::string& png, unsigned colour, const FloorBox& box) {
  return ColourInBox(png, colour, box.left, box.top, box.right, box.bottom);
}

// The floor as the first lesson opens over it: Aunt Dodir and her whole
// bubble stand in view, and the tutorial's Skip leaves the wait chair whole.
void ExpectAuntDodirAndSkipInView(const std::string& frame) {
  // Her body shows: she stands in front of the set, not behind it.
  EXPECT_GT(InFloorBox(frame, kFloorAuntDodir, kFloorAuntsBody), 200) << frame;
  // The bubble lies whole below the HUD bar, with nothing of the HUD on it.
  EXPECT_GT(InFloorBox(frame, kFloorBubble, kFloorBubbleBox), 5000) << frame;
  EXPECT_EQ(InFloorBox(frame, kFloorGoalText, kFloorBubbleBox), 0) << frame;
  // The tutorial's Skip is up, beside the chair, not on it.
  EXPECT_GT(InFloorBox(frame, kFloorSkip, kFloorSkipBox), 3000) << frame;
  EXPECT_EQ(InFloorBox(frame, kFloorSkip, kFloorWaitChair), 0) << frame;
}

// The heroine's red hair (as a bubble that calls for her shows it).
constexpr unsigned kFloorHeroineHair = 0xB8442A;

// What a step points at, or talks about, shows (nothing hides it) and lies
// clear of the panel of the step's words (up, or read a moment ago).
void ExpectClearOfThePanel(const FloorSight& eye, const FrameRegion& thing, const std::string& what) {
  const FrameRegion panel = eye.StepPanel();
  ASSERT_TRUE(panel.Found()) << "the step's words were up " << eye.Where();
  ASSERT_TRUE(thing.Found()) << what << " is not in view " << eye.Where();
  EXPECT_FALSE(Overlap(panel, thing)) << what << " (" << thing.Describe() << ") under the panel (" << panel.Describe()
                                      << ") " << eye.Where();
}

// No step of the lesson asks for the set, the props' shelf or the scene
// board while its panel stands over them: the panel leaves them in view.
void ExpectTheBoardsInView(const FloorSight& eye) {
  EXPECT_EQ(eye.BoardsUnder(eye.StepPanel()), "") << "under the panel " << eye.StepPanel().Describe() << " " << eye.Where();
}

// The step's pointer and the thing under its tip, clear of the panel; the
// thing, to tap or drag.
FrameRegion ThePointedThingInView(const FloorSight& eye, const std::string& what) {
  ExpectTheBoardsInView(eye);
  const FrameRegion pointer = eye.Pointer(), thing = eye.PointedAt();
  ExpectClearOfThePanel(eye, pointer, "the pointer at " + what);
  ExpectClearOfThePanel(eye, thing, what);
  return thing;
}

// The stations the free play goes through.
struct FloorStations {
  FrameRegion hair, wardrobe, makeup;
};

// An actor at the hair station taken through the hair, the wardrobe and the
// make-up table: a special look offered at the hair station is taken, its
// first-time lesson (over the actor's opened bubble, which calls for Dorov)
// closed, and the styling game done at once.
void ThroughTheStations(FloorSight& eye, const FloorStations& at, const std::string& who) {
  eye.Look(1500, who + "_at_the_hair");
  const FrameRegion gotIt = eye.LessonButton();
  if (!gotIt.Found()) {
    eye.Tap(at.hair);
    ASSERT_TRUE(eye.WaitForNextWish(at.hair, who + "_hair_done")) << eye.Where();
  } else {
    // The special look's lesson; the actor tapped while the stars shine
    // opens the styling game once Dorov is there: its lesson, then Done.
    FrameRegion calling;
    for (const FrameRegion& bubble : ColourPieces(eye.Frame(), kSightBubble, FloorSight::Around(at.hair, 80), 800, 2)) {
      if (bubble.bottom < at.hair.MiddleY()) calling = bubble;
    }
    EXPECT_TRUE(calling.Found()) << "no bubble over the hair station " << eye.Where();
    EXPECT_GT(eye.Find(kFloorHeroineHair, FloorSight::Around(calling, 0), 1, 8).count, 25)
        << "an empty bubble " << calling.Describe() << " " << eye.Where();
    ExpectTheBoardsInView(eye);
    eye.Tap(gotIt);
    eye.Look(500, who + "_stars");
    eye.Tap(at.hair);
    bool styling = false;
    for (int waited = 0; waited < 20000 && !styling; waited += 1000) {
      eye.Look(1000, who + "_styling");
      styling = !eye.Find(kSightFloor, kWholeFrame, 20000).Found();
    }
    ASSERT_TRUE(styling) << eye.Where();
    eye.Look(500, who + "_styling_lesson");
    const FrameRegion lessonOk = eye.Find(kSightLessonButton, kWholeFrame, 2000);
    ASSERT_TRUE(lessonOk.Found()) << eye.Where();
    eye.Tap(lessonOk);
    eye.Look(800, who + "_styling_done");
    const FrameRegion done = eye.Find(kSightGreenButton, kWholeFrame, 2000);
    ASSERT_TRUE(done.Found()) << eye.Where();
    eye.Tap(done);
    ASSERT_TRUE(eye.WaitForBubble(at.hair, true, who + "_hair_done")) << eye.Where();
  }
  eye.Drag(at.hair, at.wardrobe);
  eye.Look(800, who + "_wardrobe");
  eye.Tap(at.wardrobe);
  ASSERT_TRUE(eye.WaitForNextWish(at.wardrobe, who + "_dressed")) << eye.Where();
  eye.Drag(at.wardrobe, at.makeup);
  eye.Look(800, who + "_makeup");
  eye.Tap(at.makeup);
}

// The first lesson followed as a new player follows it, without Skip, from
// the floor it opens over; at every step, what its pointer shows (and what its text names) lies clear
// of its panel.
void FollowTheFirstLesson(FloorSight& eye, const LiveGame& game) {
  eye.Look(kSummaryOpens + 600 + 1500, "lesson_welcome");
  ExpectAuntDodirAndSkipInView(game.FramePath("lesson_welcome"));
  const FrameRegion next = eye.LessonButton();
  ASSERT_TRUE(next.Found()) << eye.Where();
  eye.Tap(next);
  // The actors come in: the pointer over the first chair. Each next step
  // shows once the heroine has walked to what the last one asked; its
  // words are read and their Next tapped on the way.
  eye.Look(700, "lesson_actors");
  ThePointedThingInView(eye, "the first chair");
  FrameRegion arrow = eye.Pointer();
  auto nextInView = [&](const std::string& name, const std::string& what) {
    eye.NextPointed(arrow, name);
    return ThePointedThingInView(eye, what);
  };
  // A script from the shelf for each of the first two actors, handed over.
  FrameRegion actors[2];
  for (int actor = 0; actor < 2; ++actor) {
    const std::string n = std::to_string(actor + 1);
    eye.Tap(nextInView("lesson_script_" + n, "script " + n));
    actors[actor] = nextInView("lesson_actor_" + n, "actor " + n);
    eye.Tap(actors[actor]);
  }
  // Aunt Dodir, for the props.
  const FrameRegion aunt = nextInView("lesson_props", "Aunt Dodir");
  ExpectClearOfThePanel(eye, eye.TheSet(), "the set");
  eye.Tap(aunt);
  // The first actor to the hair station, and served there.
  FloorStations at;
  at.hair = nextInView("lesson_hair", "the hair station");
  eye.Drag(actors[0], at.hair);
  eye.Look(2000, "lesson_serve");
  const FrameRegion served = ThePointedThingInView(eye, "the actor at the hair station");
  ASSERT_TRUE(eye.ReadOn()) << "no words on serving " << eye.Where();
  eye.Look(500, "lesson_serve_read");
  EXPECT_FALSE(eye.Panel().Found()) << eye.Where();
  eye.Tap(served);
  // The words on the stations: they name the wardrobe and the make-up
  // table, and come with the bubble that asks for one.
  ASSERT_TRUE(eye.WaitForNextWish(at.hair, "lesson_stations")) << eye.Where();
  eye.Look(500, "lesson_stations_words");
  at.wardrobe = eye.Whole(eye.Find(kSightWardrobeInside, kFloorArea, 400));
  at.makeup = eye.Whole(eye.Find(kSightMakeupTable, kFloorArea, 300));
  ExpectTheBoardsInView(eye);
  ExpectClearOfThePanel(eye, at.wardrobe, "the wardrobe");
  ExpectClearOfThePanel(eye, at.makeup, "the make-up table");
  ASSERT_TRUE(eye.ReadOn()) << "no Next on the stations' words " << eye.Where();
  // Free play: no panel over the floor while the player serves.
  auto noPanel = [&](const std::string& name) {
    eye.Look(800, name);
    EXPECT_FALSE(eye.Panel().Found()) << "a panel while the player serves " << eye.Where();
  };
  noPanel("lesson_stations_read");
  eye.Drag(at.hair, at.wardrobe);
  noPanel("first_wardrobe");
  eye.Tap(at.wardrobe);
  ASSERT_TRUE(eye.WaitForNextWish(at.wardrobe, "first_dressed")) << eye.Where();
  eye.Drag(at.wardrobe, at.makeup);
  noPanel("first_makeup");
  eye.Tap(at.makeup);
  eye.Look(500, "second_actor");
  eye.Drag(actors[1], at.hair);
  ThroughTheStations(eye, at, "second");
  if (testing::Test::HasFatalFailure()) return;

  // The set is ready: the words on the camera man over the floor held, the
  // pointer on him and the camera in view beside him.
  FrameRegion cameraMan;
  for (int waited = 0; waited < 30000 && !cameraMan.Found(); waited += 1000) {
    eye.Look(1000, "lesson_camera");
    if (eye.Pointer().Found() && eye.Panel().Found()) cameraMan = eye.PointedAt();
  }
  ASSERT_TRUE(cameraMan.Found()) << eye.Where();
  eye.Look(500, "lesson_camera_man");
  cameraMan = ThePointedThingInView(eye, "the camera man");
  const FrameRegion camera = eye.Whole(eye.Find(kSightCameraBody, kFloorArea, 100));
  ExpectClearOfThePanel(eye, camera, "the camera");
  ASSERT_TRUE(eye.ReadOn()) << "no Next on the camera's words " << eye.Where();
  noPanel("lesson_camera_read");
  eye.Drag(cameraMan, camera);
  // The filming: its words come over the floor held, the set, the camera
  // and the camera man at it in view; then the bin's, then the last, each
  // with its Next.
  FrameRegion words;
  for (int waited = 0; waited < 30000 && !words.Found(); waited += 500) {
    eye.Look(500, "lesson_filming_" + std::to_string(waited / 500));
    if (eye.LessonButton().Found()) words = eye.Panel();
  }
  ASSERT_TRUE(words.Found()) << eye.Where();
  ExpectTheBoardsInView(eye);
  ExpectClearOfThePanel(eye, eye.TheSet(), "the set");
  ExpectClearOfThePanel(eye, camera, "the camera");
  ExpectClearOfThePanel(eye, eye.Whole(eye.Find(kSightCameraManSweater, kFloorArea, 300)), "the camera man");
  for (int read = 0; read < 3; ++read) {
    ASSERT_TRUE(eye.ReadOn()) << "no Next on the last words " << read << " " << eye.Where();
    eye.Look(1000, "lesson_last_words_" + std::to_string(read));
  }
  EXPECT_FALSE(eye.Panel().Found()) << eye.Where();
}

// One game: the floor as the lesson opens, then the lesson followed. Frames
// of 50 ms keep it short: the steps are looked at every half second or
// more.
TEST(LevelFloorLayout, AuntDodirAndSkipStandClearAndTheFirstLessonsPanelLeavesInViewWhatEachStepPointsAt) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.Begin();
  game.Send(IntoTheFirstLevelAsANewPlayer() + Tap(kSummaryOpens + 600, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight eye(game);
  const RunResult result = game.PlayAndFinish("first_lesson", [&] { FollowTheFirstLesson(eye, game); });
  KeepFrame(game.FramePath("lesson_welcome"), std::filesystem::current_path() / "game_screen_shots", "floor_aunt_dodir");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
}

}  // namespace
