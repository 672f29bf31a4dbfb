// The level's side of the scene cycle: which scene comes on the set next and
// what is set up for it, an actor brought to the set, a scene filmed, a
// scene lost, and the actors sent away after their scene.
#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_text.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_level_places.h"
#include "game/level/level_screen.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

void clsLevel::applySceneSettings(const dtLevel* record, bool) {
  mFanInterval = record->fanInterval;
  mFanChance = record->fanChance;
  mFanPatience = record->fanPatience;
  mCriticInterval = 0;
  mMaxCritics = 2;
  if (mHungryman) mHungryman->setSleepTimer(record->hungrymanSleep);
  clsFurniture::setHairCounterToBreak(record->breakHair);
  clsFurniture::setWardrobeCounterToBreak(record->breakWardrobe);
  clsFurniture::setMakeupCounterToBreak(record->breakMakeup);
  clsFurniture::setWaitChairCounterToBreak(record->breakWaitChair);
  for (clsSceneActor* actor : mActors) {
    if (actor->getAssignedSceneId() != mCurrentSceneId) continue;
    actor->resetActorPatience();
    actor->setFoodChance(record->foodChance);
  }
}

void clsLevel::prepareNextSceneSet() {
  const dtLevel* record = getDataLevel();
  if (!record) return;
  if (mCurrentSceneId != -1) playSound(gmSpindrell::SOUND_COMPLETE_SCENE);
  if (mSceneQueue.empty()) {
    for (clsSceneActor* actor : mActors) {
      actor->setFoodChance(0);
      actor->setOnionChance(0);
    }
    return;
  }
  mCurrentSceneId = mSceneQueue.front().id;
  mCurrentScene = mSceneQueue.front().scene;
  applySceneSettings(record, false);
  for (clsObject* prop : mProps) {
    if (!heroineHolds(prop)) {
      prop->setInitPosition();
      applyDepthRule(prop, 0);
    }
    prop->setVisible(!mPropsHidden);
    prop->setScale(1.0f);
  }
  ++mScenesStarted;
  if (clsLevelScreen* shown = screen()) shown->setSceneValue(mScenesStarted);
  if (mSlateText) mSlateText->setText(swtString::getFormatted("%i", mScenesStarted));
  mSceneQueue.erase(mSceneQueue.begin());
  if (mSceneQueue.empty() && mActorsQueueObject) mActorsQueueObject->setVisible(false);
  if (mSceneSet) mSceneSet->setDataScenes(mCurrentScene);
  auntDodirTakeScene();
  if (mMonitor) mMonitor->update(0);
  for (auto it = mSceneActors.begin(); it != mSceneActors.end();) {
    if ((*it)->getAssignedSceneId() == mCurrentSceneId) {
      if (mSceneSet) mSceneSet->placeGoneActor(stationActorOf(*it));
      it = mSceneActors.erase(it);
    } else {
      ++it;
    }
  }
  for (clsSceneActor* actor : mActors) actor->setColor(actor->getColor());
  if (record->criticEnable && mScenesStarted > 1) addCritic();
}

void clsLevel::actorReadyToSet(clsSceneActor* actor) {
  if (!actor || !mSceneSet || !mSceneSet->needActor(stationActorOf(actor))) return;
  if (mGrabbed == actor) mGrabbed = nullptr;
  actor->setCurrentPlace(placeOf(mSceneSet));
  if (actor->getAssignedSceneId() != mCurrentSceneId) {
    for (clsSceneActor* other : mActors) {
      if (other != actor && other->getDataRol() == actor->getDataRol() &&
          other->getAssignedSceneId() == mCurrentSceneId) {
        other->setAssignedSceneId(actor->getAssignedSceneId());
        break;
      }
    }
    actor->setAssignedSceneId(mCurrentSceneId);
  }
}

void clsLevel::sceneSetFilmed() {
  if (mClimaxGiftButton) mClimaxGiftButton->setVisible(false);
  if (mSceneSet) mSceneSet->filmScene();
  heroineEndFilming();
  if (mCamera && mCamera->isBreak()) mCamera->setRepair();
  auntDodirReset(mSceneSet && mSceneSet->getSetObjects().empty());
  removeTheActorsFromScene(mCurrentScene);
}

void clsLevel::removeTheActorsFromScene(const dtScenes* scene) {
  if (!scene) return;
  for (const dtScenesRoles& role : scene->roles) {
    for (auto it = mActors.begin(); it != mActors.end(); ++it) {
      clsSceneActor* actor = *it;
      const clsActorPlace* place = actor->getCurrentPlace();
      const dtRoles* actorRole = actor->getDataRol();
      if (!place || place->getPlaceKind() != SCENE_ITEM_SCENE_SET || !actorRole || actorRole->id != role.id) continue;
      if (mGrabbed == actor) mGrabbed = nullptr;
      actor->quitScene(false);
      mActors.erase(it);
      break;
    }
  }
}

void clsLevel::cancelCurrentScene() {
  if (selectScoreEvent(eScoreEvents(24), 1.0f, -1) && mSceneSet) {
    addScoreText(int(mSceneSet->getX()), int(mSceneSet->getY()), getLastScore(), TUnit(24), getLastScoreText(),
                 TUnit(13));
    playSound(gmSpindrell::SOUND_LOSE_POINTS);
  }
  if (!mSceneSet) return;
  if (mSceneSet->getState() == clsSceneSet::STATE_READY && mCamera) mCamera->setRepair();
  mSceneSet->clearProps();
  mSceneSet->untidyScene(true);
  auntDodirSetAngry();
}
