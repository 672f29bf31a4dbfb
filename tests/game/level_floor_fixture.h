// The real level played frame by frame from a test, its art known: a level
// that records the score events it books, started past its goal summary,
// frames until a condition holds, an actor that reached a need, the heroine
// sent to a target as a touch sends her, taps and drags on the floor and
// the heroine's queue they make.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/base/cls_object_list.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_object_maker.h"
#include "level_fixture.h"
#include "razu5/data/swt_asset_manager.h"

namespace zvtest {

// The level, recording every score event it books.
class RecordingLevel : public clsLevel {
 public:
  using clsLevel::clsLevel;
  using clsLevel::selectScoreEvent;
  int selectScoreEvent(eScoreEvents event, float factor, int value) override {
    events.push_back(int(event));
    return clsLevel::selectScoreEvent(event, factor, value);
  }
  int Count(int event) const { return int(std::count(events.begin(), events.end(), event)); }
  std::vector<int> events;
};

class LevelFloorTest : public LevelTest {
 protected:
  // The floor's art, as the loading screen makes it known before the
  // location's first level: touches hit what is drawn.
  void SetUp() override {
    LevelTest::SetUp();
    swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(assets->loadXml("assets.xml", false));
    ASSERT_TRUE(assets->loadXml("assets_location1.xml", false));
    assets->assignAssetForGame("Spindrell");
    assets->assignAssetForLevel("Spindrell", "location1");
  }
  RecordingLevel* Start(int index) {
    RecordingLevel* l = Make<RecordingLevel>(index);
    l->onStart();
    // The goal summary holds the floor for its first second; the player
    // skips the first level's tutorial.
    Run(1000);
    l->skipTutorialButton();
    Run(500);
    return l;
  }
  // The level's data offers no mini-game, which would hold its actor at a
  // station until the game's window is played.
  void WithoutMinigames(int index) {
    dtLevel& data = g->getLocationData()->levels[size_t(index)];
    data.minigameHair = data.minigameWardrobe = data.minigameMakeup = 0;
  }
  // Frames of 20 ms until `done` or `ms` have passed; whether it was done.
  bool RunUntil(const std::function<bool()>& done, int ms) {
    for (int t = 0; t < ms; t += 20) {
      if (done()) return true;
      level->update(20);
    }
    return done();
  }
  clsSceneActor* ActorInState(clsSceneActor::eStates state, int ms) {
    clsSceneActor* found = nullptr;
    RunUntil(
        [&] {
          for (clsSceneActor* actor : level->getActors()) {
            if (actor->getState() == state && !actor->isWorking()) found = actor;
          }
          return found != nullptr;
        },
        ms);
    return found;
  }
  clsObjectColor* ScriptFor(clsSceneActor* actor) {
    for (clsObjectColor* script : level->getScripts()) {
      if (script->getColor() == actor->getColor()) return script;
    }
    return nullptr;
  }
  clsObjectMaker* FoodMaker() {
    clsObjectMaker* found = nullptr;
    for (clsObjectMaker* maker : level->getMakers()) {
      if (maker->itemMakeType() == SCENE_ITEM_FOOD) found = maker;
    }
    return found;
  }
  // The floor's bin.
  clsObject* GarbageCan() {
    clsObject* found = nullptr;
    for (int i = 0; i < level->getObjectList()->getObjectCount(); ++i) {
      clsObject* object = level->getObjectList()->getObject(i);
      if (object->getKind() == SCENE_ITEM_GARBAGE) found = object;
    }
    return found;
  }
  // The heroine cooks at the food maker, then takes the sandwich; whether
  // she holds it.
  bool FetchSandwich() {
    clsObjectMaker* maker = FoodMaker();
    if (!maker) return false;
    Queue(level->getDorov(), maker);
    Queue(level->getDorov(), maker);
    return RunUntil([&] { return level->getDorov()->hasFood(); }, 40000);
  }
  static void Queue(clsSceneDorov* dorov, clsObject* target) {
    dorov->addAction(target, int(target->getX()), int(target->getY()), true);
  }
  // A finger down and up at a point of the floor, or on a thing.
  static void Tap(clsLevel* l, int x, int y) {
    l->onMouseDown(x, y);
    l->onMouseUp(x, y);
  }
  static void Tap(clsLevel* l, const clsObject* at) { Tap(l, int(at->getX()), int(at->getY())); }
  // A finger put down on a thing, which it picks up, moved to a point of
  // the floor (or onto another thing) and lifted there.
  static void Drag(clsLevel* l, clsObject* thing, int x, int y) {
    l->onMouseDown(int(thing->getX()), int(thing->getY()));
    ASSERT_EQ(l->getGrabbed(), thing);
    l->onMouseMove(x, y);
    l->onMouseUp(x, y);
  }
  static void Drag(clsLevel* l, clsObject* thing, const clsObject* onto) {
    Drag(l, thing, int(onto->getX()), int(onto->getY()));
  }
  // The kinds of the heroine's queued targets, in order.
  static std::vector<int> Queued(clsSceneDorov* dorov) {
    std::vector<int> kinds;
    dorov->resetActionIterator();
    while (const ACTION* action = dorov->getNextAction()) kinds.push_back(action->object->getKind());
    dorov->resetActionIterator();
    return kinds;
  }
};

}  // namespace zvtest
