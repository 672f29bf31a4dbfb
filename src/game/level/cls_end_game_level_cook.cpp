// The end game's cook on the player's taps: a tapped actor, garbage can or
// maker joins his queue, and, idle, he walks to the front target and does
// what its kind asks. Timed work takes two passes, as the heroine's does:
// the first gives him a work time and keeps the action, the next (once the
// time is over) finishes it.
#include "game/floor/cls_scene_dorov.h"
#include "game/floor/cls_scene_helper_cook.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_end_game_level.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"

namespace {

// How far a made item may have moved from the maker and still be taken.
const float kItemAtItsPlace = 0.05f;

void Start(clsSceneHelperCook* cook, ACTION* action, int workTime) {
  action->stage = 1;
  cook->setWorkTime(workTime);
}

}  // namespace

clsObject* clsEndGameLevel::cookTargetAt(int x, int y) {
  for (clsSceneActor* actor : mActors) {
    if (actor->isInsideOval(x, y)) return actor;
  }
  for (clsObject* can : mGarbageCans) {
    if (can->isInsideOval(x, y)) return can;
  }
  for (clsObjectMaker* maker : mMakers) {
    if (maker->isInsideOval(x, y)) return maker;
  }
  return nullptr;
}

void clsEndGameLevel::updateHelperCook() {
  clsSceneHelperCook* cook = mHelperCook;
  ACTION* action = cook ? cook->getCurrentAction() : nullptr;
  if (!action || !cook->isWaiting() || mLevelEnding) return;
  // A target the level took away leaves the walker himself in its place.
  clsObject* target = action->object;
  if (!target || target == cook) {
    cook->removeCurrentAction();
    return;
  }
  if (!action->started) {
    cook->startCurrentAction();
    cook->moveTo(int(target->getX()), int(target->getY()));
    return;
  }
  if (!cook->checkNear(int(target->getX()), int(target->getY()))) {
    const eSceneItem kind = target->getKind();
    if (cook->hasNoWay()) {
      cook->removeCurrentAction();
    } else if (kind == SCENE_ITEM_ACTOR &&
               static_cast<clsSceneActor*>(target)->getState() == clsSceneActor::STATE_GONE) {
      cook->removeCurrentAction();
    } else if ((kind == SCENE_ITEM_FOOD || kind == SCENE_ITEM_DRINK) && cook->hasObject(target)) {
      cook->removeCurrentAction();
    } else {
      cook->moveTo(int(target->getX()), int(target->getY()));
    }
    return;
  }
  if (cookActOn(action) && cook->getCurrentAction() == action) cook->removeCurrentAction();
}

bool clsEndGameLevel::cookPickUp(ACTION* action, clsObject* item) {
  if (!mHelperCook->canPickupObject() || item->distanceInit() >= kItemAtItsPlace) return true;
  if (!action->begun()) {
    Start(mHelperCook, action, clsSceneDorov::TIME_PICKUP_ITEM);
    return false;
  }
  for (clsObjectMaker* maker : mMakers) maker->itemPickup(item);
  mHelperCook->pickupObject(item);
  playSound(gmSpindrell::SOUND_PICK_ITEM);
  return true;
}

bool clsEndGameLevel::cookActOn(ACTION* action) {
  clsSceneHelperCook* cook = mHelperCook;
  clsObject* target = action->object;
  switch (target->getKind()) {
    case SCENE_ITEM_MAKER_FOOD: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      clsObject* ready = maker->itemGet();
      if (!ready || cook->isCooking()) {
        if (!cook->hasFreeHands()) return true;
        if (!action->begun()) {
          Start(cook, action, maker->itemPrepare());
          cook->startCooking(true);
          return false;
        }
        cook->startCooking(false);
        return true;
      }
      // Taken at once, as the rule for the food maker has no pick-up time.
      if (cook->canPickupObject() && ready->distanceInit() < kItemAtItsPlace) {
        for (clsObjectMaker* each : mMakers) each->itemPickup(ready);
        cook->pickupObject(ready);
        playSound(gmSpindrell::SOUND_PICK_ITEM);
      }
      return true;
    }
    case SCENE_ITEM_MAKER_DRINK:
    case SCENE_ITEM_MAKER_ONION: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      clsObject* ready = maker->itemGet();
      if (!ready) {
        if (target->getKind() == SCENE_ITEM_MAKER_DRINK) maker->itemPrepare();
        return true;
      }
      return cookPickUp(action, ready);
    }
    case SCENE_ITEM_FOOD:
    case SCENE_ITEM_DRINK:
    case SCENE_ITEM_ONION:
      return cookPickUp(action, target);
    case SCENE_ITEM_GARBAGE:
      if (!action->begun()) {
        Start(cook, action, clsSceneDorov::TIME_DROP_ITEM);
        return false;
      }
      cook->dropItems();
      playSound(gmSpindrell::SOUND_PLACE_OBJECT);
      return true;
    case SCENE_ITEM_ACTOR: {
      clsSceneActor* actor = static_cast<clsSceneActor*>(target);
      if (actor->isWorking()) return false;
      const clsSceneActor::eStates state = actor->getState();
      bool given = true;
      if (cook->hasFood() && state == clsSceneActor::STATE_FOOD) {
        cook->giveFood(actor);
      } else if (cook->hasOnion() && state == clsSceneActor::STATE_ONION) {
        cook->giveOnion(actor);
      } else if (cook->hasDrink() && state == clsSceneActor::STATE_DRINK) {
        cook->giveDrink(actor);
      } else {
        given = false;
      }
      if (given) actor->forceNoneState();
      return true;
    }
    default:
      return true;
  }
}
