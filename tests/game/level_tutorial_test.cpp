// The first level of the sample location with its own tutorial: the level
// makes it from its record, runs it each frame before the floor, lets the
// actors in only when a step allows it, answers the script's requests to
// the floor (glow, blink, hiding, breaking) and ends it through the skip
// button; the first-time lessons start once per profile.
#include <gtest/gtest.h>

#include "game/base/cls_object_list.h"
#include "game/level/cls_tutorial_button.h"
#include "game/level/cls_tutorial_level.h"
#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

class LevelTutorialTest : public LevelTest {
 protected:
  clsLevel* Start(int index = 0) {
    clsLevel* l = Make(index);
    l->onStart();
    return l;
  }
  void Click(const char* button) {
    TUTORIAL_OBJECT* object = level->getMainTutorial()->getObject(swtString(button));
    ASSERT_TRUE(object);
    clsTutorialButton* own = dynamic_cast<clsTutorialButton*>(object->window);
    ASSERT_TRUE(own);
    own->OnMouseDown(QL51::TPoint(0, 0));
    own->OnMouseUp(QL51::TPoint(0, 0));
  }
  int Step() const { return level->getMainTutorial()->getCurrentStepId(); }
};

TEST_F(LevelTutorialTest, TheFirstLevelHoldsItsActorsUntilTheTutorialLetsThemIn) {
  clsLevel* l = Start();
  clsTutorialLevel* t = l->getMainTutorial();
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->isEnable());
  EXPECT_EQ(static_cast<clsActorTutorial*>(t), l->getTutorial());
  EXPECT_FALSE(screen->Called("hide skip"));
  // The script's "hungryman" line put him on his rest spot 1.
  ASSERT_GE(l->getHungryman()->getPositions().size(), 2u);
  EXPECT_EQ(l->getHungryman()->getLastX(), float(l->getHungryman()->getPositions()[1].x));
  // The welcome panel pauses the floor: no actor walks in however long.
  Run(6000);
  EXPECT_EQ(Step(), 1);
  EXPECT_TRUE(t->isPauseGame());
  EXPECT_EQ(l->getActorsEntered(), 0);
  EXPECT_FALSE(t->checkStartFilming());
  Click("smallnext");
  Run(40);
  EXPECT_EQ(Step(), 2);
  // The actors' step says its words over the floor held: nobody walks in
  // until its Next; then the floor runs and they come.
  Run(3000);
  EXPECT_TRUE(t->isPauseGame());
  EXPECT_EQ(l->getActorsEntered(), 0);
  Click("next");
  Run(40);
  EXPECT_EQ(Step(), 102);
  EXPECT_FALSE(t->isPauseGame());
  Run(1500);
  EXPECT_GE(l->getActorsEntered(), 1);
}

TEST_F(LevelTutorialTest, AScriptStepMakesTheScriptsGlowAndBlinkUntilTheHeroineTakesOne) {
  clsLevel* l = Start();
  Run(2000);
  Click("smallnext");
  Run(1000);
  ASSERT_EQ(Step(), 2);
  Click("next");
  Run(40);
  ASSERT_EQ(Step(), 102);
  // The first actor sits down and asks for its script: step 3 says what to
  // do with the scripts lit; its Next lets the heroine fetch one (103).
  for (int t = 0; t < 60000 && Step() == 102; t += 40) l->update(40);
  ASSERT_EQ(Step(), 3);
  Run(1000);
  Click("next");
  Run(40);
  ASSERT_EQ(Step(), 103);
  Run(40);
  ASSERT_FALSE(l->getScripts().empty());
  for (clsObjectColor* script : l->getScripts()) {
    EXPECT_TRUE(script->isGlow());
    EXPECT_TRUE(script->isBlink());
  }
  EXPECT_TRUE(l->getMainTutorial()->isTypeGlow(SCENE_ITEM_SCRIPT));
  // A refused tap sends the step back to itself, lighting the scripts once
  // more; the next step's one "off" still puts them out for good.
  l->getMainTutorial()->onDorovCantPickUp();
  Run(40);
  l->getMainTutorial()->onDorovCantPickUp();
  Run(40);
  ASSERT_EQ(Step(), 103);
  l->getMainTutorial()->gotoStep(4);
  Run(40);
  EXPECT_FALSE(l->getMainTutorial()->isTypeGlow(SCENE_ITEM_SCRIPT));
  for (clsSceneActor* actor : l->getActors()) actor->forceNoneState();
  Run(40);
  for (clsObjectColor* script : l->getScripts()) EXPECT_FALSE(script->isGlow());
}

