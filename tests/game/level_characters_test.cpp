// The real level with its characters, built from the sample location: it
// makes the heroine, Aunt Dodir, the writer, the cleaner and the helpers the
// level data and the store's hires ask for, answers the characters'
// questions as the current character level, and plays with them: the
// heroine carries a script to its actor, the hired cook of level 2 feeds a
// hungry actor, a lost scene makes Aunt Dodir shut the studio, and on level
// 3 a critic reviews, a fan gets his autograph and the writer refills a
// script spot. The score events are those the level books.
#include <gtest/gtest.h>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_writer.h"
#include "level_floor_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

using LevelCharactersTest = LevelFloorTest;

TEST_F(LevelCharactersTest, TheLevelMakesTheCharactersItsDataAndTheHiresAskFor) {
  struct Case {
    int index;
    bool hireHair;
    bool hireCook;
    bool cook;
    bool hair;
  };
  for (const Case& c : {Case{0, false, false, false, false}, Case{1, false, true, true, false},
                        Case{2, true, false, false, true}}) {
    SCOPED_TRACE(c.index);
    clsLevel::HELPER_HAIR_ENABLE = c.hireHair;
    clsLevel::HELPER_COOK_ENABLE = c.hireCook;
    clsLevel* l = Make(c.index);
    ASSERT_FALSE(l->isRefused());
    EXPECT_EQ(clsCharacterLevel::current(), static_cast<clsCharacterLevel*>(l));
    ASSERT_NE(l->getDorov(), nullptr);
    EXPECT_EQ(l->getDorov()->getKind(), SCENE_ITEM_DOROV);
    EXPECT_FALSE(l->getDorov()->getPath().getNodes().empty()) << "her walk graph";
    ASSERT_NE(l->getAuntDodir(), nullptr);
    ASSERT_NE(l->getHelperCleaner(), nullptr);
    ASSERT_NE(l->getWriter(), nullptr);
    EXPECT_TRUE(l->getWriter()->hasDevice()) << "the sample's laptop";
    EXPECT_EQ(l->getWriter()->getScripts().size(), l->getScripts().size());
    EXPECT_EQ(l->getHelperCook() != nullptr, c.cook);
    EXPECT_EQ(l->getHelperHair() != nullptr, c.hair);
    if (c.hair) {
      EXPECT_EQ(l->getHelperHair()->getStations().size(), l->getHairStations().size());
    }
    EXPECT_EQ(l->getHelperMakeup(), nullptr);
    EXPECT_EQ(clsLevel::getHelpersCount(), int(c.cook) + int(c.hair));
    EXPECT_FALSE(clsLevel::HELPER_HAIR_ENABLE) << "a hire serves one level";
    EXPECT_FALSE(clsLevel::HELPER_COOK_ENABLE) << "a hire serves one level";
    // The cook takes the heroine's way past the food maker.
    EXPECT_EQ(l->getDorov()->isPathGroupEnable(2), !c.cook);
  }
}

TEST_F(LevelCharactersTest, TheHeroineCarriesAScriptToItsActorAndChainsTheBonus) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  clsObjectColor* script = ScriptFor(actor);
  ASSERT_NE(script, nullptr);
  clsSceneDorov* dorov = l->getDorov();
  Queue(dorov, script);
  Queue(dorov, actor);
  ASSERT_TRUE(RunUntil([&] { return l->Count(0) > 0; }, 30000)) << "event 0: the script delivered";
  EXPECT_FALSE(dorov->hasScript());
  EXPECT_FALSE(dorov->hasActions());
  // The heroine's chain counts the same work done again.
  EXPECT_EQ(dorov->getChainActionBonus(eScoreEvents(0)), 2);
}

TEST_F(LevelCharactersTest, OnLevel2TheHiredCookFeedsAHungryActor) {
  clsLevel::HELPER_COOK_ENABLE = true;
  RecordingLevel* l = Start(1);
  ASSERT_NE(l->getHelperCook(), nullptr);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  actor->forceAskForFood();
  l->onActorHungry(actor);
  EXPECT_TRUE(RunUntil([&] { return l->Count(8) > 0; }, 40000)) << "event 8: the actor fed";
  EXPECT_FALSE(l->getDorov()->hasFood()) << "the heroine did nothing";
}

