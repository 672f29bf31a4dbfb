/*
 * Runs the cook as a loop of one action at a time: update plans an action when there is none, sets
 * off to it, and works at the target on arrival. Food passes from the maker to his hand and from
 * there to an actor, each leg being an action of its own. planNext chooses the leg from what he
 * holds and what the maker has ready, so no plan is stored between legs. Without a maker he only
 * animates.
 */
#include "game/scene/cls_scene_helper_cook.h"

#include <algorithm>

#include "game/base/floor_support.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"

swtString clsSceneHelperCook::ASSET_NAME;
float clsSceneHelperCook::SPEED;
int32_t clsSceneHelperCook::STORE_COST;

namespace {
const float kCookHomeDistance = 2.0f;
// A prepared item still lies on the maker.
const float kOnTheMaker = 0.05f;
}  // namespace

clsSceneHelperCook::clsSceneHelperCook(bool servesActors)
    : clsCarryingPerson(ASSET_NAME), mServesActors(servesActors) {
  setKind(SCENE_ITEM_HELPER_COOK);
  setSpeed(SPEED);
  mAnimation = animation();
  characterPlay(mAnimation, *this, swtString("stand"), true);
}

clsSceneHelperCook::~clsSceneHelperCook() = default;

bool clsSceneHelperCook::canPickupObject() { return hasFreeHands(); }

void clsSceneHelperCook::addActor(clsSceneActor* actor) {
  // An actor may be listed twice; planNext drops a leftover entry once he is no longer in
  // STATE_FOOD.
  if (mServesActors && actor && !actor->isStarActor()) mHungryActors.push_back(actor);
}

void clsSceneHelperCook::activateHelper() {
  if (isWaiting() && !isWorking()) mReady = true;
}

void clsSceneHelperCook::prepareFood() {
  if (mMaker) addAction(mMaker, int(mMaker->getX()), int(mMaker->getY()), true);
}

void clsSceneHelperCook::startCooking(bool on) {
  mCooking = on;
  if (on) characterShow(mAnimation, *this, swtString("cooking"), true);
}

void clsSceneHelperCook::giveFood(clsPerson* receiver) {
  if (!receiver || !hasFood()) return;
  dropObjectType(SCENE_ITEM_FOOD);
  if (receiver->getKind() != SCENE_ITEM_ACTOR) return;
  if (auto* actor = dynamic_cast<clsSceneActor*>(receiver)) actor->giveFood();
}

void clsSceneHelperCook::updateWalkAnimation() {
  const float dx = getPath().getDirectionX();
  const float dy = getPath().getDirectionY();
  if (dx == 0.0f && dy == 0.0f) {
    placeHands({-27, -15, 26, -20, false});
    // Cooking is shown only while he stands still. With an action pending and no cooking, the last
    // animation stays; the standing pictures need an empty queue.
    if (mCooking) {
      characterShow(mAnimation, *this, swtString("cooking"), true);
      setFlipX(true);
    }
    if (!getCurrentAction() && !isStoreEffect()) {
      characterShow(mAnimation, *this, swtString(getCarriedCount() > 0 ? "stand_item" : "stand"), true);
      setFlipX(false);
    }
    return;
  }
  bool flip = false;
  // One side picture serves both directions and is mirrored for walking right.
  const char* name = "walk_side";
  switch (characterFacing(dx, dy)) {
    case FACING_RIGHT:
      placeHands({-28, -11, 23, -12, true});
      flip = true;
      break;
    case FACING_AWAY:
      placeHands({-26, -14, 27, -13, false});
      name = "walk_back";
      break;
    case FACING_TOWARDS:
      placeHands({-27, -15, 26, -20, false});
      name = "walk_front";
      break;
    case FACING_LEFT:
      placeHands({-28, -11, 23, -12, false});
      break;
  }
  characterShow(mAnimation, *this, swtString(name), true);
  setFlipX(flip);
}

void clsSceneHelperCook::update(int ms) {
  clsCarryingPerson::update(ms);
  updateWalkAnimation();
  // An open minigame halts planning and work, though walking and its animation above still go on.
  if (!mMaker || !isWaiting() || isWorking() || characterMinigameOpen()) return;
  ACTION* action = getCurrentAction();
  if (!action) {
    planNext();
  } else if (!action->started) {
    setOffToAction();
  } else {
    workAtTarget(*action);
  }
}

// The first actor still in STATE_FOOD decides the next leg. With A and B listed, one item ready
// and empty hands, the first call queues the item and keeps A listed; once he holds it, the next
// call queues A and removes him; B's turn comes after that. With nobody hungry he cooks only if
// nothing is prepared, and otherwise goes home.
void clsSceneHelperCook::planNext() {
  for (auto it = mHungryActors.begin(); it != mHungryActors.end();) {
    clsSceneActor* actor = *it;
    if (actor->getState() != clsSceneActor::STATE_FOOD) {
      it = mHungryActors.erase(it);
      continue;
    }
    if (!mReady) break;
    if (hasFood()) {
      addAction(actor, int(actor->getX()), int(actor->getY()), true);
      mHungryActors.erase(it);
      // The erase has invalidated the iterator, so the loop must not go on.
      return;
    }
    if (mMaker->itemPrepared() > 0) {
      if (clsObject* item = mMaker->itemGet()) {
        addAction(item, int(item->getX()), int(item->getY()), true);
        return;
      }
    }
    break;
  }
  if (mReady && mMaker->itemPrepared() == 0) {
    addAction(mMaker, int(mMaker->getX()), int(mMaker->getY()), true);
    return;
  }
  goHome(kCookHomeDistance);
}

void clsSceneHelperCook::workAtTarget(ACTION& action) {
  clsObject* target = action.object;
  const eSceneItem kind = target ? target->getKind() : SCENE_ITEM_NONE;
  if (kind == SCENE_ITEM_ACTOR) {
    auto* actor = dynamic_cast<clsSceneActor*>(target);
    // The action is kept while the actor is busy, so the delivery is tried again on a later
    // update.
    if (actor && actor->isWorking()) return;
    if (actor && actor->getState() == clsSceneActor::STATE_FOOD && hasFood()) {
      // hasFood() was checked above and he carries one item at a time, so if the left hand is
      // empty the food is in the right.
      Hand& hand = getLeftHand().object ? getLeftHand() : getRightHand();
      hand.object->setRemove(true);
      hand.object = nullptr;
      actor->giveFood();
    }
  } else if (kind == SCENE_ITEM_MAKER_FOOD && target == mMaker) {
    if (action.stage == 0) {
      const int time = mMaker->itemPrepare();
      // A time of 0 means no cooking was started, and the action is dropped. Otherwise stage 1
      // marks the wait, and the next call, after the work time, ends the cooking.
      if (time != 0) {
        setWorkTime(time);
        action.stage = 1;
        startCooking(true);
        return;
      }
    } else {
      mCooking = false;
    }
  } else if (kind == SCENE_ITEM_FOOD && target->distanceInit() < kOnTheMaker) {
    mMaker->itemPickup(target);
    pickupObject(target);
  }
  removeCurrentAction();
}