// While the tutorial teaches, waiting costs nothing on the floor: its actors
// lose no hearts and the hungry man does not fall asleep, not even while a
// step lets the floor run and waits for the player (who reads each Next and
// then does nothing). Skipped, the level plays on its own clocks: he sleeps
// after the level's "hungryman_sleep" (25 s).
TEST_F(LevelTutorialTest, TheHungryManStaysAwakeWhileTheTutorialTeaches) {
  auto asleepAt = [this](bool skip) {
    clsLevel* l = Start();
    if (skip) l->skipTutorialButton();
    for (int t = 0; t < 60000; t += 20) {
      if (!skip && t == 3000) Click("smallnext");
      if (!skip && t > 3000 && t % 1000 == 0) Click("next");
      l->update(20);
      if (l->getHungryman()->getState() == clsSceneHungryman::STATE_ASLEEP) return l->getPlayTime();
    }
    return -1;
  };
  EXPECT_EQ(asleepAt(false), -1);
  EXPECT_EQ(Step(), 103) << "the lesson went on past the step that waits for a script";
  const int skipped = asleepAt(true);
  EXPECT_GE(skipped, 25000);
  EXPECT_LE(skipped, 27000);
}

TEST_F(LevelTutorialTest, TheSkipButtonEndsTheTutorialAndTheLevelPlaysOn) {
  clsLevel* l = Start();
  Run(2000);
  EXPECT_EQ(l->getActorsEntered(), 0);
  States().clear();
  l->skipTutorialButton();
  EXPECT_TRUE(Reported("TutorialEnd=1"));
  EXPECT_EQ(Step(), 9999);
  EXPECT_TRUE(screen->Called("hide skip"));
  Run(40);
  EXPECT_FALSE(l->getMainTutorial()->isEnable());
  EXPECT_TRUE(l->getMainTutorial()->getObjects().empty());
  Run(3000);
  EXPECT_GE(l->getActorsEntered(), 1);
  // A disabled tutorial gates nothing.
  EXPECT_TRUE(l->getMainTutorial()->checkStartFilming());
  EXPECT_TRUE(l->getMainTutorial()->canActorLoseHearts());
}

TEST_F(LevelTutorialTest, ALevelWithoutATutorialSkipsItAtTheStart) {
  // Level 7's lesson is its store's; the level has none of its own.
  clsLevel* l = Start(6);
  ASSERT_TRUE(l->getMainTutorial());
  EXPECT_FALSE(l->getMainTutorial()->isEnable());
  EXPECT_TRUE(screen->Called("hide skip"));
  Run(3000);
  EXPECT_GE(l->getActorsEntered(), 1);
}

TEST_F(LevelTutorialTest, TheScriptsRequestsReachTheFloor) {
  clsLevel* l = Start(1);
  // Glow by kind, star furniture only for the star form.
  l->setObjectGlow(SCENE_ITEM_ACTOR_CHAIR, true);
  for (clsFurniture* chair : l->getActorChairs()) EXPECT_TRUE(chair->isGlow());
  l->setObjectGlowStar(SCENE_ITEM_STAR_ACTOR_CHAIR, true);
  for (clsFurniture* chair : l->getStarChairs()) EXPECT_TRUE(chair->isGlow());
  l->setObjectGlow(SCENE_ITEM_ACTOR_CHAIR, false);
  for (clsFurniture* chair : l->getActorChairs()) EXPECT_FALSE(chair->isGlow());
  // Scripts blink by colour id, -1 for all.
  ASSERT_EQ(l->getScripts().size(), 2u);
  l->setScriptBlink(1, true);
  for (clsObjectColor* script : l->getScripts()) EXPECT_EQ(script->isBlink(), script->getColor()->id == 1);
  l->setScriptBlink(-1, false);
  for (clsObjectColor* script : l->getScripts()) EXPECT_FALSE(script->isBlink());
  // Props blink by their id in the set's data and hide together.
  const dtSet* set = l->getSetRecord();
  ASSERT_TRUE(set && !set->props.empty());
  const dtSetProp& entry = set->props.front();
  EXPECT_TRUE(l->isPropOfCurrentSet(entry.id, entry.name));
  EXPECT_FALSE(l->isPropOfCurrentSet(entry.id, swtString("no_such_prop")));
  l->setPropBlink(entry.id, true);
  int blinking = 0;
  for (clsObject* prop : l->getProps()) blinking += prop->isBlink() ? 1 : 0;
  EXPECT_GE(blinking, 1);
  l->setPropHide(true);
  for (clsObject* prop : l->getProps()) EXPECT_FALSE(prop->isVisible());
  l->setPropHide(false);
  // Breaking takes the first free station of the kind; other kinds nothing.
  ASSERT_FALSE(l->getHairStations().empty());
  l->breakFurniture(SCENE_ITEM_HAIR);
  EXPECT_TRUE(l->getHairStations().front()->isBreak());
  l->breakFurniture(SCENE_ITEM_SCRIPT);
  // The free helpers are the class-wide switches.
  l->enableFreeHelper(SCENE_ITEM_HELPER_HAIR);
  EXPECT_TRUE(clsLevel::HELPER_HAIR_ENABLE);
  EXPECT_FALSE(clsLevel::HELPER_COOK_ENABLE);
  EXPECT_EQ(l->getCriticState(l->getProps().front()), -1);
}

