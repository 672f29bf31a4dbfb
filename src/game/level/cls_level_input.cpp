// The player's pointer and keys on the floor: a finger going down either
// queues an action for the heroine or picks a character or object up, a
// moving finger drags what it holds, and lifting it drops the held object
// where it lies, by the object's kind. The developer keys work only where
// the settings enable cheats.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_object_color.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "zv/game_state.h"
#include "zv/platform.h"
#include "game/level/level_common.h"

namespace {

const float kScriptHomeDistance = 2.5f;
const int kClimaxScene = clsLevel::CLIMAX_SCENE_ID;

// A drop target is hit when the dropped object's oval holds its position.
bool Under(clsObject* dropped, clsObject* target) {
  return dropped->isInsideOval(int(target->getX()), int(target->getY()));
}

}  // namespace

bool clsLevel::sendHeroine(clsObject* target, int sound) {
  const int queued = mDorov ? mDorov->getActionCount() : 0;
  if (mDorov) mDorov->addAction(target, int(target->getX()), int(target->getY()), true);
  if (!mDorov || mDorov->getActionCount() == queued) {
    // Her queue is full: the tap is not lost unseen.
    refuseTouch(target);
    return false;
  }
  if (sound >= 0) playSound(sound);
  return true;
}

void clsLevel::showTouchRefused(clsObject* refusing) { mRefusedTouchSigns.show(refusing); }

void clsLevel::refuseForFullHands(clsObject* target) {
  refuseTouch(target);
  // Only going to be full (what she fetches first fills them): her
  // errands will empty them, and throwing things away would be wrong; the
  // sign says no, her bubble and the lesson stay for hands full now.
  if (!mDorov || !handsFullNow(target)) return;
  tellHandsFull(handsForErrand(target) > 1);
}

// An errand her hands allow is queued; one they do not is refused.
bool clsLevel::sendHeroineIfHandsAllow(clsObject* target, int sound) {
  if (!handsAllowErrand(target, heroineHoldsAfterErrands())) {
    refuseForFullHands(target);
    return false;
  }
  return sendHeroine(target, sound);
}

void clsLevel::refuseTouch(clsObject* refusing) {
  showTouchRefused(refusing);
  playSound(gmSpindrell::SOUND_PLACE_WRONG);
}

// Whether one of the heroine's queued actions is such.
bool clsLevel::heroineQueueHas(const std::function<bool(const ACTION&)>& such) {
  if (!mDorov) return false;
  mDorov->resetActionIterator();
  bool found = false;
  while (const ACTION* action = mDorov->getNextAction()) found = found || such(*action);
  mDorov->resetActionIterator();
  return found;
}

bool clsLevel::heroineGoesFor(const clsObject* thing) {
  return heroineQueueHas([thing](const ACTION& action) { return action.object == thing; });
}

// A juice maker or a drink: she will carry a drink.
bool clsLevel::heroineFetchesDrink() {
  return heroineQueueHas([](const ACTION& action) {
    const eSceneItem kind = action.object ? action.object->getKind() : SCENE_ITEM_NONE;
    return kind == SCENE_ITEM_MAKER_DRINK || kind == SCENE_ITEM_DRINK;
  });
}

void clsLevel::grabObject(clsObject* object, int sound) {
  mGrabbed = object;
  object->grab();
  playSound(sound);
}

void clsLevel::countMultitask() {
  if (!mDorov || mDorov->isWaiting()) return;
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("++Multitask", 0);
}

void clsLevel::showClimaxObjectAt(clsObject* prop) {
  if (mCurrentSceneId != kClimaxScene || !mClimaxObjectAnim) return;
  mClimaxObjectAnim->setCurrentAnimation(swtString("Animation_1"));
  mClimaxObjectAnim->setCurrentFrame(0);
  mClimaxObjectAnim->setPosition(prop->getX(), prop->getY());
  mClimaxObjectAnim->setVisible(true);
  mClimaxObjectAnim->play(false);
}

void clsLevel::onPropAccepted(clsObject* prop) {
  if (clsPlayer* player = getPlayer()) player->addTrophiePlaceProp();
  showClimaxObjectAt(prop);
  if (mTutorial) mTutorial->onDragedProp();
}

