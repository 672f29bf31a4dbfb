/*
 * Tidies the scene set through queued actions whose one valid target is mSet. activateHelper
 * queues the set once it is untidy, update follows the queue, and workAt does the job in two
 * stages around a timed wait. The set has to be handed over with addSceneSet first, since without
 * it no work is taken. While he stands aside, update stops before it reaches the queue.
 */
#include "game/scene/cls_scene_helper_cleaner.h"

#include "game/base/floor_support.h"
#include "game/scene/character_floor_services.h"
#include "game/scene/character_support.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_set.h"

swtString clsSceneHelperCleaner::ASSET_NAME;
float clsSceneHelperCleaner::SPEED;
int32_t clsSceneHelperCleaner::COST[3];
swtString clsSceneHelperCleaner::TITLE[3];
swtString clsSceneHelperCleaner::DESCRIPTION[3];
int32_t clsSceneHelperCleaner::CLEANSETTIME[3];
int32_t clsSceneHelperCleaner::MAXLEVEL;
int32_t clsSceneHelperCleaner::LEVEL;

namespace {
const float kHomeDistance = 4.0f;
}

clsSceneHelperCleaner::clsSceneHelperCleaner() : clsVanishingHelper(ASSET_NAME, SCENE_ITEM_HELPER_CLEANER) {
  setSpeed(SPEED);
}

clsSceneHelperCleaner::~clsSceneHelperCleaner() = default;

int clsSceneHelperCleaner::cleanTime() {
  return CLEANSETTIME[floorClampIndex(LEVEL, 3, "cleaner's tidying time")];
}

void clsSceneHelperCleaner::activateHelper() {
  if (!mSet || mSet->getState() != clsSceneSet::STATE_UNTIDY) return;
  // A forced clean may queue the set even while he is busy; otherwise he must be idle.
  if ((isWaiting() && !isWorking()) || mForceClean) addAction(mSet, int(mSet->getX()), int(mSet->getY()), true);
}

void clsSceneHelperCleaner::resetClean() {
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (!hand->object || hand->object->getKind() != SCENE_ITEM_CLEAN) continue;
    hand->object->setInitPosition();
    hand->object->setScale(1.0f);
    hand->object->setVisible(true);
    // Only the hand lets go: the object is not deleted, and things of other kinds stay in his
    // hands.
    hand->object = nullptr;
  }
}

void clsSceneHelperCleaner::standAside(bool aside) {
  // Repeating the current value does nothing, so the animation is not restarted. A refused request
  // leaves mAside false, and the caller has to ask again.
  if (aside == mAside) return;
  // Only idle at home: at work he finishes first.
  if (aside && (hasActions() || isWorking() || !isWaiting())) return;
  mAside = aside;
  if (aside) {
    vanish();
  } else {
    setVisible(true);
    characterPlay(mAnimation, *this, swtString("appear"), true);
  }
}

void clsSceneHelperCleaner::update(int ms) {
  walkAfterAnimation(SPEED);
  clsVanishingHelper::update(ms);
  if (mAside) {
    // Gone once "disappear" has played; nothing to clean meanwhile.
    if (!isAnimationPlaying()) setVisible(false);
    return;
  }
  if (!mSet || !isWaiting() || isWorking()) return;
  reappear(isGlow());
  if (mForceClean) {
    // A set being prepared keeps its state; in any other state it becomes untidy, which
    // activateHelper requires.
    if (mSet->getState() != clsSceneSet::STATE_PREPARING) mSet->setState(clsSceneSet::STATE_UNTIDY);
    clearActions();
    mForceClean = false;
  }
  followQueue(kHomeDistance);
}

void clsSceneHelperCleaner::workAt(ACTION& action) {
  if (action.object != mSet) {
    removeCurrentAction();
    return;
  }
  // Stage 0 starts his work and the set's tidying with the same cleanTime(), so both run equally
  // long. update holds back while he works, and the call at stage 1 finishes the job.
  if (action.stage == 0) {
    action.stage = 1;
    setWorkTime(cleanTime());
    characterPlay(mAnimation, *this, swtString("cleaning"), true);
    if (mAunt) mAunt->startCleaning();
    mSet->startTidyScene(false, cleanTime());
    return;
  }
  vanish();
  goHome(0.0f);
  resetClean();
  clsCharacterLevel* level = clsCharacterLevel::current();
  if (clsCharacterTutorial* tutorial = level ? level->getCharacterTutorial() : nullptr) tutorial->onCleanScene();
  removeCurrentAction();
}
