// The heroine working through her queue: she walks to the front action's
// target and, standing there, does what its kind asks. Timed work takes two
// passes: the first gives her a work time and keeps the action; the level
// calls the next pass only once that time is over, and it finishes the work.
#include "game/base/cls_object_color.h"
#include "game/scene/character_support.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/math/units.h"

namespace {

// How far an item may lie from its home and still be taken.
const float kItemHome = 0.25f;
const float kCleanHome = 4.0f;

// An action's stages: its timed part runs, or she stood at a maker until
// its batch was done (the taking is still to start).
const uint8_t kStageWorking = 1;
const uint8_t kStageWaitedForBatch = 2;

void Start(clsSceneDorov* dorov, ACTION* action, int workTime) {
  action->stage = kStageWorking;
  dorov->setWorkTime(workTime);
}

// A tap on a maker whose batch is under way cannot start another: she
// stays there until it is done and then takes what it made, so that a
// second tap (the first started the batch) brings the item, and a tap on
// the onion crate while it grows the next onion brings that one.
bool WaitForBatch(clsSceneDorov* dorov, ACTION* action, const clsObjectMaker* maker) {
  if (maker->itemGet() || maker->getTimer() <= 0) return false;
  action->stage = kStageWaitedForBatch;
  dorov->setWorkTime(maker->getTimer());
  return true;
}

bool IsKind(const ACTION* action, eSceneItem kind) { return action && action->object && action->object->getKind() == kind; }

}  // namespace

// The main tutorial and the onion and mini-game lessons, when they exist.
void clsLevel::tellTutorialsOfAction(ACTION* action) {
  if (mTutorial) mTutorial->onDorovAction(action);
  for (eTutorialLesson lesson : {eTutorialLesson::ONION, eTutorialLesson::MINIGAME}) {
    if (clsTutorialLevel* shown = mLessons[int(lesson)]) shown->onDorovAction(action);
  }
}

void clsLevel::heroineHandsFull(bool station) {
  mDorov->removeCurrentAction();
  tellHandsFull(station);
}

void clsLevel::tellHandsFull(bool station) {
  mDorov->showHandsFullDialog();
  if (station) {
    if (mTutorial) mTutorial->onDorovCantDoStation();
    startLesson(eTutorialLesson::GARBAGE);
  } else {
    if (mTutorial) mTutorial->onDorovCantPickUp();
    startLesson(eTutorialLesson::HANDS_FULL);
  }
}

// Returns false when the action stays queued.
bool clsLevel::heroinePickUp(ACTION* action, clsObject* item) {
  if (!mDorov->canPickupObject()) {
    heroineHandsFull(false);
    return false;
  }
  if (item->distanceInit() >= kItemHome) return true;
  if (action->stage != kStageWorking) {
    Start(mDorov, action, clsSceneDorov::TIME_PICKUP_ITEM);
    return false;
  }
  for (clsObjectMaker* maker : mMakers) maker->itemPickup(item);
  mDorov->pickupObject(item);
  playSound(gmSpindrell::SOUND_PICK_ITEM);
  return true;
}