bool clsLevel::offerPropsFromAlert() {
  bool held = false;
  for (clsObject* prop : std::vector<clsObject*>(mProps)) {
    if (mGrabbed) mGrabbed->ungrab();
    grabObject(prop, gmSpindrell::SOUND_SELECT_ITEM);
    held = true;
    if (mSceneSet && mSceneSet->placeProp(prop)) onPropAccepted(prop);
  }
  return held;
}

bool clsLevel::onMouseDown(int x, int y) {
  if (QL51::TPlatform::IsEnabled(QL51::str("levelcheat"))) endAsDeveloper(0);
  mMouseDown = true;
  mMouseX = x;
  mMouseY = y;
  if (mGrabbed) {
    mGrabbed->ungrab();
    mGrabbed = nullptr;
  }
  if (mLevelEnding || mRefused) return true;
  // The floor stands still until the goal summary has opened: a touch then
  // neither sends the heroine nor picks anything up.
  if (mGoalSummaryTimer > 0) return true;
  // Nor while a lesson's panel holds it: the floor waits for the panel's
  // button, and a touch under the panel would queue an errand unseen.
  if (lessonHoldsFloor()) return true;

  for (clsSceneCritic* critic : mCritics) {
    if (!critic->isInsideOval(x, y)) continue;
    if (critic->getState() == clsSceneCritic::STATE_WAIT_CHAIR) {
      grabObject(critic, gmSpindrell::SOUND_PICK_DRAG);
      return true;
    }
    if (critic->getState() == clsSceneCritic::STATE_WANTS_FOOD) {
      if (heroineHoldsAfterErrands().food > 0) {
        sendHeroine(critic, gmSpindrell::SOUND_SELECT_ITEM);
      } else {
        refuseTouch(critic);
      }
      return true;
    }
  }

  const bool propForSet = mDorov && mDorov->hasProp() && mSceneSet && mSceneSet->isInsideOval(x, y);
  for (clsSceneActor* actor : mActors) {
    if (propForSet || !actor->isInsideOval(x, y)) continue;
    // Ready on the set, it waits for the camera, not for the heroine: the
    // touch goes on to what stands there with it (Aunt Dodir in front of
    // the set asking for its props).
    if (actor->isInSceneSet() && actor->getState() == clsSceneActor::STATE_READY) continue;
    // Busy (reading, eating, signing for a fan): not to be moved now.
    if (actor->isWorking()) {
      refuseTouch(actor);
      return true;
    }
    if (actor->getState() == clsSceneActor::STATE_OUTSIDE) {
      // At the door, waiting to be called in when a chair is free: neither
      // dragged in nor served; the sign, and the hourglass says why.
      refuseTouch(actor);
      actor->showWaitingForTurn(clsRefusedTouchSigns::SHOW_MS);
      return true;
    }
    if (actor->waitingForHelp()) {
      // A walk that would bring nothing the actor takes is not queued.
      const HeldAfterErrands held = heroineHoldsAfterErrands();
      if (!held.serves(actor)) {
        // Refused because her hands will not be free for the station's
        // work, or because nothing she brings is wanted.
        if (handsForErrand(actor) > 0 && held.count() > 0) {
          refuseForFullHands(actor);
        } else {
          refuseTouch(actor);
        }
        return true;
      }
      // The special look offered there is the player's once she is on her
      // way, however long the walk.
      if (sendHeroine(actor, gmSpindrell::SOUND_SELECT_ITEM)) actor->claimMinigameOffer();
      return true;
    }
    if (mDorov && mDorov->hasDrink() && heroineHoldsAfterErrands().serves(actor)) {
      sendHeroine(actor, -1);
      return true;
    }
    if (!actor->isInSceneSet()) {
      const bool allowed = !mTutorial || mTutorial->canGrabActor();
      const clsActorPlace* place = actor->getCurrentPlace();
      const bool inWardrobe = actor->getState() == clsSceneActor::STATE_WARDROBE && place &&
                              place->getPlaceKind() == SCENE_ITEM_WARDROBE;
      if (allowed && !inWardrobe) {
        grabObject(actor, gmSpindrell::SOUND_PICK_DRAG);
      } else if (inWardrobe) {
        refuseTouch(actor);
      }
      return true;
    }
  }

  for (clsObjectColor* script : mScripts) {
    if (!script->isInsideOval(x, y) || (mDorov && mDorov->hasObject(script))) continue;
    if (script->distanceInit() >= kScriptHomeDistance) continue;
    // One script is taken once: a second tap on it, before the writer has
    // put the next one there, would be lost on the way.
    if (heroineGoesFor(script)) {
      refuseTouch(script);
      return true;
    }
    sendHeroineIfHandsAllow(script, gmSpindrell::SOUND_SELECT_ITEM);
    return true;
  }
  for (clsObject* can : mGarbageCans) {
    if (!can->isInsideOval(x, y)) continue;
    sendHeroine(can, gmSpindrell::SOUND_SELECT_ITEM);
    return true;
  }
  for (clsObjectMaker* maker : mMakers) {
    if (!maker->isInsideOval(x, y)) continue;
    sendHeroineIfHandsAllow(maker, gmSpindrell::SOUND_SELECT_ITEM);
    return true;
  }
  if (mHungryman && mHungryman->isInsideOval(x, y) && (!mTutorial || mTutorial->canGrabHungryman())) {
    const int state = mHungryman->getState();
    if (state == clsSceneHungryman::STATE_IDLE) {
      grabObject(mHungryman, gmSpindrell::SOUND_PICK_DRAG);
    } else if (state == clsSceneHungryman::STATE_ASLEEP && heroineHoldsAfterErrands().food > 0) {
      sendHeroine(mHungryman, gmSpindrell::SOUND_SELECT_ITEM);
    } else {
      // Filming, repairing or eating, he can be neither dragged nor fed;
      // asleep, he waits for a sandwich that no errand brings.
      refuseTouch(mHungryman);
    }
    return true;
  }
  for (clsSceneFan* fan : mFans) {
    if (!fan->isInsideOval(x, y) || fan->isWorking()) continue;
    grabObject(fan, gmSpindrell::SOUND_PICK_DRAG);
    return true;
  }
  if (!mAuntDodir || !mAuntDodir->isInsideOval(x, y)) {
    // A prop is taken to the set through Aunt Dodir's call for the props,
    // never on its own: touched, it shows the sign.
    for (clsObject* prop : mProps) {
      if (!prop->isInsideOval(x, y)) continue;
      refuseTouch(prop);
      break;
    }
    updateMouseCursor();
    return true;
  }
  const bool propsAllowed = !mTutorial || (mTutorial->canDragAndDropProp() && mTutorial->canGrabProp());
  if (mAuntDodir->getState() == clsSceneAuntDodir::STATE_PROPS && propsAllowed && !mProps.empty()) {
    offerPropsFromAlert();
  } else {
    sendHeroineIfHandsAllow(mAuntDodir, gmSpindrell::SOUND_SELECT_ITEM);
  }
  return true;
}

