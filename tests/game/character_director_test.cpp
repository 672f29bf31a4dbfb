// Aunt Dodir through the characters' level double: the props request waits
// without a timer until every actor of the scene is placed, then costs
// points (event 15, "snd_lose_points3") at once and every penalty interval
// once her patience has run out; props placed early end the request; the
// camera is asked for once a scene; a lost scene makes her angry and,
// uncalmed, she shuts the studio down and the level is cancelled; a new
// scene while she is angry waits until she is calmed; a tutorial can keep
// her patience.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "character_fixture.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "support/debug_capture.h"

namespace {

// Gives Aunt Dodir a small figure, short known times and a set to direct. Her tuning is static and
// outlives a test, so SetUp writes all of it again and a test may change it freely.
class DirectorTest : public zvtest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The shutdown test relies on the 3 given to "shutdown": the animation is still playing right
    // after it starts and is over 300 ms later.
    Figure("aunt.anibin", "aunt_sheet", 20, 40,
           {{"stand", 2},
            {"very_angry", 2},
            {"very very angry", 2},
            {"alert_promps", 2},
            {"alert_promps_light", 2},
            {"directing", 2},
            {"shutdown", 3}});
    clsSceneAuntDodir::ASSET_NAME = "aunt.anibin";
    // Level 1 picks the middle entries of both tables below, 2000 ms of patience in general and
    // 1500 ms for the props request. The times in the tests are built on these two values.
    clsSceneAuntDodir::LEVEL = 1;
    const int patience[] = {3000, 2000, 1000}, props[] = {4000, 1500, 500};
    std::copy(patience, patience + 3, clsSceneAuntDodir::PATIENCE);
    std::copy(props, props + 3, clsSceneAuntDodir::PATIENCEPROPS);
    clsSceneAuntDodir::PATIENCE_SCORE = 700;
    set = SceneSet();
    // The level gets the address of a fixture member. TearDown destroys the level before the
    // members go, so the pointer stays good for the level's whole life.
    level->tutorial = &tutorial;
  }

  // Score events 15 so far.
  int Penalties() const {
    // Counts from the start of the test, so the numbers expected are running totals and not what
    // the last update added.
    int n = 0;
    for (int e : level->events()) n += e == 15;
    return n;
  }

  std::unique_ptr<clsSceneSet> set;
  zvtest::CharacterTutorialDouble tutorial;
};

TEST_F(DirectorTest, ThePropsRequestRunsOutOnlyOnceEveryActorIsPlacedThenCostsPointsAtAnInterval) {
  clsSceneAuntDodir aunt;
  EXPECT_EQ(aunt.getKind(), SCENE_ITEM_AUNT_DODIR);
  dtScenes scene = Scene(1, true);
  set->setDataScenes(&scene);
  aunt.setDataScenes(set.get());
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_PROPS);
  EXPECT_EQ(aunt.getBubbleContent(), aunt.getPropsSprite()) << "her bubble shows the props text";
  EXPECT_EQ(tutorial.hooks.back(), "onAuntDodirAskForProps");
  // Far longer than the 1500 ms of her props patience: had the timer been running, penalties would
  // already have been counted.
  aunt.update(10000);
  EXPECT_EQ(aunt.getPatience(), -1.0f) << "no timer while a role is open";
  EXPECT_EQ(Showing(aunt), "alert_promps_light");
  EXPECT_EQ(Penalties(), 0);

  // Every role filled: the props patience of her level starts.
  dtScenes allCast = Scene(0, true);
  set->setState(clsSceneSet::STATE_IDLE);
  set->setDataScenes(&allCast);
  aunt.update(10);
  EXPECT_EQ(Showing(aunt), "alert_promps");
  // The frame that starts the timer uses none of it up. That is why the full 1500 ms still follow,
  // as 1499 without a penalty and 1 with it.
  EXPECT_FLOAT_EQ(aunt.getPatience(), 1.0f);
  aunt.update(1499);
  EXPECT_EQ(Penalties(), 0);
  aunt.update(1);
  EXPECT_EQ(Penalties(), 1) << "at once when her patience has run out";
  EXPECT_EQ(level->variants, (std::vector<std::pair<int, int>>{{5, 3}}));
  EXPECT_EQ(level->scoreTexts.size(), 1u);
  aunt.update(10);
  EXPECT_EQ(Showing(aunt), "very_angry");
  // With the 10 ms step above this makes 699 ms since the first penalty, and the next millisecond
  // completes the 700 of PATIENCE_SCORE.
  aunt.update(689);
  EXPECT_EQ(Penalties(), 1);
  aunt.update(1);
  EXPECT_EQ(Penalties(), 2) << "then every PATIENCE_SCORE";
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_PROPS) << "props cost points, they shut nothing down";
}

