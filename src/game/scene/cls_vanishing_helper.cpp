/*
 * Moves helpers between home and work behind a vanishing act, and gives chair helpers their search
 * for seated actors. Each frame the speed is set first, then the base class updates, and once the
 * helper is waiting he reappears and followQueue() picks the next step. An action stays at the
 * front of the queue until workAt() removes it.
 */
#include "game/scene/cls_vanishing_helper.h"

#include "game/scene/character_floor_services.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "razu5/anim/swt_animation.h"

namespace {
const float kVanishingHomeDistance = 2.0f;
}

clsVanishingHelper::clsVanishingHelper(swtString assetName, eSceneItem kind) : clsCarryingPerson(assetName) {
  setKind(kind);
  mAnimation = animation();
  characterPlay(mAnimation, *this, swtString("stand"), true);
}

void clsVanishingHelper::walkAfterAnimation(float speed) { setSpeed(isAnimationPlaying() ? 0.0f : speed); }

void clsVanishingHelper::reappear(bool keep) {
  if (!isAnimationPlaying()) {
    characterPlay(mAnimation, *this, swtString("appear"), true);
  } else if (!keep && getCurrentAnimation() != swtString("stand")) {
    characterQueue(mAnimation, *this, swtString("stand"), true);
  }
}

void clsVanishingHelper::vanish() { characterPlay(mAnimation, *this, swtString("disappear"), false); }

void clsVanishingHelper::vanishHome(float farther) {
  // He vanishes only if goHome() returns true, so the animation is not restarted by each idle
  // frame at home.
  if (goHome(farther)) vanish();
}

void clsVanishingHelper::vanishToAction() {
  setOffToAction();
  vanish();
}

void clsVanishingHelper::followQueue(float homeDistance) {
  ACTION* action = getCurrentAction();
  if (!action) {
    activateHelper();
    vanishHome(homeDistance);
  } else if (!action->started) {
    vanishToAction();
  } else {
    workAt(*action);
  }
}

clsChairHelper::clsChairHelper(swtString assetName, eSceneItem kind, int need, const char* work, const float* speed)
    : clsVanishingHelper(assetName, kind), mNeed(need), mWork(work), mSpeed(speed) {
  setSpeed(*speed);
}

void clsChairHelper::activateHelper() {
  // One actor is queued per search, and none while he is walking or working, so each choice is
  // made on the current state of the chairs.
  if (!isWaiting() || isWorking()) return;
  clsCharacterLevel* level = clsCharacterLevel::current();
  if (!level) return;
  for (clsSceneChairStation* station : mStations) {
    clsSceneActor* actor = level->getSeatedActor(station);
    // Star actors are passed over even when they sit at one of his stations with the right need.
    if (!actor || !actor->waitingForHelp() || actor->getState() != mNeed || actor->isStarActor()) continue;
    addAction(actor, int(actor->getX()), int(actor->getY()), true);
    return;
  }
}

void clsChairHelper::update(int ms) {
  walkAfterAnimation(*mSpeed);
  clsVanishingHelper::update(ms);
  if (!isWaiting()) return;
  reappear(isWorking() || isStoreEffect());
  if (!characterMinigameOpen()) followQueue(kVanishingHomeDistance);
}

void clsChairHelper::workAt(ACTION& action) {
  auto* actor = action.object && action.object->getKind() == SCENE_ITEM_ACTOR
                    ? dynamic_cast<clsSceneActor*>(action.object)
                    : nullptr;
  if (actor) {
    // The action is kept while the actor is being served; a later call removes it once the actor
    // has stopped working and no longer has this need.
    if (actor->isWorking()) return;
    if (actor->getState() == mNeed) {
      const int time = actor->useFurniture();
      // A time of 0 means that no work started, so control falls through and the action is
      // dropped.
      if (time != 0) {
        setWorkTime(time);
        characterQueue(mAnimation, *this, swtString(mWork), true);
        return;
      }
    }
  }
  removeCurrentAction();
}
