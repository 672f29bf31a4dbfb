// The critic and the fan through the characters' level double: a critic
// left without a chair reminds and then costs points at an interval (one
// unhappy critic), is seated on a waiting chair, asks for a sandwich, eats,
// reviews (event 11) and leaves the floor; a fan wants one actor, gets his
// autograph (event 10) and leaves, or leaves unserved once his patience is
// out, though not while he is held; a visitor who leaves while dragged is
// let go before the level forgets him.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character_fixture.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_wait_chair.h"

namespace {

// Each test drives a real critic or fan with 50 ms level frames and checks the outcome through
// what the level double and the tutorial recorded. Visitors are created on the heap and handed to
// the level's object list, which deletes them when they leave, so a test that runs a visitor off
// the floor watches the level's critics or fans list, not the visitor's pointer.
class VisitorsTest : public zvtest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Figure("critic.anibin", "critic_sheet", 20, 40,
           {{"appear", 2}, {"idle", 2}, {"stand", 2}, {"writing", 2}, {"eating", 2}, {"disappear", 3}});
    Figure("fan.anibin", "fan_sheet", 20, 40,
           {{"appear", 2}, {"idle", 2}, {"stand", 2}, {"waiting", 2}, {"recive", 2}, {"disappear", 8}});
    clsSceneCritic::ASSET_NAME = "critic.anibin";
    // These are static fields shared by all critics, so they are set again before each test; the
    // times below follow from them: first charge at 12000 ms, then one every 1000 ms.
    clsSceneCritic::TOTAL_PATIENCE = 12000;
    clsSceneCritic::POINTS_LOSE_INTERVAL = 1000;
    clsSceneFan::ASSET_NAME = "fan.anibin";
    game->dataActors.resize(1);
    // The only actor record has id 4, the id the tests give to every fan.
    game->dataActors[0].id = 4;
    game->dataActors[0].name = "mara";
    level->tutorial = &tutorial;
  }

  int Count(const std::vector<int>& list, int value) const { return int(std::count(list.begin(), list.end(), value)); }

  // The critic on the level's list, asking for a chair.
  clsSceneCritic* Critic() {
    clsSceneCritic* critic = new clsSceneCritic();
    level->addToObjectList(critic);
    // Two registrations are needed: the object list updates and deletes him, while this one is
    // what removeCritic() erases when he leaves.
    level->critics.push_back(critic);
    critic->askForChair();
    return critic;
  }
  clsSceneFan* Fan(int actorId, int patience) {
    clsSceneFan* fan = new clsSceneFan();
    level->addToObjectList(fan);
    level->fans.push_back(fan);
    fan->setPosition(500, 500);
    fan->setActorId(actorId, patience);
    return fan;
  }
  // Time moves in whole frames, so ms is rounded up to a multiple of 50: Run(11950) makes 239
  // updates.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) level->update(50);
  }

  zvtest::CharacterTutorialDouble tutorial;
};

TEST_F(VisitorsTest, ACriticWithoutAChairRemindsThenCostsPointsAtAnInterval) {
  clsSceneCritic* critic = Critic();
  EXPECT_EQ(level->sounds, std::vector<int>{24}) << "he arrives";
  EXPECT_EQ(critic->getState(), clsSceneCritic::STATE_WAIT_CHAIR);
  EXPECT_TRUE(critic->isShowDialog());
  EXPECT_EQ(tutorial.hooks.back(), "onCriticAskFor 8");
  EXPECT_TRUE(critic->isDragDrop());
  // One frame short of the 12000 ms patience: reminders have come at 5000 and 10000, and no charge
  // yet.
  Run(11950);
  EXPECT_EQ(Count(level->sounds, 28), 2) << "a reminder every 5000 ms";
  EXPECT_EQ(Count(level->events(), 19), 0);
  Run(50);
  EXPECT_EQ(Count(level->events(), 19), 1) << "at once when his patience is out";
  EXPECT_EQ(Count(level->sounds, 25), 1);
  // Two more intervals of 1000 ms add two charges to the first, yet he still counts as one unhappy
  // critic.
  Run(2000);
  EXPECT_EQ(Count(level->events(), 19), 3);
  EXPECT_EQ(level->unhappyCritics, 1) << "one unhappy critic";
  EXPECT_EQ(Count(level->sounds, 28), 2) << "no reminders once his patience is out";
}