TEST_F(LevelCharactersTest, ALostSceneMakesAuntDodirShutTheStudioAndCancelTheLevel) {
  RecordingLevel* l = Start(0);
  EXPECT_EQ(l->getAuntDodir()->getState(), clsSceneAuntDodir::STATE_PROPS) << "she asks for the props";
  l->cancelCurrentScene();
  EXPECT_EQ(l->getAuntDodir()->getState(), clsSceneAuntDodir::STATE_ANGRY);
  ASSERT_TRUE(RunUntil([&] { return l->isLevelCancelled(); }, 120000));
  EXPECT_EQ(l->Count(15), 1) << "her patience ran out once";
  // The lost scene's last actor leaving, which ends the scene, leaves her
  // shutdown as it is, as it leaves her anger.
  ASSERT_EQ(l->getAuntDodir()->getState(), clsSceneAuntDodir::STATE_SHUTDOWN);
  l->sceneSetFilmed();
  EXPECT_EQ(l->getAuntDodir()->getState(), clsSceneAuntDodir::STATE_SHUTDOWN);
  EXPECT_TRUE(RunUntil([&] { return Reported("EndState=2"); }, 20000));
  EXPECT_TRUE(screen->Called("shutdown"));
  EXPECT_EQ(clsLevel::getLevelScore(), 0);
}

TEST_F(LevelCharactersTest, OnLevel3ACriticReviewsAFanGetsHisAutographAndTheWriterRefillsAScript) {
  // Only the fan called below: none by chance, none by the level's lesson.
  g->getLocationData()->levels[2].fanChance = 0;
  RecordingLevel* l = Start(2);
  l->skipTutorialButton();
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);

  // The critic, dragged onto the free waiting chair, is fed by the heroine.
  l->addCritic();
  ASSERT_EQ(l->getCritics().size(), 1u);
  clsSceneCritic* critic = l->getCritics().front();
  Run(2000);
  ASSERT_FALSE(l->getWaitChairs().empty());
  clsSceneWaitChair* chair = l->getWaitChairs().front();
  ASSERT_NO_FATAL_FAILURE(Drag(l, critic, chair));
  EXPECT_EQ(critic->getChair(), chair);
  ASSERT_TRUE(RunUntil([&] { return critic->needFood(); }, 20000));
  ASSERT_TRUE(FetchSandwich());
  Queue(l->getDorov(), critic);
  EXPECT_TRUE(RunUntil([&] { return l->Count(11) > 0; }, 60000)) << "event 11: the review";

  // A fan brought to his actor.
  l->addFan(true);
  ASSERT_EQ(l->getFans().size(), 1u);
  clsSceneFan* fan = l->getFans().front();
  Run(3000);
  // (Two of the level's roles may be played by the same actor.)
  clsSceneActor* wanted = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (clsSceneActor* a : l->getActors()) {
          if (fan->needActor(a) && a->isShowHearts() && !a->isWorking()) wanted = a;
        }
        return wanted != nullptr;
      },
      20000));
  ASSERT_NO_FATAL_FAILURE(Drag(l, fan, wanted));
  EXPECT_TRUE(RunUntil([&] { return l->Count(10) > 0; }, 20000)) << "event 10: the autograph";

  // A script taken off the floor is written again at its spot.
  clsObjectColor* script = l->getScripts().front();
  const float x = script->getX(), y = script->getY();
  const size_t before = l->getScripts().size();
  l->removeItem(script);
  EXPECT_TRUE(RunUntil(
      [&] {
        for (clsObjectColor* s : l->getScripts()) {
          if (s->getX() == x && s->getY() == y) return l->getScripts().size() == before;
        }
        return false;
      },
      60000))
      << "the writer refilled the spot";
}

TEST_F(LevelCharactersTest, TheHiredHairHelperServesAnActorSeatedAtHisStation) {
  clsLevel::HELPER_HAIR_ENABLE = true;
  RecordingLevel* l = Start(2);
  ASSERT_NE(l->getHelperHair(), nullptr);
  ASSERT_FALSE(l->getHairStations().empty());
  clsSceneChairStation* station = l->getHairStations().front();
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  actor->setState(clsSceneActor::STATE_HAIR);
  actor->setCurrentPlace(l->placeOf(station));
  ASSERT_EQ(actor->getCurrentPlace(), l->placeOf(station));
  EXPECT_TRUE(RunUntil([&] { return l->Count(1) > 0; }, 20000)) << "event 1: the hair done";
  EXPECT_TRUE(RunUntil([&] { return actor->getState() != clsSceneActor::STATE_HAIR; }, 20000));
  EXPECT_FALSE(l->getDorov()->hasActions()) << "the heroine did nothing";
}

