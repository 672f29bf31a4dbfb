// What the real level built from the sample location lights each frame for
// the heroine to fetch: the script of the colour an actor waits for until
// she has it, the food or onion maker (its ready item once there is one)
// for an actor asking for it, nothing she already carries, and the
// cleaning items while the set is untidy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/base/cls_object_list.h"
#include "game/scene/cls_scene_set.h"
#include "level_floor_fixture.h"

namespace zvtest {
namespace {

class LevelHighlightsTest : public LevelFloorTest {
 protected:
  clsObjectMaker* Maker(eSceneItem product) {
    for (clsObjectMaker* maker : level->getMakers()) {
      if (maker->itemMakeType() == product) return maker;
    }
    return nullptr;
  }
  // Whether any glowing object of the floor is not among `lit`.
  std::vector<std::string> GlowingBut(const std::vector<const clsObject*>& lit) {
    std::vector<std::string> others;
    clsObjectList* objects = level->getObjectList();
    for (int i = 0; i < objects->getObjectCount(); ++i) {
      const clsObject* object = objects->getObject(i);
      if (!object->isGlow() || std::find(lit.begin(), lit.end(), object) != lit.end()) continue;
      others.push_back(object->getName().get_utf8());
    }
    return others;
  }
};

TEST_F(LevelHighlightsTest, TheWantedScriptGlowsWhileItsActorWaitsAndStopsOnceTheHeroineHasIt) {
  Start(0);
  EXPECT_TRUE(GlowingBut({}).empty()) << "nobody waits yet";
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 30000);
  ASSERT_TRUE(actor);
  clsObjectColor* wanted = ScriptFor(actor);
  ASSERT_TRUE(wanted);
  Run(20);
  EXPECT_TRUE(wanted->isGlow());
  EXPECT_TRUE(GlowingBut({wanted}).empty()) << "the other colour stays dark";
  Queue(level->getDorov(), wanted);
  ASSERT_TRUE(RunUntil([&] { return level->getDorov()->hasObject(wanted); }, 20000));
  Run(20);
  EXPECT_FALSE(wanted->isGlow());
}

// Each case puts one need on the floor, then lets a frame pass: exactly the
// objects it names glow.
TEST_F(LevelHighlightsTest, EachNeedLightsWhatTheHeroineShouldFetch) {
  struct Case {
    const char* name;
    // Sets the case up on a started level; returns what must glow.
    std::function<std::vector<const clsObject*>(clsSceneActor*)> arrange;
  };
  const Case cases[] = {
      {"food, the maker empty",
       [this](clsSceneActor* actor) {
         actor->forceAskForFood();
         return std::vector<const clsObject*>{Maker(SCENE_ITEM_FOOD)};
       }},
      {"food, a sandwich ready",
       [this](clsSceneActor* actor) {
         clsObjectMaker* maker = Maker(SCENE_ITEM_FOOD);
         maker->itemPrepare();
         RunUntil([&] { return maker->itemPrepared() > 0; }, 30000);
         actor->forceAskForFood();
         return std::vector<const clsObject*>{maker->itemGet()};
       }},
      {"food, the heroine walking to the maker",
       [this](clsSceneActor* actor) {
         actor->forceAskForFood();
         Queue(level->getDorov(), Maker(SCENE_ITEM_FOOD));
         Run(40);
         return std::vector<const clsObject*>{};
       }},
      {"food, the heroine carrying a sandwich",
       [this](clsSceneActor* actor) {
         if (!FetchSandwich()) ADD_FAILURE() << "the heroine has no sandwich";
         actor->forceAskForFood();
         return std::vector<const clsObject*>{};
       }},
      {"an onion",
       [this](clsSceneActor* actor) {
         actor->forceAskForOnion();
         clsObjectMaker* maker = Maker(SCENE_ITEM_ONION);
         // The onion maker prepares by itself: its onion once ready.
         Run(20);
         return std::vector<const clsObject*>{maker->itemPrepared() > 0 ? maker->itemGet() : maker};
       }},
      {"the set untidy",
       [this](clsSceneActor* actor) {
         actor->forceNoneState();
         level->getSceneSet()->untidyScene(false);
         std::vector<const clsObject*> cleaning;
         for (clsObject* item : level->getCleanItems()) cleaning.push_back(item);
         return cleaning;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithoutMinigames(0);
    Start(0);
    ASSERT_TRUE(Maker(SCENE_ITEM_FOOD) && Maker(SCENE_ITEM_ONION));
    clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 30000);
    ASSERT_TRUE(actor);
    const std::vector<const clsObject*> lit = c.arrange(actor);
    // Only this actor needs anything for the frame looked at.
    for (clsSceneActor* other : level->getActors()) {
      if (other != actor && other->getCurrentPlace()) other->forceNoneState();
    }
    Run(20);
    for (const clsObject* object : lit) {
      ASSERT_TRUE(object);
      EXPECT_TRUE(object->isGlow()) << object->getName().get_utf8();
    }
    for (const std::string& other : GlowingBut(lit)) ADD_FAILURE() << other << " glows";
  }
}

}  // namespace
}  // namespace zvtest