TEST_F(VisitorsTest, ACriticIsSeatedFedReviewsAndLeaves) {
  clsSceneWaitChair chair(level.get(), StationPlacement(SCENE_ITEM_WAIT_CHAIR, 600, 500));
  chair.setPosition(600, 500);
  clsSceneCritic* critic = Critic();
  // Charged at 12000 and at 13000, so he is already costing points when he is seated.
  Run(13000);
  ASSERT_EQ(Count(level->events(), 19), 2);
  critic->moveToChair(&chair);
  EXPECT_EQ(critic->getState(), clsSceneCritic::STATE_SEATED);
  EXPECT_EQ(chair.getCritic(), critic);
  EXPECT_TRUE(chair.isActorInside());
  EXPECT_EQ(critic->getX(), 602);
  EXPECT_EQ(critic->getY(), 496);
  EXPECT_GE(critic->getTimer(), 2000);
  EXPECT_LE(critic->getTimer(), 10000);
  // Still unseated, he would have been charged three more times in this span.
  Run(3000);
  EXPECT_EQ(Count(level->events(), 19), 2) << "seated, he costs nothing";

  // With the 3000 ms before, this outlasts the longest seated timer of 10000, so he is asking for
  // food whichever value he got.
  Run(10000);
  EXPECT_TRUE(critic->needFood());
  EXPECT_EQ(tutorial.hooks.back(), "onCriticAskFor 14");
  EXPECT_GT(critic->getPatience(), 0.5f) << "his patience starts again";
  critic->giveFood();
  EXPECT_EQ(critic->getState(), clsSceneCritic::STATE_EATING);
  EXPECT_EQ(level->sounds.back(), 27);
  EXPECT_GE(critic->getTimer(), 6000);
  EXPECT_LE(critic->getTimer(), 20000);
  critic->giveFood();
  EXPECT_EQ(critic->getState(), clsSceneCritic::STATE_EATING) << "only one sandwich";

  const size_t objects = size_t(level->objects.getObjectCount());
  // The limit leaves 1000 ms beyond the longest meal of 20000 for the review and the exit.
  for (int t = 0; t < 21000 && level->critics.size() == 1; t += 50) level->update(50);
  EXPECT_EQ(Count(level->events(), 11), 1) << "the review";
  EXPECT_EQ(Count(level->sounds, 26), 1);
  EXPECT_TRUE(level->critics.empty());
  EXPECT_EQ(chair.getCritic(), nullptr);
  // Leaving the critics list and being deleted are separate steps; one more frame lets the object
  // list finish before the counts are compared.
  level->update(50);
  EXPECT_EQ(size_t(level->objects.getObjectCount()), objects - 1) << "the list deleted him";
}

TEST_F(VisitorsTest, AFanOfTheActorGetsHisAutographAndLeaves) {
  clsSceneActor* mara = Actor(4, clsSceneActor::STATE_NONE, 200, 200);
  clsSceneActor* other = Actor(5, clsSceneActor::STATE_NONE, 300, 200);
  clsSceneFan* fan = Fan(4, 10000);
  EXPECT_EQ(level->sounds, std::vector<int>{20});
  EXPECT_TRUE(fan->isShowDialog()) << "the actor's picture";
  EXPECT_FALSE(fan->needActor(other));
  EXPECT_TRUE(fan->needActor(mara));
  fan->moveToActor(mara);
  // He stands 40 game units to the right of the actor, at the same height.
  EXPECT_EQ(fan->getX(), int(200 + TGameUnitf(40)));
  EXPECT_EQ(fan->getY(), 200);
  EXPECT_EQ(mara->getState(), clsSceneActor::STATE_FAN);
  EXPECT_EQ(Count(level->events(), 10), 1);
  EXPECT_EQ(level->sounds.back(), 23);
  level->update(50);
  EXPECT_FALSE(fan->isDragDrop()) << "not while he is with the actor";
  // With the frame above this makes 1950 ms beside the actor; the next 100 ms cross the end of his
  // stay, at about 2000.
  Run(1900);
  EXPECT_FALSE(fan->isLeaving());
  Run(100);
  EXPECT_TRUE(fan->isLeaving());
  EXPECT_EQ(Showing(*fan), "recive");
  for (int t = 0; t < 3000 && !level->fans.empty(); t += 50) level->update(50);
  EXPECT_TRUE(level->fans.empty());
  EXPECT_EQ(Count(level->sounds, 22), 1) << "heard leaving once";
}

TEST_F(VisitorsTest, AFanOutOfPatienceLeavesUnservedButNotWhileHeld) {
  clsSceneFan* fan = Fan(4, 1000);
  level->drag(fan);
  // Twice his patience passes in the hand.
  Run(2000);
  EXPECT_FALSE(fan->isLeaving()) << "held";
  fan->ungrab();
  // Both halves of letting go are needed, as in the level's own letGo(): with the pointer left
  // set, update() would keep moving him to the finger.
  level->dragged = nullptr;
  // One frame is far less than his 1000 ms, so being released does not start his patience afresh.
  Run(50);
  EXPECT_TRUE(fan->isLeaving());
  EXPECT_EQ(tutorial.hooks.back(), "onFanTimeOut");
  EXPECT_EQ(Count(level->events(), 10), 0) << "no score";
}

TEST_F(VisitorsTest, AVisitorLeavingWhileDraggedIsLetGoBeforeTheLevelForgetsHim) {
  clsSceneActor* mara = Actor(4, clsSceneActor::STATE_NONE, 200, 200);
  clsSceneFan* fan = Fan(4, 10000);
  fan->moveToActor(mara);
  Run(2100);
  ASSERT_TRUE(fan->isLeaving());
  // He is picked up when already on his way out, so removeFan() has to clear the drag itself.
  level->drag(fan);
  level->fingerX = 50;
  for (int t = 0; t < 3000 && !level->fans.empty(); t += 50) level->update(50);
  EXPECT_TRUE(level->fans.empty());
  EXPECT_EQ(level->dragged, nullptr);
  // Each update() first moves the dragged object, so a pointer left behind would be used here
  // after the list had deleted him.
  Run(200);
  EXPECT_EQ(level->objects.getObjectCount(), 0) << "deleted, and never moved again";
}

}  // namespace
