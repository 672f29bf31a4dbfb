// The end-of-game level built by the game's end flow from the sample's
// "config_endgame.xml": the helper cook the player sends by taps (the queue,
// its numbered markers, emptying it), what he does at each kind of target,
// that he and the actors' requests stand still during the finale, and the
// finale's nine presentations, each captioned with the actor's and the
// role's names.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/base/cls_object_list.h"
#include "game/base/cls_object_text.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/level/cls_end_game_level.h"
#include "game/scene/cls_object_maker.h"
#include "level_floor_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_texture_group.h"

namespace zvtest {
namespace {

class EndGameTest : public LevelFloorTest {
 protected:
  // The end game's own section of the catalogue, as its loading screen
  // reads it.
  void SetUp() override {
    LevelFloorTest::SetUp();
    swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(assets->loadXml("assets_location5.xml", false));
    assets->assignAssetForLevel("Spindrell", "location5");
  }
  // The level as the end flow makes it, past the location's loading (the
  // loading screen reads the last studio's file, as here).
  clsEndGameLevel* EndGame() {
    g->createEndGameLevel();
    g->loadLocationBeingLoaded();
    g->continueCreateLevel();
    g->update(-1);
    TakeScripts();
    clsEndGameLevel* made = dynamic_cast<clsEndGameLevel*>(g->getLevelObject());
    if (made) made->onStart();
    return made;
  }
  void Frames(int ms, int step = 20) {
    for (int t = 0; t < ms; t += step) g->getLevelObject()->update(step);
  }
  // Frames until the cook has nothing queued (at most `ms`).
  void UntilCookIdle(clsEndGameLevel* l, int ms) {
    for (int t = 0; t < ms && l->getHelperCook()->hasActions(); t += 20) Frames(20);
  }
  // An actor standing on the floor with nothing asked, after frames.
  clsSceneActor* IdleActor(clsEndGameLevel* l) {
    for (int t = 0; t < 30000; t += 100) {
      for (clsSceneActor* actor : l->getActors()) {
        if (actor->getState() == clsSceneActor::STATE_NONE) return actor;
      }
      Frames(100);
    }
    return nullptr;
  }
  static void Tap(clsLevel* l, const clsObject* at) { l->onMouseDown(int(at->getX()), int(at->getY())); }
  static clsObjectMaker* Maker(clsLevel* l, eSceneItem kind) {
    for (clsObjectMaker* maker : l->getMakers()) {
      if (maker->getKind() == kind) return maker;
    }
    return nullptr;
  }
};

TEST_F(EndGameTest, TapsQueueTheCookWithNumberedMarkersAndExtendedEventZeroEmptiesTheQueue) {
  clsEndGameLevel* l = EndGame();
  ASSERT_TRUE(l);
  clsSceneHelperCook* cook = l->getHelperCook();
  ASSERT_TRUE(cook);
  // He keeps no maker going on his own: without taps he stays at home.
  const float homeX = cook->getX(), homeY = cook->getY();
  Frames(5000);
  EXPECT_FALSE(cook->hasActions());
  EXPECT_EQ(cook->getX(), homeX);
  EXPECT_EQ(cook->getY(), homeY);

  // A tap on nothing (the slate above the set) queues nothing.
  clsObject* slate = l->getSlateText();
  ASSERT_TRUE(slate);
  Tap(l, slate);
  l->onMouseUp(int(slate->getX()), int(slate->getY()));
  EXPECT_FALSE(cook->hasActions());
  clsObjectMaker* drinks = Maker(l, SCENE_ITEM_MAKER_DRINK);
  ASSERT_TRUE(drinks);
  for (int i = 0; i < 11; ++i) Tap(l, drinks);
  // The tenth and later markers all show the last number.
  EXPECT_EQ(l->getMarkerFrames(cook), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_TRUE(l->getMarkerFrames().empty());
  l->onExtendedMouseEvent(0, 0, 1);
  EXPECT_EQ(cook->getActionCount(), 11);
  l->onExtendedMouseEvent(0, 0, 0);
  EXPECT_FALSE(cook->hasActions());
}

// An actor asking for food is served only when the cook carries food on
// arriving; otherwise the action is dropped and the actor keeps asking.
TEST_F(EndGameTest, TheCookServesAnActorOnlyWithWhatItAsksFor) {
  clsEndGameLevel* l = EndGame();
  ASSERT_TRUE(l);
  clsSceneHelperCook* cook = l->getHelperCook();
  ASSERT_TRUE(cook);
  clsSceneActor* actor = IdleActor(l);
  ASSERT_TRUE(actor);
  actor->forceAskForFood();
  ASSERT_EQ(actor->getState(), clsSceneActor::STATE_FOOD);

  Tap(l, actor);
  UntilCookIdle(l, 20000);
  EXPECT_FALSE(cook->hasActions());
  EXPECT_EQ(actor->getState(), clsSceneActor::STATE_FOOD);
  EXPECT_FALSE(cook->hasFood());

  // The empty food maker: he cooks for the batch's time; the next visit
  // takes what it made.
  clsObjectMaker* food = Maker(l, SCENE_ITEM_MAKER_FOOD);
  ASSERT_TRUE(food);
  ASSERT_FALSE(food->itemGet());
  Tap(l, food);
  bool cooked = false;
  for (int t = 0; t < 20000 && cook->hasActions(); t += 20) {
    Frames(20);
    cooked = cooked || cook->isCooking();
  }
  EXPECT_TRUE(cooked);
  EXPECT_FALSE(cook->isCooking());
  ASSERT_TRUE(food->itemGet());
  EXPECT_FALSE(cook->hasFood());
  Tap(l, food);
  UntilCookIdle(l, 20000);
  ASSERT_TRUE(cook->hasFood());
  EXPECT_FALSE(food->itemGet());

  // Food for an actor asking for an onion is kept; the hungry one gets it.
  clsSceneActor* other = nullptr;
  for (clsSceneActor* each : l->getActors()) {
    if (each != actor && each->getState() == clsSceneActor::STATE_NONE) other = each;
  }
  if (other) {
    other->forceAskForOnion();
    Tap(l, other);
    UntilCookIdle(l, 20000);
    EXPECT_TRUE(cook->hasFood());
    EXPECT_EQ(other->getState(), clsSceneActor::STATE_ONION);
  }
  actor->forceAskForFood();
  Tap(l, actor);
  UntilCookIdle(l, 20000);
  EXPECT_FALSE(cook->hasFood());
  EXPECT_EQ(actor->getState(), clsSceneActor::STATE_NONE);
}

TEST_F(EndGameTest, TheGarbageCanTakesWhatTheCookHolds) {
  clsEndGameLevel* l = EndGame();
  ASSERT_TRUE(l);
  clsSceneHelperCook* cook = l->getHelperCook();
  clsObjectMaker* drinks = Maker(l, SCENE_ITEM_MAKER_DRINK);
  ASSERT_TRUE(cook && drinks);
  // An empty drinks maker is started by a visit; the next takes the drink
  // made (in two passes).
  ASSERT_FALSE(drinks->itemGet());
  Tap(l, drinks);
  UntilCookIdle(l, 20000);
  EXPECT_FALSE(cook->hasDrink());
  Frames(5000);
  ASSERT_TRUE(drinks->itemGet());
  Tap(l, drinks);
  UntilCookIdle(l, 20000);
  ASSERT_TRUE(cook->hasDrink());
  clsObject* can = nullptr;
  for (int i = 0; i < l->getObjectList()->getObjectCount() && !can; ++i) {
    clsObject* object = l->getObjectList()->getObject(i);
    if (object->getKind() == SCENE_ITEM_GARBAGE) can = object;
  }
  ASSERT_TRUE(can);
  Tap(l, can);
  UntilCookIdle(l, 20000);
  EXPECT_FALSE(cook->hasDrink());
  EXPECT_EQ(cook->getCarriedCount(), 0);
}

// During the finale the requests and the cook stand still.
// The closing scene's level lists a role in two of its scenes, as a story
// level does; the cast idles there, so the actor of that role already on
// her chair keeps the role's second actor outside, and not drawn at the
// door: no actor is on the floor twice, nor shown twice.
TEST_F(EndGameTest, AnActorIdlingOnTheFloorKeepsHerRolesOtherActorOutsideAndUnseen) {
  clsEndGameLevel* l = EndGame();
  ASSERT_NE(l, nullptr);
  Frames(20000, 100);
  std::vector<int> inside, shown;
  for (clsSceneActor* actor : l->getActors()) {
    if (!actor->getDataActor()) continue;
    const int id = actor->getDataActor()->id;
    if (actor->getState() != clsSceneActor::STATE_OUTSIDE) {
      EXPECT_EQ(std::count(inside.begin(), inside.end(), id), 0) << "actor " << id << " on the floor twice";
      inside.push_back(id);
    }
    if (actor->isVisible()) {
      EXPECT_EQ(std::count(shown.begin(), shown.end(), id), 0) << "actor " << id << " shown twice";
      shown.push_back(id);
    }
  }
  EXPECT_GE(inside.size(), 2u);
}

TEST_F(EndGameTest, TheFinaleHoldsTheRequestTimerAndTheCook) {
  clsEndGameLevel* l = EndGame();
  ASSERT_TRUE(l);
  clsSceneHelperCook* cook = l->getHelperCook();
  clsObjectMaker* drinks = Maker(l, SCENE_ITEM_MAKER_DRINK);
  ASSERT_TRUE(cook && drinks);
  Frames(3000);
  l->skipEndGameLevel();
  ASSERT_TRUE(l->isFinale());
  const int askTimer = l->getAskTimer();
  Tap(l, drinks);
  const float x = cook->getX(), y = cook->getY();
  Frames(4000);
  EXPECT_EQ(l->getAskTimer(), askTimer);
  EXPECT_EQ(cook->getX(), x);
  EXPECT_EQ(cook->getY(), y);
}

// The finale presents the nine roles one after another, each with the
// name of the actor the player cast and the role's name written into the
// animation's caption boxes.
TEST_F(EndGameTest, TheFinaleCaptionsEachOfTheNineRolesWithItsActorAndRole) {
  clsEndGameLevel* l = EndGame();
  ASSERT_TRUE(l);
  l->skipEndGameLevel();
  const swtTextureGroup* captions = nullptr;
  for (const swtAnimationData::ASSETLIST* list : l->getFinaleAnimation()->getAnimationData()->assetLists()) {
    if (list->name == swtString("text") && !list->textureGroups.empty()) captions = list->textureGroups[0];
  }
  ASSERT_TRUE(captions);
  std::vector<std::string> shown;
  int step = -1;
  for (int t = 0; t < 200000 && shown.size() < 9; t += 20) {
    if (l->getFinaleStep() != step) {
      step = l->getFinaleStep();
      if (step >= 1) {
        const dtRoles* role = g->getDataRol(step - 1);
        const dtActors* actor = g->getDataActor(g->getPlayer()->getActorFromRol(step - 1));
        ASSERT_TRUE(role && actor) << step;
        const swtString name = swtApplication::mInstance->getStringFromTable(swtString("lblEndGame_") + actor->name);
        const swtString part = swtApplication::mInstance->getStringFromTable(swtString("lblEndGame_") + role->name);
        EXPECT_EQ(captions->textureName(0), swtString("rure_txt_01"));
        EXPECT_EQ(captions->textureText(0), name) << step;
        EXPECT_EQ(captions->textureText(1), part) << step;
        EXPECT_FALSE(captions->textureText(0).empty()) << step;
        shown.push_back(std::string(captions->textureText(0).get_utf8()) + " as " + captions->textureText(1).get_utf8());
        if (shown.size() == 9) break;
      }
    }
    Frames(20);
  }
  EXPECT_EQ(shown.size(), 9u);
}

}  // namespace
}  // namespace zvtest
