// Floor rules read where the level decides them, on the real level of the
// sample location: a tap on Aunt Dodir in front of an actor ready on the
// set reaches her, the star at her own station is never taken as stuck
// there, and a batch the heroine is cooking fills the maker for the errands
// tapped after it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_set.h"
#include "level_floor_fixture.h"

namespace zvtest {
namespace {

class LevelFloorRulesTest : public LevelFloorTest {};

// The first scene played by the floor's player until one of its actors
// stands ready on the set, waiting for her partner; Aunt Dodir, angry,
// stands in front of her. A tap where both are drawn is Aunt Dodir's: the
// heroine goes to calm her, and does.
TEST_F(LevelFloorRulesTest, ATapOnAuntDodirInFrontOfAnActorReadyOnTheSetGoesToHer) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  FloorPlayer player(*l, true);
  clsSceneActor* ready = nullptr;
  for (int t = 0; t < 120000 && !ready; t += 20) {
    for (clsSceneActor* actor : l->getActors()) {
      const bool there = std::abs(actor->getX() - actor->getLastX()) < 1 && std::abs(actor->getY() - actor->getLastY()) < 1;
      if (actor->isInSceneSet() && actor->getState() == clsSceneActor::STATE_READY && there) ready = actor;
    }
    if (!ready) {
      player.Step();
      l->update(20);
    }
  }
  ASSERT_NE(ready, nullptr) << "no actor came ready on the set";
  ASSERT_NE(l->getSceneSet()->getState(), clsSceneSet::STATE_FILMING);
  clsSceneAuntDodir* aunt = l->getAuntDodir();
  aunt->setAngry();
  ASSERT_EQ(aunt->getState(), clsSceneAuntDodir::STATE_ANGRY);
  // Here she stands between the set's two places; on other studios' sets
  // she stands over one. She is put where the actor is drawn too.
  aunt->setPosition(ready->getX(), ready->getY() + 4.0f);
  const int x = int(aunt->getX()), y = int(aunt->getY());
  ASSERT_TRUE(ready->isInsideOval(x, y));
  ASSERT_TRUE(aunt->isInsideOval(x, y));
  clsSceneDorov* dorov = l->getDorov();
  ASSERT_EQ(dorov->getActionCount(), 0);

  Tap(l, x, y);
  EXPECT_EQ(Queued(dorov), std::vector<int>{SCENE_ITEM_AUNT_DODIR});
  EXPECT_TRUE(l->getRefusedTouchSigns().getSigns().empty());
  EXPECT_EQ(ready->getState(), clsSceneActor::STATE_READY);
  EXPECT_TRUE(RunUntil([&] { return aunt->getState() != clsSceneAuntDodir::STATE_ANGRY; }, 30000))
      << "the heroine never calmed her";
}

// The star asks for the hair station, the only one of the floor and hers:
// sitting there, before her service and during it, she is being served,
// not stuck, whichever wait chairs are free (she takes none).
TEST_F(LevelFloorRulesTest, TheStarAtHerOwnStationIsNeverTakenAsStuck) {
  for (const bool working : {false, true}) {
    SCOPED_TRACE(working ? "during her service" : "before her service");
    RecordingLevel* l = Start(0);
    clsSceneActor* star = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
    ASSERT_NE(star, nullptr);
    star->setActorPatience(10000000);
    star->setStarActor(true);
    ASSERT_EQ(l->getHairStations().size(), 1u);
    clsSceneChairStation* hair = l->getHairStations().front();
    if (!hair->isStarFurniture()) hair->setStarFurniture(swtString("star_chair_makeup_hairstyle"), l);
    star->setState(clsSceneActor::STATE_HAIR);
    star->setCurrentPlace(l->placeOf(hair));
    ASSERT_EQ(l->actorOf(hair->getActor()), star);
    if (working) ASSERT_GT(star->useFurniture(), 0);

    std::vector<clsSceneActor*> visited;
    EXPECT_FALSE(l->isActorStuck(star, visited));
    l->checkActorsGotStuck();
    EXPECT_EQ(star->getState(), clsSceneActor::STATE_HAIR) << "made stuck: sent off very angry";
    EXPECT_EQ(star->isWorking(), working);
  }
}

// The heroine cooks at the empty food maker; the player taps the maker
// again to take a sandwich of that batch, then the hungry actor: both are
// queued, no touch refused, and the actor gets her sandwich.
TEST_F(LevelFloorRulesTest, AHungryActorTappedAfterTheBatchTheHeroineCooksIsServedFromIt) {
  RecordingLevel* l = Start(0);
  clsSceneDorov* dorov = l->getDorov();
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  actor->setActorPatience(10000000);
  actor->forceAskForFood();
  ASSERT_EQ(actor->getState(), clsSceneActor::STATE_FOOD);
  clsObjectMaker* maker = FoodMaker();
  ASSERT_NE(maker, nullptr);
  ASSERT_EQ(maker->itemPrepared(), 0);
  Tap(l, maker);
  ASSERT_TRUE(RunUntil([&] { return dorov->isCooking(); }, 20000));

  Tap(l, maker);
  Tap(l, actor);
  EXPECT_EQ(Queued(dorov), (std::vector<int>{SCENE_ITEM_MAKER_FOOD, SCENE_ITEM_MAKER_FOOD, SCENE_ITEM_ACTOR}));
  EXPECT_TRUE(l->getRefusedTouchSigns().getSigns().empty());
  EXPECT_TRUE(RunUntil([&] { return actor->getState() != clsSceneActor::STATE_FOOD; }, 40000))
      << "the sandwich never reached her";
  EXPECT_EQ(l->Count(8), 1) << "food given";
}

}  // namespace
}  // namespace zvtest