// True when the action is done with (removed at the end of the pass).
bool clsLevel::heroineActOn(ACTION* action) {
  clsObject* target = action->object;
  switch (target->getKind()) {
    case SCENE_ITEM_CLEAN: {
      if (!mDorov->hasFreeHands()) {
        heroineHandsFull(true);
        // The set was to be cleaned with it: that goes too.
        if (IsKind(mDorov->getCurrentAction(), SCENE_ITEM_SCENE_SET)) mDorov->removeCurrentAction();
        return false;
      }
      if (!action->begun()) {
        action->stage = 1;
        if (!mSceneSet || mSceneSet->getState() != clsSceneSet::STATE_UNTIDY) {
          mDorov->removeCurrentAction();
          if (IsKind(mDorov->getCurrentAction(), SCENE_ITEM_SCENE_SET)) mDorov->removeCurrentAction();
          return false;
        }
        if (mDorov->hasObject(target)) return true;
        mDorov->setWorkTime(clsSceneDorov::TIME_PICKUP_PROP);
        return false;
      }
      if (!mDorov->hasObject(target) && target->distanceInit() < kCleanHome) {
        mDorov->pickupObject(target);
        playSound(gmSpindrell::SOUND_PICK_ITEM);
      }
      return true;
    }
    case SCENE_ITEM_SCRIPT:
      if (!mDorov->canPickupObject()) {
        heroineHandsFull(false);
        return false;
      }
      if (target->distanceInit() >= kItemHome) return true;
      if (!action->begun()) {
        Start(mDorov, action, clsSceneDorov::TIME_PICKUP_SCRIPT);
        return false;
      }
      mDorov->pickupObject(target);
      tellTutorialsOfAction(action);
      playSound(gmSpindrell::SOUND_PICK_ITEM);
      return true;
    case SCENE_ITEM_MAKER_FOOD: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      clsObject* ready = maker->itemGet();
      if (!mHelperCook && !mDorov->isCooking() && WaitForBatch(mDorov, action, maker)) return false;
      if (!ready || mDorov->isCooking()) {
        if (mHelperCook) {
          mHelperCook->prepareFood();
          return true;
        }
        if (!mDorov->hasFreeHands()) {
          heroineHandsFull(true);
          return false;
        }
        if (action->stage != kStageWorking) {
          action->showMarker = false;
          Start(mDorov, action, maker->itemPrepare());
          mDorov->startCooking(true);
          return false;
        }
        mDorov->startCooking(false);
        return true;
      }
      return heroinePickUp(action, ready);
    }
    case SCENE_ITEM_MAKER_DRINK: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      clsObject* ready = maker->itemGet();
      if (WaitForBatch(mDorov, action, maker)) return false;
      if (!ready) {
        maker->itemPrepare();
        return true;
      }
      return heroinePickUp(action, ready);
    }
    case SCENE_ITEM_MAKER_ONION: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      if (WaitForBatch(mDorov, action, maker)) return false;
      clsObject* ready = maker->itemGet();
      return ready ? heroinePickUp(action, ready) : true;
    }
    case SCENE_ITEM_FOOD:
    case SCENE_ITEM_DRINK:
    case SCENE_ITEM_ONION:
      return heroinePickUp(action, target);
    case SCENE_ITEM_GARBAGE:
      if (!action->begun()) {
        Start(mDorov, action, clsSceneDorov::TIME_DROP_ITEM);
        return false;
      }
      mDorov->dropItems();
      mDorov->dropPropsClean();
      playSound(gmSpindrell::SOUND_PLACE_OBJECT);
      return true;
    case SCENE_ITEM_ACTOR: {
      clsSceneActor* actor = static_cast<clsSceneActor*>(target);
      if (actor->isWorking()) return false;
      const clsSceneActor::eStates state = actor->getState();
      if (mDorov->hasScript() && state == clsSceneActor::STATE_SCRIPT) {
        mDorov->giveScript(actor);
      } else if (mDorov->hasFood() && state == clsSceneActor::STATE_FOOD) {
        mDorov->giveFood(actor);
      } else if (mDorov->hasOnion() && state == clsSceneActor::STATE_ONION) {
        mDorov->giveOnion(actor);
      } else if (mDorov->hasDrink() && actor->isShowHearts()) {
        mDorov->giveDrink(actor);
      } else if ((state == clsSceneActor::STATE_HAIR || state == clsSceneActor::STATE_WARDROBE ||
                  state == clsSceneActor::STATE_MAKEUP) &&
                 actor->waitingForHelp()) {
        if (!mDorov->hasFreeHands()) {
          heroineHandsFull(true);
          return false;
        }
        if (!actor->isWorking()) {
          const int time = actor->useFurniture();
          if (time > 0) {
            Start(mDorov, action, time);
            return false;
          }
        }
      }
      return true;
    }
    case SCENE_ITEM_SCENE_SET:
      if (mSceneSet && mSceneSet->getState() == clsSceneSet::STATE_PREPARING && mDorov->hasPropForScene(mSceneSet)) {
        if (!action->begun()) {
          Start(mDorov, action, clsSceneDorov::TIME_PUT_PROP);
          return false;
        }
        mDorov->giveProp(mSceneSet);
        playSound(gmSpindrell::SOUND_PLACE_OBJECT);
      }
      return true;
    case SCENE_ITEM_HUNGRYMAN:
      if (mHungryman->getState() == clsSceneHungryman::STATE_ASLEEP && mDorov->hasFood()) {
        mDorov->giveFood(mHungryman);
        if (selectScoreEvent(eScoreEvents(26), 1.0f, -1)) {
          addScoreText(int(mHungryman->getX()), int(mHungryman->getY()), getLastScore(), TUnit(24),
                       getLastScoreText(), TUnit(13));
          playSound(gmSpindrell::SOUND_PLACE_ACTOR);
        }
      }
      return true;
    case SCENE_ITEM_CRITIC: {
      clsSceneCritic* critic = static_cast<clsSceneCritic*>(target);
      if (critic->needFood() && mDorov->hasFood()) mDorov->giveFood(critic);
      return true;
    }
    case SCENE_ITEM_HELPER_COOK:
      if (mHelperCook) mHelperCook->activateHelper();
      return true;
    case SCENE_ITEM_HELPER_HAIR:
      if (mHelperHair) mHelperHair->activateHelper();
      return true;
    case SCENE_ITEM_HELPER_MAKEUP:
      if (mHelperMakeup) mHelperMakeup->activateHelper();
      return true;
    case SCENE_ITEM_HELPER_CLEANER:
      if (mHelperCleaner) mHelperCleaner->activateHelper();
      return true;
    case SCENE_ITEM_AUNT_DODIR:
      if (mAuntDodir->getState() != clsSceneAuntDodir::STATE_ANGRY) return true;
      if (!mDorov->hasFreeHands()) {
        heroineHandsFull(true);
        return false;
      }
      if (!action->begun()) {
        Start(mDorov, action, clsSceneDorov::TIME_CALM_AUNTETHEL);
        mDorov->startCalmingAuntDodir(true);
        mAuntDodir->startCalming();
        action->showMarker = false;
        return false;
      }
      mAuntDodir->calmDown();
      mDorov->startCalmingAuntDodir(false);
      return true;
    default:
      return true;
  }
}