bool clsLevel::onMouseMove(int x, int y) {
  mMouseX = x;
  mMouseY = y;
  if (!mMouseDown) {
    for (clsSceneActor* actor : mActors) actor->actorMouseHover(x, y);
  } else if (mGrabbed) {
    mGrabbed->setPosition(float(x), float(y));
    clearFurnituresGlow();
    setFurnitureGlow();
  }
  updateMouseCursor();
  return true;
}

bool clsLevel::onExtendedMouseEvent(int, int, int code) {
  if (code == 0 && mDorov) mDorov->clearActions();
  return false;
}

void clsLevel::dropActor(clsSceneActor* actor, bool& placed, bool& tried) {
  std::vector<clsFurniture*> candidates;
  candidates.insert(candidates.end(), mWardrobes.begin(), mWardrobes.end());
  candidates.insert(candidates.end(), mHairStations.begin(), mHairStations.end());
  candidates.insert(candidates.end(), mMakeupStations.begin(), mMakeupStations.end());
  candidates.insert(candidates.end(), mWaitChairs.begin(), mWaitChairs.end());
  candidates.insert(candidates.end(), mStarChairs.begin(), mStarChairs.end());
  // The first place that would not have the actor shows it, when none does.
  clsFurniture* refusing = nullptr;
  for (clsFurniture* candidate : candidates) {
    if (!Under(actor, candidate)) continue;
    clsActorPlace* place = placeOf(candidate);
    if (!candidate->isFreeToUse()) {
      if (actor->getCurrentPlace() != place) {
        tried = true;
        if (!refusing) refusing = candidate;
      }
      continue;
    }
    actor->setCurrentPlace(place);
    const bool wardrobe = candidate->getKind() == SCENE_ITEM_WARDROBE;
    if (wardrobe) {
      if (actor->getCurrentPlace() != place) {
        tried = true;
        if (!refusing) refusing = candidate;
        continue;
      }
      mWardrobeActor = actor;
    }
    countMultitask();
    actor->ungrab();
    mGrabbed = nullptr;
    const bool taken = wardrobe || actor->getCurrentPlace() == place;
    playSound(taken ? gmSpindrell::SOUND_PLACE_ACTOR : gmSpindrell::SOUND_PLACE_WRONG);
    // A free place that would not have the actor (the star on a chair that
    // is not hers) says so, as a busy one does; for the star the chairs
    // that take her light up meanwhile, which says why.
    if (!taken) {
      showTouchRefused(candidate);
      if (actor->isStarActor() && !candidate->isStarFurniture()) lightStarPlaces(actor);
    }
    placed = true;
    return;
  }
  if (refusing) {
    showTouchRefused(refusing);
    return;
  }
  // The set takes its actors once they are ready for it (they walk there
  // themselves): one let go over it before then is refused there.
  if (mSceneSet && !actor->isInSceneSet() && mSceneSet->isInsideOval(int(actor->getX()), int(actor->getY()))) {
    const bool called = actor->getState() == clsSceneActor::STATE_SCENE && mSceneSet->needActor(stationActorOf(actor));
    if (!called) {
      tried = true;
      showTouchRefused(mSceneSet);
    }
  }
}