TEST_F(LevelTutorialTest, EachLessonStartsOncePerProfileAndHoldsTheFloorUntilGotIt) {
  clsLevel* l = Start(1);
  EXPECT_EQ(std::string(clsLevel::tutorialHalfHeart.get_utf8()), "tutorial/hint_half_heart.txt");
  g->getPlayer()->setTutorialHalfHeart(false);
  Run(1000);
  l->onActorIsHalfHeart();
  const clsTutorialLevel* first = l->getLesson(eTutorialLesson::HALF_HEART);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isEnable());
  EXPECT_TRUE(g->getPlayer()->getTutorialHalfHeart());
  l->onActorIsHalfHeart();
  EXPECT_EQ(l->getLesson(eTutorialLesson::HALF_HEART), first);
  // The lesson runs each frame before the floor and holds it.
  Run(20);
  const int entered = l->getActorsEntered();
  const int timer = l->getActorEnterTimer();
  Run(2000);
  EXPECT_TRUE(first->isPauseGame());
  EXPECT_EQ(l->getActorsEntered(), entered);
  EXPECT_EQ(l->getActorEnterTimer(), timer);
  // The level played again (a restart) does not show it again.
  l = Start(1);
  l->onActorIsHalfHeart();
  EXPECT_FALSE(l->getLesson(eTutorialLesson::HALF_HEART));
}

// Two first-time lessons due at once: the one up keeps the floor alone,
// whatever their order (the special look's, up first, comes after the half
// heart's in the order the level runs them), the other waiting with its
// clock held; once the first's Got it is tapped, the second comes.
TEST_F(LevelTutorialTest, TwoLessonsDueAtOnceShowOneAfterTheOther) {
  clsLevel* l = Start(1);
  // The level's own lesson skipped: its words hold the floor too, once an
  // actor asks for a script.
  l->skipTutorial();
  g->getPlayer()->setTutorialHalfHeart(false);
  g->getPlayer()->setTutorialMinigame(false);
  auto gotIt = [](const clsTutorialLevel* lesson) {
    for (const TUTORIAL_OBJECT& object : lesson->getObjects()) {
      if (object.type != TUTORIAL_OBJECT_BUTTON) continue;
      clsTutorialButton* button = static_cast<clsTutorialButton*>(object.window);
      button->OnMouseDown(QL51::TPoint(0, 0));
      button->OnMouseUp(QL51::TPoint(0, 0));
    }
  };
  // Past the goal summary, the floor runs.
  Run(2000);
  l->activateMinigame();
  Run(1000);
  const clsTutorialLevel* look = l->getLesson(eTutorialLesson::MINIGAME);
  ASSERT_TRUE(look);
  ASSERT_TRUE(look->isShowing());
  l->onActorIsHalfHeart();
  Run(2000);
  const clsTutorialLevel* heart = l->getLesson(eTutorialLesson::HALF_HEART);
  ASSERT_TRUE(heart);
  EXPECT_TRUE(look->isShowing());
  EXPECT_FALSE(heart->isShowing());
  EXPECT_EQ(heart->getStepTime(), 0);
  EXPECT_TRUE(l->lessonHoldsFloor());
  gotIt(look);
  Run(1000);
  EXPECT_FALSE(look->isShowing());
  EXPECT_TRUE(heart->isShowing());
  EXPECT_TRUE(l->lessonHoldsFloor());
  gotIt(heart);
  Run(1000);
  EXPECT_FALSE(heart->isShowing());
  EXPECT_FALSE(l->lessonHoldsFloor());
}

}  // namespace
}  // namespace zvtest
