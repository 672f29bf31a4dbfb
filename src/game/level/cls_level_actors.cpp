// Who comes onto the floor and who leaves it: actors walking in to the free
// chairs, actors that can never be served, fans and critics, and an actor
// leaving for good.
#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/base/floor_support.h"
#include "game/scene/cls_scene_fan.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_level_places.h"
#include "game/level/cls_tutorial_level.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "razu5/math/units.h"

namespace {

template <typename T>
clsFurniture* FirstFree(const std::vector<T*>& chairs) {
  for (T* chair : chairs) {
    if (chair->isFreeToUse()) return chair;
  }
  return nullptr;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const void* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---- Actors walking in

namespace {

// An actor who is in the studio: with a need, or holding a place on the
// floor (the end of the game's cast idles on its chairs with none). One
// waiting at the door, or who has left, is not.
bool InStudio(const clsSceneActor* actor) {
  const int state = actor->getState();
  if (state == clsSceneActor::STATE_OUTSIDE) return false;
  return state != clsSceneActor::STATE_NONE || actor->getCurrentPlace() != nullptr;
}

}  // namespace

void clsLevel::showWaitingActors() {
  // The actors of later scenes wait at the door, one over the other. A
  // performer shows there once at most, and not while she is in the
  // studio for an earlier scene: a level that lists her role in two
  // scenes would otherwise show her twice at once.
  for (clsSceneActor* actor : mActors) {
    if (actor->getState() != clsSceneActor::STATE_OUTSIDE) {
      actor->setVisible(true);
      continue;
    }
    const dtActors* performer = actor->getDataActor();
    bool shownElsewhere = false;
    for (clsSceneActor* other : mActors) {
      if (other == actor || !performer || other->getDataActor() != performer) continue;
      if (InStudio(other)) shownElsewhere = true;
      if (other->getState() == clsSceneActor::STATE_OUTSIDE && other->isVisible()) shownElsewhere = true;
    }
    actor->setVisible(!shownElsewhere);
  }
}

void clsLevel::checkActorEnter(int ms) {
  showWaitingActors();
  const dtLevel* record = getDataLevel();
  if (!record || (mTutorial && !mTutorial->checkActorCanComeIn())) return;
  if (mActorEnterTimer <= 0) {
    const int delay = record->delayForNewActor;
    if (FirstFree(mActorChairs)) {
      mActorEnterTimer = mActorsEntered < int(mActorChairs.size()) ? delay / 3 : delay;
    }
    if (FirstFree(mStarChairs)) {
      mActorEnterTimer = mActorsEntered < int(mStarChairs.size()) ? delay / 3 : delay;
    }
    // A delay under 3 ms (0 when the level gives none) would start the
    // timer already run out, to be started again next frame, for ever: it
    // runs out in the next frame instead.
    if (mActorEnterTimer <= 0 && (FirstFree(mActorChairs) || FirstFree(mStarChairs))) mActorEnterTimer = 1;
    return;
  }
  mActorEnterTimer -= ms;
  if (mActorEnterTimer > 0) return;
  mActorEnterTimer = 0;
  const bool climaxOnSet = mCurrentSceneId == CLIMAX_SCENE_ID;
  for (clsSceneActor* actor : mActors) {
    if (actor->getState() != clsSceneActor::STATE_OUTSIDE) continue;
    if (actor->getAssignedSceneId() == CLIMAX_SCENE_ID && !climaxOnSet) continue;
    const dtRoles* role = actor->getDataRol();
    const bool roleInStudio = std::any_of(mActors.begin(), mActors.end(), [&](clsSceneActor* other) {
      return other != actor && other->getDataRol() == role && InStudio(other);
    });
    if (roleInStudio) continue;
    // A chair seats only whom its actor can take: the star sits on star
    // chairs alone, in the finale as in any scene. Sent to an actor chair
    // she would stand at it unseated, the chair still free for the next
    // actor to sit on, and nobody there could be served.
    clsFurniture* chair = actor->isStarActor() ? FirstFree(mStarChairs) : FirstFree(mActorChairs);
    if (!chair) continue;
    if (mTutorial && !mTutorial->checkActorCanComeIn(actor->getDataActor() ? actor->getDataActor()->id : -1)) continue;
    actor->gotoChair(int(chair->getX()), int(chair->getY()));
    actor->setCurrentPlace(placeOf(chair));
    ++mActorsEntered;
    return;
  }
}

// ---- Actors that can never be served

bool clsLevel::isActorStuck(clsSceneActor* actor, std::vector<clsSceneActor*>& visited) {
  if (Contains(visited, actor)) return false;
  if (actor->waitingForHelp() || (!actor->isStarActor() && FirstFree(mWaitChairs))) {
    visited.push_back(actor);
    return false;
  }
  auto anyUsable = [&](const auto& stations) {
    visited.push_back(actor);
    for (clsFurniture* station : stations) {
      if (actor->isStarActor() && !station->isStarFurniture()) continue;
      clsSceneActor* occupant = actorOf(station->getActor());
      // Sitting at it herself, she is being served there: the star, who has
      // no wait chair to fall back on, is not stuck at her own station.
      if (!occupant || occupant == actor) return true;
      if (occupant != actor && !isActorStuck(occupant, visited)) return true;
    }
    return false;
  };
  switch (actor->getState()) {
    case clsSceneActor::STATE_HAIR:
      if (anyUsable(mHairStations)) return false;
      break;
    case clsSceneActor::STATE_WARDROBE:
      if (anyUsable(mWardrobes)) return false;
      break;
    case clsSceneActor::STATE_MAKEUP:
      if (anyUsable(mMakeupStations)) return false;
      break;
    case clsSceneActor::STATE_WAITING_SCENE:
      return true;
    default:
      visited.push_back(actor);
      return false;
  }
  return true;
}

void clsLevel::checkActorsGotStuck() {
  std::vector<clsSceneActor*> visited;
  for (clsSceneActor* actor : mActors) {
    if (isActorStuck(actor, visited) && actor->getState() != clsSceneActor::STATE_WAITING_SCENE) actor->setStuck();
  }
}

bool clsLevel::noCurrentSceneActorsAvailable() {
  return std::none_of(mActors.begin(), mActors.end(),
                      [this](clsSceneActor* a) { return a->getAssignedSceneId() == mCurrentSceneId; });
}

// ---- What actors report

void clsLevel::onActorHungry(clsSceneActor* actor) { cookTakeHungryActor(actor); }

void clsLevel::onActorOnion() { startLesson(eTutorialLesson::ONION); }

void clsLevel::onActorIsHalfHeart() { startLesson(eTutorialLesson::HALF_HEART); }

void clsLevel::activateMinigame() {
  startLesson(eTutorialLesson::MINIGAME);
  if (mTutorial) mTutorial->onActivateMinigame();
}

void clsLevel::onActorLeave(clsSceneActor* actor) {
  auto found = std::find(mActors.begin(), mActors.end(), actor);
  if (found == mActors.end()) return;
  if (actor->getAssignedSceneId() == mCurrentSceneId) {
    if (mSceneSet) mSceneSet->placeGoneActor(stationActorOf(actor));
    if (mMonitor) mMonitor->setActorGone(stationActorOf(actor));
  } else {
    mSceneActors.push_back(actor);
  }
  mActors.erase(std::find(mActors.begin(), mActors.end(), actor));
  if (!noCurrentSceneActorsAvailable()) return;
  if (mMonitor) {
    mMonitor->removeScene(mCurrentSceneId);
    if (!mSceneQueue.empty()) mMonitor->prepareNextScene(mSceneQueue.front().scene);
  }
  cleanerForceClean();
  sceneSetFilmed();
  if (mSceneSet && mSceneSet->getState() == clsSceneSet::STATE_PREPARING) mSceneSet->setState(clsSceneSet::STATE_IDLE);
}

// ---- Fans and critics

void clsLevel::addFan(bool forced) {
  if (!forced && floorRandom(0, 100) >= mFanChance) return;
  // Without actors there is nobody for a fan to ask for.
  if (mActors.empty()) return;
  const size_t count = mActors.size();
  const size_t start = size_t(floorRandom(0, int(count) - 1));
  clsSceneActor* chosen = nullptr;
  for (size_t i = 0; i < count && !chosen; ++i) {
    clsSceneActor* actor = mActors[(start + i) % count];
    const clsActorPlace* place = actor->getCurrentPlace();
    const dtRoles* role = actor->getDataRol();
    if (place && place->getPlaceKind() != SCENE_ITEM_SCENE_SET && !actor->isWorking() && role && role->id < 100) {
      chosen = actor;
    }
  }
  if (!chosen || !chosen->getDataActor() || chosen->getDataActor()->id == -1) return;
  clsSceneFan* fan = makeFan(chosen, forced ? mFanPatience * 500 : mFanPatience);
  if (!fan) return;
  mFans.push_back(fan);
  if (mTutorial) mTutorial->onFanAppear(fan);
}

void clsLevel::addCritic() {
  if (mMaxCritics != 0 && int(mCritics.size()) >= mMaxCritics) return;
  const int n = int(mCritics.size());
  // The critic's point is in pixels already (the scenery's reader converts it).
  const int x = mLocation->scenery.criticX - n * TGameUnit(80);
  clsSceneCritic* critic = makeCritic(x, mLocation->scenery.criticY);
  if (!critic) return;
  mCritics.push_back(critic);
  if (mTutorial) mTutorial->onCriticAppear();
}

void clsLevel::removeFan(clsSceneFan* fan) {
  if (mGrabbed && static_cast<const void*>(mGrabbed) == static_cast<const void*>(fan)) mGrabbed = nullptr;
  mFans.erase(std::remove(mFans.begin(), mFans.end(), fan), mFans.end());
}

void clsLevel::removeCritic(clsSceneCritic* critic) {
  if (mGrabbed && static_cast<const void*>(mGrabbed) == static_cast<const void*>(critic)) mGrabbed = nullptr;
  // The heroine may still be sent to him (tapped twice): the floor deletes
  // him next frame, so her errands must not lead there.
  heroineForget(critic);
  mCritics.erase(std::remove(mCritics.begin(), mCritics.end(), critic), mCritics.end());
}