// The actors the set has taken stand at their marks: none is still under
// the finger or on the way there, so that nobody acts from elsewhere.
bool clsLevel::sceneActorsStandOnTheSet() {
  for (clsSceneActor* actor : mActors) {
    const clsActorPlace* place = actor->getCurrentPlace();
    if (!place || place->getPlaceKind() != SCENE_ITEM_SCENE_SET) continue;
    if (actor->isGrabbed() || actor->getX() != actor->getLastX() || actor->getY() != actor->getLastY()) return false;
  }
  return true;
}

void clsLevel::lightStarPlaces(clsSceneActor* star) {
  bool lit = false;
  for (clsFurniture* chair : mStarChairs) {
    const bool hers = placeOf(chair) == star->getCurrentPlace();
    if (!hers && !chair->isFreeToUse()) continue;
    chair->setGlow(true);
    lit = true;
  }
  if (lit) mStarPlacesLitMs = clsRefusedTouchSigns::SHOW_MS;
}

void clsLevel::startFilmingScene() {
  mHungryman->startFilming();
  mHungryman->setLastPosition(int(mCamera->hungrymanX()), int(mCamera->hungrymanY()));
  mHungryman->setWorkTime(clsSceneHungryman::filmTime());
  mHungryman->setReparing(mCamera);
  playSound(gmSpindrell::SOUND_FILMING);
  for (clsSceneActor* actor : mActors) {
    const clsActorPlace* place = actor->getCurrentPlace();
    if (!place || place->getPlaceKind() != SCENE_ITEM_SCENE_SET) continue;
    actor->startFilming();
    countMultitask();
  }
  if (mCurrentSceneId == kClimaxScene) mMaxCritics = -1;
  if (mAuntDodir) mAuntDodir->startFilming();
  if (mDorov) mDorov->startFilming();
  if (mSceneSet) mSceneSet->startFilming();
  if (mMonitor) {
    mMonitor->removeScene(mCurrentSceneId);
    if (!mSceneQueue.empty()) mMonitor->prepareNextScene(mSceneQueue.front().scene);
  }
  if (mDorov && mDorov->isWaiting() && !mDorov->hasActions()) mDorov->moveTo(int(mDorov->getX()), int(mDorov->getY()));
  if (clsPlayer* player = getPlayer()) player->addTrophieShootScene();
  if (mCurrentSceneId == kClimaxScene && mClimaxGiftButton && mSceneSet) {
    mClimaxGiftButton->setPosition(mSceneSet->getX(), mSceneSet->getY());
    mClimaxGiftButton->setVisible(true);
  }
  if (mTutorial) mTutorial->onStartFilming();
}