TEST_F(DirectorTest, PropsPlacedBeforeTheActorsEndTheRequestAndTheCameraIsAskedForOnce) {
  clsSceneAuntDodir aunt;
  dtScenes scene = Scene(1, true);
  set->setDataScenes(&scene);
  aunt.setDataScenes(set.get());
  std::unique_ptr<clsObject> lamp = Lamp();
  ASSERT_TRUE(set->placeProp(lamp.get()));
  aunt.update(10);
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_IDLE);
  EXPECT_FALSE(aunt.isShowDialog());

  set->setState(clsSceneSet::STATE_READY);
  aunt.update(10);
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_CAMERA);
  EXPECT_TRUE(aunt.isShowDialog());
  aunt.update(10);
  EXPECT_EQ(Showing(aunt), "directing") << "from the next frame";
  // Answers the request while the set is still ready. The update after it would ask again if she
  // did not remember having asked.
  aunt.calmDown();
  aunt.update(10);
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_IDLE) << "asked once until reset";
  int asked = 0;
  for (const std::string& h : tutorial.hooks) asked += h == "onAuntDodirAskForCamera";
  EXPECT_EQ(asked, 1);

  set->setState(clsSceneSet::STATE_UNTIDY);
  aunt.update(10);
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_CLEAN);
  aunt.startCleaning();
  EXPECT_FALSE(aunt.isShowDialog());
  aunt.reset();
  EXPECT_EQ(aunt.getSceneSet(), nullptr);
  EXPECT_FALSE(aunt.isCameraAsked());
  // The set is destroyed while the lamp placed on it still exists; the lamp itself is freed only
  // when the test ends.
  set.reset();
  lamp->setRemove(true);
}

TEST_F(DirectorTest, AngryAndUncalmedSheShutsTheStudioDown) {
  clsSceneAuntDodir aunt;
  aunt.setAngry();
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_ANGRY);
  EXPECT_EQ(tutorial.hooks.back(), "onAuntDodirAskForAttention");
  aunt.update(10);
  EXPECT_EQ(Showing(aunt), "very very angry");
  dtScenes scene = Scene(1, true);
  set->setDataScenes(&scene);
  aunt.setDataScenes(set.get());
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_ANGRY) << "a new scene waits until she is calmed";
  // Together with the 10 ms update above this is 1999 of her 2000 ms. The scene given in between
  // has not restarted the count.
  aunt.update(1989);
  EXPECT_EQ(Penalties(), 0);
  EXPECT_EQ(level->calls.size(), 0u);
  aunt.update(1);
  EXPECT_EQ(Penalties(), 1);
  EXPECT_EQ(level->variants.size(), 1u);
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_SHUTDOWN);
  EXPECT_EQ(Showing(aunt), "shutdown");
  EXPECT_EQ(level->calls, std::vector<std::string>{"cancelLevel"});
  EXPECT_FALSE(aunt.isShowDialog());
  EXPECT_FALSE(aunt.isShutdown()) << "while the shutdown plays";
  aunt.update(300);
  EXPECT_TRUE(aunt.isShutdown());
  // Long enough for seven more intervals of 700 ms, so an unchanged total shows that penalties end
  // with the shutdown.
  aunt.update(5000);
  EXPECT_EQ(Penalties(), 1);
}

TEST_F(DirectorTest, CalmedSheAsksForWhatTheSetLacks) {
  clsSceneAuntDodir aunt;
  dtScenes scene = Scene(1, true);
  set->setDataScenes(&scene);
  // She is made angry before she gets the scene, so the props request is held back and can only
  // appear once she has been calmed.
  aunt.setAngry();
  aunt.setDataScenes(set.get());
  aunt.startCalming();
  EXPECT_FALSE(aunt.isShowDialog());
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_ANGRY);
  aunt.update(5000);
  EXPECT_EQ(Penalties(), 0) << "no patience runs while she is being calmed";
  aunt.calmDown();
  EXPECT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_PROPS);
}

TEST_F(DirectorTest, ATutorialCanKeepHerPatience) {
  tutorial.auntMayLosePatience = false;
  clsSceneAuntDodir aunt;
  aunt.askForClean();
  // More than twice her 2000 ms, yet her patience stays full because the tutorial double refuses
  // to let it run.
  aunt.update(5000);
  EXPECT_FLOAT_EQ(aunt.getPatience(), 1.0f);
  EXPECT_EQ(Penalties(), 0);
}

TEST_F(DirectorTest, UpgradeLevelsBeyondHerTablesAndMissingAnimationsAreNamedOnce) {
  zvtest::DebugCapture log;
  // One past the end of the three-entry tables. The last entry, 1000 ms, is expected to be used,
  // so two updates of 100 ms leave 0.8 of her patience.
  clsSceneAuntDodir::LEVEL = 3;
  clsSceneAuntDodir::ASSET_NAME = "gpx/characters/hal/nobody.anibin";
  Figure("gpx/characters/hal/nobody.anibin", "nobody_sheet", 20, 40, {{"idle", 2}});
  clsSceneAuntDodir aunt;
  aunt.askForCamera();
  aunt.update(100);
  aunt.update(100);
  EXPECT_FLOAT_EQ(aunt.getPatience(), 1.0f - 200.0f / 1000.0f) << "the last patience";
  EXPECT_NE(log.Text().find("Aunt Dodir's patience"), std::string::npos);
  const std::string text = log.Text();
  const std::string line = "no animation \"directing\"";
  ASSERT_NE(text.find(line), std::string::npos) << text;
  // Both updates lacked the animation; if the first and last positions of the line are the same,
  // it was logged a single time.
  EXPECT_EQ(text.find(line), text.rfind(line)) << "once";
}

}  // namespace
