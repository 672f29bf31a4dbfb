// The actors and the stations on the real first level of the sample
// location, worked by a player through the level's own objects: an actor
// enters at the location's entry point, asks for its script, loses half a
// heart a patience period, is paid for the right script (events 0 and 12),
// goes on the set, is filmed (the set's six states, events 6 and 7) and is
// gone 3000 ms after leaving the set with its "ActorMove" record.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_fan.h"
#include "level_fixture.h"

namespace zvtest {
namespace {

// The level, counting the score events it books.
class CountingLevel : public clsLevel {
 public:
  using clsLevel::clsLevel;
  int selectScoreEvent(eScoreEvents event, float factor, int value) override {
    events.push_back(int(event));
    return clsLevel::selectScoreEvent(event, factor, value);
  }
  using clsLevel::selectScoreEvent;
  bool Booked(int event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  std::vector<int> events;
};

class FirstLevelFloorTest : public LevelTest {
 protected:
  CountingLevel* Start() {
    CountingLevel* l = Make<CountingLevel>(0);
    l->onStart();
    l->skipTutorialButton();
    return l;
  }
  // Frames of 20 ms until `done` holds, at most `limit` ms; the time taken.
  template <class Done>
  int Until(Done done, int limit) {
    for (int t = 0; t <= limit; t += 20) {
      if (done()) return t;
      level->update(20);
    }
    return -1;
  }
};

// The scenery's entry points are pixels as read: the fans come in at the
// fans' point, the critics at the critic's point and then 80 game units to
// the left of each other.
TEST_F(FirstLevelFloorTest, VisitorsComeInAtTheLocationsPoints) {
  CountingLevel* l = Start();
  const dtSceneries& scenery = g->getLocationData()->scenery;
  // A fan comes for an actor who has a place.
  clsSceneActor* actor = l->getActors().front();
  ASSERT_GE(Until([&] { return actor->getState() == clsSceneActor::STATE_SCRIPT; }, 20000), 0);
  l->addFan(true);
  l->addCritic();
  l->addCritic();
  ASSERT_FALSE(l->getFans().empty());
  ASSERT_EQ(l->getCritics().size(), 2u);
  EXPECT_EQ(int(l->getFans().front()->getX()), scenery.fanX);
  EXPECT_EQ(int(l->getFans().front()->getY()), scenery.fanY);
  EXPECT_EQ(int(l->getCritics()[0]->getX()), scenery.criticX);
  EXPECT_EQ(int(l->getCritics()[1]->getX()), scenery.criticX - TGameUnit(80));
  EXPECT_EQ(int(l->getCritics()[1]->getY()), scenery.criticY);
}

TEST_F(FirstLevelFloorTest, AnActorEntersAsksForItsScriptAndIsPaidForTheRightOne) {
  CountingLevel* l = Start();
  clsSceneActor* actor = l->getActors().front();
  // Outside, it stands at the location's entry point (pixels, as read).
  EXPECT_EQ(int(actor->getX()), g->getLocationData()->scenery.actorsX);
  EXPECT_EQ(int(actor->getY()), g->getLocationData()->scenery.actorsY);
  ASSERT_GE(Until([&] { return actor->getState() == clsSceneActor::STATE_SCRIPT; }, 20000), 0);
  EXPECT_EQ(l->furnitureOf(actor->getCurrentPlace()), l->getActorChairs().front());
  // Half a heart each patience period.
  const int start = actor->getHalfHearts();
  ASSERT_GE(Until([&] { return actor->getHalfHearts() == start - 1; }, 60000), 0);
  const int period = Until([&] { return actor->getHalfHearts() == start - 2; }, 60000);
  ASSERT_GT(period, 0);
  EXPECT_NEAR(period, actor->getActorPatience(), 40);
  // The script of its colour: a heart and a half, events 0 and 12.
  clsObjectColor* script = nullptr;
  for (clsObjectColor* s : l->getScripts()) {
    if (s->getColor() == actor->getColor()) script = s;
  }
  ASSERT_TRUE(script);
  const int before = actor->getHalfHearts();
  l->events.clear();
  actor->giveScript(script);
  EXPECT_EQ(actor->getHalfHearts(), std::min(10, before + 3));
  EXPECT_TRUE(l->Booked(0));
  EXPECT_TRUE(l->Booked(12));
}

// Left waiting, an actor runs out of hearts (at half speed on the last one)
// and leaves unhappy: event 17.
TEST_F(FirstLevelFloorTest, AnActorLeftWaitingLosesEveryHeartAndLeavesUnhappy) {
  CountingLevel* l = Start();
  clsSceneActor* actor = l->getActors().front();
  ASSERT_GE(Until([&] { return actor->getState() == clsSceneActor::STATE_SCRIPT; }, 20000), 0);
  const int patience = actor->getActorPatience();
  ASSERT_GE(Until([&] { return actor->getHalfHearts() == 0; }, 14 * patience), 0) << actor->getPatience();
  EXPECT_GE(Until([&] { return l->Booked(17); }, 4 * patience), 0);
}

TEST_F(FirstLevelFloorTest, AServedSceneRunsTheSetsStatesAndItsActorsAreGoneThreeSecondsAfter) {
  CountingLevel* l = Start();
  FloorPlayer player(*l, true);
  std::vector<int> states{l->getSceneSet()->getState()};
  clsSceneActor* first = nullptr;
  int quitAt = -1, goneAt = -1;
  for (int t = 0; t < 10 * 60 * 1000 && goneAt < 0; t += 20) {
    player.Step();
    l->update(20);
    const int state = l->getSceneSet()->getState();
    if (state != states.back()) states.push_back(state);
    if (!first) {
      for (clsSceneActor* actor : l->getCast()) {
        if (actor->getState() == clsSceneActor::STATE_QUITSCENE) first = actor, quitAt = t;
      }
    } else if (first->getState() == clsSceneActor::STATE_NONE) {
      goneAt = t;
    }
  }
  ASSERT_TRUE(first);
  ASSERT_GE(goneAt, 0);
  EXPECT_NEAR(goneAt - quitAt, 3000, 60);
  EXPECT_EQ(first->getX(), -1000);
  // The first scene went on the idle set at the start: preparing, ready,
  // filming, untidy, tidying, then idle and the next scene at once.
  const std::vector<int> cycle{1, 2, 3, 4, 5};
  ASSERT_GE(states.size(), cycle.size());
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 5), cycle);
  EXPECT_TRUE(l->Booked(6)) << "the scene filmed";
  // The filmed actors' move records reached the game state.
  const size_t records = size_t(std::count(States().begin(), States().end(), "begin-status=ActorMove"));
  EXPECT_GE(records, 1u);
  // Tidied: the set is idle again with the next scene (event 7).
  ASSERT_GE(Until([&] { return l->Booked(7); }, 60000), 0);
  EXPECT_EQ(l->getCurrentSceneId(), 2);
}

}  // namespace
}  // namespace zvtest