void clsLevel::dropHungryman(bool& placed, bool& tried) {
  // Let go where he stands (he was tapped, not dragged), he is beside the
  // camera whatever the set's state.
  const bool moved = std::abs(mHungryman->getX() - mHungryman->getLastX()) > mHungryman->getHalfWidth() ||
                     std::abs(mHungryman->getY() - mHungryman->getLastY()) > mHungryman->getHalfHeight();
  if (mCamera && mHungryman->isObjectCollision(mCamera)) {
    if (mCamera->isBreak() && sceneActorsStandOnTheSet() && (!mTutorial || mTutorial->checkStartFilming())) {
      startFilmingScene();
      placed = tried = true;
    } else if (moved) {
      // The set is not ready to be filmed (or the lesson waits for
      // something else): he glides back, and the camera says why.
      showTouchRefused(mCamera);
      tried = true;
    }
  }
  std::vector<clsFurniture*> stations;
  stations.insert(stations.end(), mHairStations.begin(), mHairStations.end());
  stations.insert(stations.end(), mWardrobes.begin(), mWardrobes.end());
  stations.insert(stations.end(), mMakeupStations.begin(), mMakeupStations.end());
  stations.insert(stations.end(), mWaitChairs.begin(), mWaitChairs.end());
  for (clsFurniture* station : stations) {
    if (!station->isBreak() || !mHungryman->isObjectCollision(station)) continue;
    mHungryman->startRepearing();
    const int lower = station->getKind() == SCENE_ITEM_WARDROBE ? TGameUnit(20) : 0;
    mHungryman->setLastPosition(int(station->getX()), int(station->getY()) + lower);
    mHungryman->setWorkTime(clsSceneHungryman::repairTime());
    mHungryman->setReparing(station);
    if (selectScoreEvent(eScoreEvents(25), 1.0f, -1)) {
      addScoreText(int(mHungryman->getX()), int(mHungryman->getY()), getLastScore(), TUnit(24), getLastScoreText(),
                   TUnit(13));
      playSound(gmSpindrell::SOUND_PLACE_ACTOR);
    }
    placed = tried = true;
  }
}

void clsLevel::dropFan(clsSceneFan* fan, int x, int y, bool& placed, bool& tried) {
  // The actors he may be dropped on: those of the floor's scenes, then
  // those walking off it (no longer the level's, still drawn there).
  std::vector<clsSceneActor*> actors(mActors.begin(), mActors.end());
  for (int i = 0; mObjectList && i < mObjectList->getObjectCount(); ++i) {
    clsObject* object = mObjectList->getObject(i);
    if (!object || object->getKind() != SCENE_ITEM_ACTOR || !object->isVisible()) continue;
    clsSceneActor* actor = static_cast<clsSceneActor*>(object);
    if (std::find(actors.begin(), actors.end(), actor) == actors.end()) actors.push_back(actor);
  }
  // One rule, the same wherever he is let go: an actor under the finger or
  // under him takes him when it is the actor his bubble names, shows its
  // hearts (in the studio, not waiting at the door or leaving) and is not
  // busy; any other shows the sign. Let go over no actor, he walks back.
  clsSceneActor* refusing = nullptr;
  for (clsSceneActor* actor : actors) {
    if (!actor->isInsideOval(x, y) && !fan->isObjectCollision(actor)) continue;
    if (!actor->isWorking() && fan->needActor(actor) && actor->isShowHearts()) {
      fan->moveToActor(actor);
      if (mTutorial) mTutorial->onWaitForFanToActor();
      countMultitask();
      ++mGame->getLevelResult().happyFans;
      placed = tried = true;
      return;
    }
    if (!refusing) refusing = actor;
  }
  if (!refusing) return;
  tried = true;
  showTouchRefused(refusing);
}

