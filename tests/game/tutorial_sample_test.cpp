// The sample bundle's tutorial of the first level: named by the level's
// record, it reads without a line about its objects or texts, every jump
// lands on a step it has, it pauses the game behind its first panel, and
// skipping it reaches step 9999, which ends it. (The loader's own test reads
// every one of the 64 functions.)
#include <gtest/gtest.h>

#include <set>

#include "game/data/dt_location_records.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_function_reader.h"
#include "game_object_fixture.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "support/debug_capture.h"

namespace {

class TutorialSampleTest : public zvtest::GameObjectFixture {};

TEST_F(TutorialSampleTest, TheFirstLevelsTutorialJumpsOnlyToItsStepsAndEndsWhenSkipped) {
  g->loadLocationSettings(0);
  ASSERT_FALSE(g->locationData.levels.empty());
  dtLevel* first = &g->locationData.levels[0];
  EXPECT_EQ(std::string(first->tutorial.get_utf8()), "tutorial/location1_level1.txt");

  zvtest::DebugCapture capture;
  clsTutorialLevel t(nullptr, first->tutorial, false);
  ASSERT_TRUE(t.isEnable()) << capture.Text();
  // (This fixture loads no art catalogue: the images' lines are expected.)
  EXPECT_EQ(capture.Count("names the"), 0u) << capture.Text();
  EXPECT_EQ(capture.Count("Missing string"), 0u) << capture.Text();
  std::set<int> ids, targets;
  for (const TUTORIAL_STEP& step : t.getSteps()) {
    ids.insert(step.id);
    for (const TUTORIAL_FUNCTION& f : step.functions) {
      if (f.gotoId >= 0) targets.insert(f.gotoId);
      if (tutorial_reader::UsesObject(f.type)) {
        EXPECT_GE(f.object, 0) << step.id;
      }
    }
  }
  for (int target : targets) EXPECT_EQ(ids.count(target), 1u) << "a jump to step " << target;
  EXPECT_EQ(ids.count(9999), 1u);

  int time = 16;
  t.onUpdate(time);
  time = 16;
  t.onUpdate(time);
  EXPECT_EQ(time, 0);
  EXPECT_FALSE(t.checkActorCanComeIn());
  EXPECT_FALSE(t.checkStartFilming());
  t.skip();
  EXPECT_EQ(t.getCurrentStepId(), 9999);
  time = 16;
  t.onUpdate(time);
  EXPECT_FALSE(t.isEnable());
  EXPECT_TRUE(t.checkActorCanComeIn());
}

// The mini-games' first-time lessons, named by the game data, read without
// a line about their texts, leave the mini-game's clock running (its timer
// is the game) and end by themselves when the player does not close them.
TEST_F(TutorialSampleTest, TheMinigamesLessonsReadAndLeaveTheirClockRunning) {
  for (const swtString* file : {&wndMinigameFemale::tutorialHairFilename, &wndMinigameFemale::tutorialMakeupFilename,
                                &wndMinigameMale::tutorialHairFilename, &wndMinigameWardrobe::tutorialWardrobeFilename}) {
    SCOPED_TRACE(file->get_utf8());
    ASSERT_FALSE(file->empty());
    zvtest::DebugCapture capture;
    clsTutorialLevel t(nullptr, *file, false);
    ASSERT_TRUE(t.isEnable()) << capture.Text();
    EXPECT_EQ(capture.Count("Missing string"), 0u) << capture.Text();
    int steps = 0;
    for (; t.isEnable() && steps < 100; ++steps) {
      int time = 100;
      t.onUpdate(time);
      EXPECT_EQ(time, 100);
    }
    EXPECT_FALSE(t.isEnable());
    EXPECT_GE(steps, 40);
  }
}

}  // namespace