void clsLevel::updateDorov() {
  if (!mDorov || mLevelEnding) return;
  ACTION* action = mDorov->getCurrentAction();
  if (!action || !mDorov->isWaiting() || characterMinigameOpen()) return;
  if (!action->begun() && mTutorial && action->object && !mTutorial->checkDorovAction(action)) {
    mDorov->removeCurrentAction();
    return;
  }
  // A target the level took away (a removed item) is left to the heroine
  // herself: there is nothing to do there.
  if (!action->object || action->object == mDorov) {
    mDorov->removeCurrentAction();
    return;
  }
  clsObject* target = action->object;
  if (!action->started) {
    mDorov->startCurrentAction();
    mDorov->moveTo(int(target->getX()), int(target->getY()));
    return;
  }
  if (!mDorov->checkNear(int(target->getX()), int(target->getY()))) {
    const eSceneItem kind = target->getKind();
    // A target no link leads to is given up (the walk graph said so); the
    // next action follows.
    if (mDorov->hasNoWay()) {
      mDorov->removeCurrentAction();
    } else if (kind == SCENE_ITEM_ACTOR &&
               static_cast<clsSceneActor*>(target)->getState() == clsSceneActor::STATE_GONE) {
      mDorov->removeCurrentAction();
    } else if ((kind == SCENE_ITEM_FOOD || kind == SCENE_ITEM_SCRIPT || kind == SCENE_ITEM_DRINK) &&
               mDorov->hasObject(target)) {
      mDorov->removeCurrentAction();
    } else {
      mDorov->moveTo(int(target->getX()), int(target->getY()));
    }
    return;
  }
  if (!action->begun() && target->getKind() != SCENE_ITEM_SCRIPT) tellTutorialsOfAction(action);
  // The rules that end with the action already gone from the queue (full
  // hands, a cleaning that is not wanted) answer false as well.
  if (heroineActOn(action) && mDorov->getCurrentAction() == action) mDorov->removeCurrentAction();
}
