// The stations of the real level built from the sample location, worked
// through the level's own objects: the colour chain of a station and the
// run it reports, a hair station broken by its third leave and repaired by
// the hungry man dropped on it, a maker filling its slots after its time,
// the wardrobe's doors while an actor dresses, the monitor board's
// post-its, the hungry man's sleep, meal and filming time, and the actors'
// shared pictures kept while another actor draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/floor/cls_scene_dorov.h"
#include "game/scene/cls_scene_monitor.h"
#include "level_floor_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/game_state.h"

namespace zvtest {
namespace {

class LevelStationsTest : public LevelFloorTest {
 protected:
  static std::string GameState(const char* name) {
    QL51::TGameState* state = QL51::TGameState::GetInstance();
    return state ? state->GetState(swtString(name)).get_utf8() : std::string();
  }
  static int Count(const std::string& value) { return value.empty() ? 0 : std::stoi(value); }
  // An actor on the floor other than `not`, of the genre asked (-1: any).
  clsSceneActor* OnFloor(int genre, clsSceneActor* other = nullptr) {
    clsSceneActor* found = nullptr;
    RunUntil(
        [&] {
          for (clsSceneActor* actor : level->getActors()) {
            const bool on = actor->getState() == clsSceneActor::STATE_SCRIPT && actor->getCurrentPlace();
            if (on && actor != other && (genre < 0 || actor->getDataActor()->genre == genre)) found = actor;
          }
          return found != nullptr;
        },
        60000);
    return found;
  }
  // Whether every group the actor draws holds its picture.
  static bool Drawn(clsSceneActor* actor) {
    swtAnimation* player = actor->getActorAnimation();
    bool all = true;
    for (const swtAnimationData::ASSETLIST* list : player->getAnimationData()->assetLists()) {
      const int group = player->getCurrentGroup(list);
      if (group >= 0 && group < int(list->textureGroups.size())) {
        all = all && list->textureGroups[size_t(group)]->holdsTexture();
      }
    }
    return all;
  }
  void Drag(clsObject* held, clsObject* onto) {
    level->onMouseDown(int(held->getX()), int(held->getY()));
    ASSERT_EQ(level->getGrabbed(), held);
    level->onMouseMove(int(onto->getX()), int(onto->getY()));
    level->onMouseUp(int(onto->getX()), int(onto->getY()));
  }
};

// The wardrobe's game asks the player to pick the wished cloth among those
// the set lists for the actor: with fewer than two there is nothing to
// choose (the game would start on the wish), so none is offered. (With
// none at all the actor skips the wardrobe, so never sits there.)
TEST_F(LevelStationsTest, TheWardrobeOffersItsGameOnlyWhenTheSetHasAChoiceOfClothes) {
  for (size_t clothes : {size_t(1), size_t(2), size_t(5)}) {
    SCOPED_TRACE(std::to_string(clothes) + " clothes");
    RecordingLevel* l = Start(1);
    ASSERT_FALSE(l->getWardrobes().empty());
    dtSet* set = l->getSetRecord();
    ASSERT_TRUE(set);
    set->clothesWoman.resize(clothes, swtString("gown"));
    set->clothesMan.resize(clothes, swtString("suit"));
    // Every actor seated at a wardrobe is offered the game the level has.
    clsSceneActor::mMinigameWardrobeActors = 1;
    clsSceneActor::mMinigameWardrobeActorsCount = 0;
    FloorPlayer player(*l, true);
    clsSceneActor* actor = nullptr;
    RunUntil(
        [&] {
          for (clsSceneActor* a : l->getActors()) {
            if (a->getState() == clsSceneActor::STATE_WARDROBE && !a->isWorking()) actor = a;
          }
          if (!actor) player.Step();
          return actor != nullptr;
        },
        120000);
    ASSERT_TRUE(actor);
    actor->setCurrentPlace(l->placeOf(l->getWardrobes().front()));
    ASSERT_EQ(l->furnitureOf(actor->getCurrentPlace()), l->getWardrobes().front());
    EXPECT_EQ(actor->isMinigamePending(), clothes >= 2);
  }
}

TEST_F(LevelStationsTest, TheHairStationsColourChainPaysRunsAndReportsTheRunOfThreeItEnds) {
  RecordingLevel* l = Start(0);
  ASSERT_FALSE(l->getHairStations().empty());
  clsSceneChairStation* station = l->getHairStations().front();
  clsSceneActor* actor = OnFloor(-1);
  ASSERT_NE(actor, nullptr);
  // Three of another colour than the station's, then its own.
  dtColors* own = l->placeOf(station)->getPlaceColor();
  ASSERT_NE(own, nullptr);
  dtColors* other = nullptr;
  for (dtColors& colour : g->dataColors) {
    if (colour.id != own->id && !other) other = &colour;
  }
  ASSERT_NE(other, nullptr);
  const int before = Count(GameState("Color_3"));
  std::vector<int> bonuses;
  for (dtColors* colour : {other, other, other, own}) {
    bonuses.push_back(station->getColorBonus(colour));
    actor->setColor(colour);
    station->setActor(l->stationActorOf(actor));
    station->setActor(nullptr);
  }
  EXPECT_EQ(bonuses, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(Count(GameState("Color_3")), before + 1) << "the run of three it ended";
}

TEST_F(LevelStationsTest, AtBreakThreeTheThirdLeaveBreaksTheHairStationAndTheHungryManRepairsIt) {
  g->getLocationData()->levels[1].breakHair = 3;
  RecordingLevel* l = Start(1);
  ASSERT_FALSE(l->getHairStations().empty());
  clsSceneChairStation* station = l->getHairStations().front();
  clsSceneActor* actor = OnFloor(-1);
  ASSERT_NE(actor, nullptr);
  for (int leave = 1; leave <= 3; ++leave) {
    EXPECT_FALSE(station->isBreak()) << "before leave " << leave;
    station->setActor(l->stationActorOf(actor));
    station->setActor(nullptr);
  }
  ASSERT_TRUE(station->isBreak());
  EXPECT_FALSE(station->isFreeToUse());
  clsSceneHungryman* repairer = l->getHungryman();
  ASSERT_EQ(repairer->getState(), clsSceneHungryman::STATE_IDLE);
  Drag(repairer, station);
  EXPECT_TRUE(repairer->isRepairing());
  EXPECT_EQ(l->Count(25), 1) << "the repair started";
  EXPECT_TRUE(RunUntil([&] { return !station->isBreak(); }, clsSceneHungryman::repairTime() + 5000));
  EXPECT_TRUE(station->isFreeToUse());
}

TEST_F(LevelStationsTest, AMakerFillsItsEmptySlotsWhenItsTimeIsUp) {
  Start(0);
  clsObjectMaker* maker = FoodMaker();
  ASSERT_NE(maker, nullptr);
  ASSERT_GT(maker->getSlotCount(), 0);
  // Whatever waits on it is taken away first.
  Run(100);
  while (clsObject* item = maker->itemGet()) {
    maker->itemPickup(item);
    item->setRemove(true);
  }
  Run(100);
  const int time = maker->itemPrepare();
  ASSERT_GT(time, 0);
  Run(time - 40);
  EXPECT_EQ(maker->itemPrepared(), 0);
  Run(60);
  EXPECT_EQ(maker->itemPrepared(), maker->getSlotCount());
}

TEST_F(LevelStationsTest, TheWardrobesDoorsCloseWhileAnActorDresses) {
  RecordingLevel* l = Start(0);
  ASSERT_FALSE(l->getWardrobes().empty());
  clsSceneWardrobe* wardrobe = l->getWardrobes().front();
  ASSERT_NE(wardrobe->getDoors(), nullptr);
  clsSceneActor* actor = OnFloor(-1);
  ASSERT_NE(actor, nullptr);
  EXPECT_FALSE(wardrobe->getDoors()->isVisible());
  actor->setState(clsSceneActor::STATE_WARDROBE);
  actor->setCurrentPlace(l->placeOf(wardrobe));
  ASSERT_EQ(actor->getCurrentPlace(), l->placeOf(wardrobe));
  actor->useFurniture();
  ASSERT_TRUE(actor->isWorking());
  Run(40);
  EXPECT_TRUE(wardrobe->getDoors()->isVisible()) << "dressing";
  EXPECT_TRUE(RunUntil([&] { return !actor->isWorking(); }, 30000));
  Run(40);
  EXPECT_FALSE(wardrobe->getDoors()->isVisible()) << "dressed";
}

TEST_F(LevelStationsTest, TheBoardsPostItsFlyInOneASecondAndTurnOkOrOffWithTheirActors) {
  RecordingLevel* l = Make<RecordingLevel>(0);
  l->onStart();
  l->skipTutorialButton();
  clsSceneMonitor* board = l->getMonitor();
  ASSERT_NE(board, nullptr);
  // The first scene is announced with its two roles; their moves run one
  // after the other, a second each.
  std::vector<int> landed;
  size_t moves = 0;
  for (int t = 0; t < 6000; t += 20) {
    const size_t now = board->getAnimations().size();
    if (now < moves) landed.push_back(t);
    moves = now;
    l->update(20);
  }
  ASSERT_EQ(landed.size(), 2u);
  EXPECT_NEAR(landed[1] - landed[0], 1000, 40);
  EXPECT_EQ(board->getCurrentSceneId(), 1);
  ASSERT_GE(board->getMonitors().size(), 2u);
  auto look = [&](size_t i) { return std::string(board->getMonitors()[i].object->getCurrentAnimation().get_utf8()); };
  auto actorOf = [&](size_t i) -> clsSceneActor* {
    for (clsSceneActor* actor : l->getActors()) {
      const bool cast = actor->getAssignedSceneId() == board->getCurrentSceneId();
      if (cast && actor->getDataActor()->id == board->getMonitors()[i].actorId) return actor;
    }
    return nullptr;
  };
  EXPECT_EQ(look(0), "postit_actors_on");
  EXPECT_EQ(look(1), "postit_actors_on");
  // The first role's actor on the set, the second's leaving the level.
  clsSceneActor* onSet = actorOf(0);
  clsSceneActor* leaving = actorOf(1);
  ASSERT_NE(onSet, nullptr);
  ASSERT_NE(leaving, nullptr);
  ASSERT_TRUE(RunUntil([&] { return onSet->getState() == clsSceneActor::STATE_SCRIPT; }, 30000));
  ASSERT_TRUE(RunUntil([&] { return leaving->getState() == clsSceneActor::STATE_SCRIPT; }, 30000));
  onSet->setState(clsSceneActor::STATE_SCENE);
  ASSERT_TRUE(l->getCurrentSceneSet()->needActor(onSet));
  l->actorReadyToSet(onSet);
  Run(100);
  EXPECT_EQ(look(0), "postit_actors_ok");
  // As an actor out of hearts leaves.
  leaving->quitScene(true);
  l->onActorLeave(leaving);
  Run(100);
  EXPECT_EQ(look(1), "postit_actors_off");
}

TEST_F(LevelStationsTest, TheHungryManSleepsAfterHisLevelsTimeAndASandwichWakesHim) {
  RecordingLevel* l = Start(0);
  clsSceneHungryman* man = l->getHungryman();
  // Level 1's "hungryman_sleep", running since the floor opened.
  const int sleep = g->getLocationData()->levels[0].hungrymanSleep;
  const int left = man->getSleepCountdown();
  EXPECT_GT(left, sleep - 1000);
  EXPECT_LE(left, sleep);
  EXPECT_FALSE(RunUntil([&] { return man->getState() == clsSceneHungryman::STATE_ASLEEP; }, left - 100));
  EXPECT_TRUE(RunUntil([&] { return man->getState() == clsSceneHungryman::STATE_ASLEEP; }, 200));
  ASSERT_TRUE(FetchSandwich());
  Queue(l->getDorov(), man);
  EXPECT_TRUE(RunUntil([&] { return man->getState() == clsSceneHungryman::STATE_IDLE; }, 40000));
  EXPECT_FALSE(l->getDorov()->hasFood());
}

TEST_F(LevelStationsTest, OnTheCameraTheHungryManFilmsForHisFilmingTime) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  FloorPlayer player(*l, true);
  int filming = -1, filmed = -1;
  for (int t = 0; t < 5 * 60 * 1000 && filmed < 0; t += 20) {
    player.Step();
    l->update(20);
    const int state = l->getSceneSet()->getState();
    if (state == clsSceneSet::STATE_FILMING && filming < 0) filming = t;
    if (state == clsSceneSet::STATE_UNTIDY && filming >= 0) filmed = t;
  }
  ASSERT_GE(filming, 0);
  ASSERT_GE(filmed, 0);
  EXPECT_TRUE(l->getHungryman()->isFilming() || l->Count(6) > 0);
  EXPECT_NEAR(filmed - filming, clsSceneHungryman::filmTime(), 60);
  EXPECT_EQ(l->Count(6), 1) << "the scene scored";
}

// The actors of one genre draw from one shared sheet: an actor leaving its
// place lets go only of the pictures no actor on the floor draws, and once
// the last actor is gone nothing of either sheet is held.
TEST_F(LevelStationsTest, AnActorLeavingItsPlaceFreesOnlyPicturesNoActorDraws) {
  RecordingLevel* l = Start(0);
  clsSceneActor* first = OnFloor(0);
  ASSERT_NE(first, nullptr);
  clsSceneActor* second = OnFloor(0, first);
  ASSERT_NE(second, nullptr);
  l->postRender();
  ASSERT_TRUE(Drawn(first));
  ASSERT_TRUE(Drawn(second));
  // The first actor's face changes: its old one is drawn by nobody now.
  swtAnimation* player = first->getActorAnimation();
  const swtAnimationData::ASSETLIST* heads = nullptr;
  for (const swtAnimationData::ASSETLIST* list : player->getAnimationData()->assetLists()) {
    if (list->name == swtString("head")) heads = list;
  }
  ASSERT_NE(heads, nullptr);
  const int oldFace = player->getCurrentGroup(heads);
  int newFace = 0;
  while (newFace == oldFace || newFace == second->getActorAnimation()->getCurrentGroup(heads)) ++newFace;
  ASSERT_LT(newFace, int(heads->textureGroups.size()));
  player->setCurrentGroup(swtString("head"), newFace);
  first->outFromCurrentPlace();
  EXPECT_FALSE(heads->textureGroups[size_t(oldFace)]->holdsTexture()) << "drawn by nobody";
  EXPECT_TRUE(Drawn(second)) << "still on the floor";
  const swtAnimationData* women = player->getAnimationData();
  const swtAnimationData* men = g->getAnimationActorData(1);
  level.reset();
  for (const swtAnimationData* data : {women, men}) {
    for (const swtAnimationData::ASSETLIST* list : data->assetLists()) {
      for (swtTextureGroup* group : list->textureGroups) EXPECT_FALSE(group->holdsTexture()) << list->name.get_utf8();
    }
  }
}

}  // namespace
}  // namespace zvtest