TEST_F(LevelCharactersTest, TheCleanerTidiesTheFilmedSetInTheTimeOfHisLevel) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  clsSceneSet* set = l->getSceneSet();
  FloorPlayer player(*l, true);
  // The first scene served and filmed; from then on the floor is left to him.
  for (int t = 0; t < 5 * 60 * 1000 && set->getState() != clsSceneSet::STATE_UNTIDY; t += 20) {
    player.Step();
    l->update(20);
  }
  ASSERT_EQ(set->getState(), clsSceneSet::STATE_UNTIDY);
  ASSERT_TRUE(RunUntil([&] { return set->getState() == clsSceneSet::STATE_TIDYING; }, 30000));
  EXPECT_EQ(set->getTidyTimer(), clsSceneHelperCleaner::cleanTime());
  int tidying = 0;
  for (; tidying < 30000 && set->getState() == clsSceneSet::STATE_TIDYING; tidying += 20) l->update(20);
  EXPECT_NEAR(tidying, clsSceneHelperCleaner::cleanTime(), 40);
  EXPECT_TRUE(RunUntil([&] { return l->Count(7) > 0; }, 1000)) << "event 7: the set tidy";
}

TEST_F(LevelCharactersTest, AuntDodirCostsPointsEveryPatienceScoreOnceTheCastIsOnTheSetWithoutProps) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  clsSceneAuntDodir* aunt = l->getAuntDodir();
  ASSERT_EQ(aunt->getState(), clsSceneAuntDodir::STATE_PROPS);
  FloorPlayer player(*l, true, false);
  std::vector<int> penalties;
  for (int t = 0; t < 5 * 60 * 1000 && penalties.size() < 3; t += 20) {
    player.Step();
    const int before = l->Count(15);
    l->update(20);
    if (l->Count(15) > before) penalties.push_back(t);
  }
  ASSERT_EQ(penalties.size(), 3u);
  EXPECT_NEAR(penalties[1] - penalties[0], clsSceneAuntDodir::PATIENCE_SCORE, 40);
  EXPECT_NEAR(penalties[2] - penalties[1], clsSceneAuntDodir::PATIENCE_SCORE, 40);
  EXPECT_EQ(aunt->getState(), clsSceneAuntDodir::STATE_PROPS) << "props cost points, they shut nothing down";
  EXPECT_EQ(l->getSceneSet()->getState(), clsSceneSet::STATE_PREPARING);
}

TEST_F(LevelCharactersTest, AVisitorRemovedWhileDraggedIsLetGoFirst) {
  RecordingLevel* l = Start(2);
  ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  l->addFan(true);
  ASSERT_EQ(l->getFans().size(), 1u);
  clsSceneFan* fan = l->getFans().front();
  Run(2000);
  l->onMouseDown(int(fan->getX()), int(fan->getY()));
  ASSERT_EQ(l->getGrabbed(), fan);
  l->removeFan(fan);
  EXPECT_EQ(l->getGrabbed(), nullptr);
  EXPECT_TRUE(l->getFans().empty());
  l->onMouseMove(10, 10);
  l->onMouseUp(10, 10);
  Run(200);
}

TEST_F(LevelCharactersTest, ATargetTheWalkGraphCannotReachIsDroppedOnceAndTheNextActionRuns) {
  RecordingLevel* l = Start(0);
  const std::vector<clsObjectColor*> scripts = l->getScripts();
  ASSERT_GE(scripts.size(), 2u);
  clsObjectColor* stray = scripts[0];
  clsObjectColor* next = scripts[1];
  clsSceneDorov* dorov = l->getDorov();
  // The first script moved to a corner, onto a point of her graph that no
  // link joins.
  stray->setPosition(10, 10);
  const size_t points = dorov->getPath().getNodes().size();
  dorov->addPathPoint(10, 10, 0);
  ASSERT_EQ(dorov->getPath().getNodes().size(), points + 1);
  DebugCapture log;
  Queue(dorov, stray);
  Queue(dorov, next);
  ASSERT_TRUE(RunUntil([&] { return dorov->hasObject(next); }, 30000)) << log.Text();
  EXPECT_FALSE(dorov->hasObject(stray));
  EXPECT_EQ(log.Count("walk graph: no way from"), 1u) << "not one a frame\n" << log.Text();
  // A second tap on it is given up the same way.
  Queue(dorov, stray);
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 5000));
  EXPECT_FALSE(dorov->hasObject(stray));
}

}  // namespace
}  // namespace zvtest