bool clsLevel::onMouseUp(int x, int y) {
  mMouseDown = false;
  mMouseX = x;
  mMouseY = y;
  if (!mGrabbed) {
    updateMouseCursor();
    return true;
  }
  clearFurnituresGlow();
  bool placed = false;
  bool tried = false;
  clsObject* held = mGrabbed;
  switch (held->getKind()) {
    case SCENE_ITEM_ACTOR: {
      clsSceneActor* actor = static_cast<clsSceneActor*>(held);
      // Let go where it was taken, the actor was tapped, not dragged: with
      // a drink on its way (the juice maker tapped just before), the tap is
      // that drink's errand, as it is with the drink in hand.
      const bool tapped = std::abs(float(x) - actor->getLastX()) <= actor->getHalfWidth() &&
                          std::abs(float(y) - actor->getLastY()) <= actor->getHalfHeight();
      actor->setPosition(float(x), float(y));
      dropActor(actor, placed, tried);
      if (!mGrabbed) {
        updateMouseCursor();
        return true;
      }
      if (tapped && !tried && heroineFetchesDrink()) {
        if (heroineHoldsAfterErrands().serves(actor)) {
          sendHeroine(actor, -1);
        } else {
          refuseTouch(actor);
        }
      }
      break;
    }
    case SCENE_ITEM_HUNGRYMAN:
      dropHungryman(placed, tried);
      break;
    case SCENE_ITEM_FAN:
      dropFan(static_cast<clsSceneFan*>(held), x, y, placed, tried);
      break;
    case SCENE_ITEM_CRITIC:
      for (clsSceneWaitChair* chair : mWaitChairs) {
        if (!Under(held, chair)) continue;
        if (chair->isFreeToUse()) {
          static_cast<clsSceneCritic*>(held)->moveToChair(chair);
          countMultitask();
          placed = true;
        } else {
          showTouchRefused(chair);
        }
        tried = true;
        break;
      }
      break;
    case SCENE_ITEM_PROP:
      if (mSceneSet && mSceneSet->isInsideOval(int(held->getX()), int(held->getY()))) {
        tried = true;
        if (mSceneSet->placeProp(held)) {
          onPropAccepted(held);
          placed = true;
        } else {
          showTouchRefused(mSceneSet);
        }
      }
      break;
    default:
      break;
  }
  if (tried) playSound(placed ? gmSpindrell::SOUND_PLACE_ACTOR : gmSpindrell::SOUND_PLACE_WRONG);
  // The held object may have let go of itself (a visitor who left).
  if (mGrabbed) mGrabbed->ungrab();
  mGrabbed = nullptr;
  updateMouseCursor();
  return true;
}

bool clsLevel::pauseOnEscape(char key) {
  const char kEscape = 27;
  const int kPauseAfter = 2000;
  if (key != kEscape) return false;
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  if (mPlayTime > kPauseAfter && states && states->GetState(QL51::TGameState::kPause) == QL51::str("0")) {
    runScript(kPauseScript);
  }
  return true;
}

bool clsLevel::onKeyDown(char key, unsigned int) {
  if (pauseOnEscape(key)) return false;
  if (!levelCheatsEnabled() || mRefused) return false;
  switch (key >= 'a' && key <= 'z' ? char(key - 'a' + 'A') : key) {
    case 'F':
      addFan(true);
      break;
    case 'C':
      addCritic();
      break;
    case 'W':
      endAsDeveloper(1);
      break;
    case 'E':
      endAsDeveloper(0);
      break;
    case 'L':
      endAsDeveloper(2);
      break;
    case 'A':
      mSpeedFactor /= 1.2f;
      break;
    case 'D':
      mSpeedFactor *= 1.2f;
      break;
    case 'S':
      mSpeedFactor = 1.0f;
      break;
    case 'P':
      mPigeonTimer = 0;
      break;
    default:
      break;
  }
  return false;
}
