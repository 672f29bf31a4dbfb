// What the floor shows the player beyond its objects: the items the heroine
// should fetch glow, the place a dragged character or prop would be taken
// at glows, the cursor says what a touch would do, and numbered ticks mark
// the heroine's queued touches. While the tutorial lights a kind itself,
// clearing leaves that kind alone.
#include <algorithm>
#include <cmath>
#include <map>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_spline.h"
#include "game/base/cls_person.h"
#include "game/base/cls_text.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

namespace {

const int kLastMarkerFrame = 8;
// Game units between the markers of several taps on one thing: a marker
// with its number is about that wide, and a little taller than a row.
const int kMarkerSpacing = 36;
const int kMarkerRowStep = 28;
const int kMarkersPerRow = 3;
// How far a marker reaches left (its number), right (its tick) and up or
// down of its point, and the floor's size, in game units: the markers of
// one thing stand and turn back where they would leave the screen.
const int kMarkerLeftReach = 26, kMarkerRightReach = 22, kMarkerBelowReach = 14;
const int kFloorWidth = 800, kFloorHeight = 600;

// Where the marker of the n-th tap (from 0) on one thing stands, from the
// thing's point: in rows of three beside the first, further rows below, each
// turned to the left or upwards where the screen ends.
void PlaceMarker(int n, float& x, float& y) {
  const float step = float(TGameUnit(kMarkerSpacing)), rowStep = float(TGameUnit(kMarkerRowStep));
  const float left = float(TGameUnit(kMarkerLeftReach)), right = float(TGameUnit(kFloorWidth - kMarkerRightReach));
  const float top = float(TGameUnit(kMarkerBelowReach)), bottom = float(TGameUnit(kFloorHeight - kMarkerBelowReach));
  x = std::min(std::max(x, left), right);
  y = std::min(std::max(y, top), bottom);
  const int column = n % kMarkersPerRow, row = n / kMarkersPerRow;
  const bool leftwards = x + step * float(kMarkersPerRow - 1) > right;
  x += (leftwards ? -step : step) * float(column);
  const int rows = (clsSceneDorov::MAX_ACTIONS + kMarkersPerRow - 1) / kMarkersPerRow;
  const bool upwards = y + rowStep * float(rows - 1) > bottom;
  y += (upwards ? -rowStep : rowStep) * float(row);
}

// The first maker of that product, null when none.
clsObjectMaker* MakerOf(const std::vector<clsObjectMaker*>& makers, eSceneItem product) {
  for (clsObjectMaker* maker : makers) {
    if (maker->itemMakeType() == product) return maker;
  }
  return nullptr;
}

}  // namespace

bool clsLevel::glowForced(int kind) { return mTutorial && mTutorial->isTypeGlow(kind); }

void clsLevel::setItemsGlow() {
  if (!mDorov) return;
  const ACTION* current = mDorov->getCurrentAction();
  const bool toFoodMaker = current && current->object && current->object->getKind() == SCENE_ITEM_MAKER_FOOD;
  auto lightMaker = [](clsObjectMaker* maker, bool walkingThere) {
    if (!maker) return;
    if (maker->itemPrepared() > 0) {
      if (clsObject* ready = maker->itemGet()) ready->setGlow(true);
    } else if (!walkingThere) {
      maker->setGlow(true);
    }
  };
  for (clsSceneActor* actor : mActors) {
    switch (actor->getState()) {
      case clsSceneActor::STATE_FOOD:
        if (!actor->isWorking() && !mDorov->hasFood()) lightMaker(MakerOf(mMakers, SCENE_ITEM_FOOD), toFoodMaker);
        break;
      case clsSceneActor::STATE_SCRIPT: {
        const int wanted = actor->getColor() ? actor->getColor()->id : -1;
        for (clsObjectColor* script : mScripts) {
          const int colour = script->getColor() ? script->getColor()->id : -1;
          if (colour != wanted || mDorov->hasObject(script)) continue;
          script->setGlow(true);
          break;
        }
        break;
      }
      case clsSceneActor::STATE_ONION:
        if (!mDorov->hasOnion()) lightMaker(MakerOf(mMakers, SCENE_ITEM_ONION), false);
        break;
      default:
        break;
    }
  }
  if (mSceneSet && mSceneSet->getState() == clsSceneSet::STATE_UNTIDY && !mDorov->hasClean()) {
    for (clsObject* item : mCleanItems) item->setGlow(true);
  }
}

void clsLevel::clearItemsGlow() {
  if (!glowForced(SCENE_ITEM_MAKER_FOOD) && !glowForced(SCENE_ITEM_MAKER_DRINK) &&
      !glowForced(SCENE_ITEM_MAKER_ONION)) {
    for (clsObjectMaker* maker : mMakers) {
      maker->setGlow(false);
      if (clsObject* ready = maker->itemGet()) ready->setGlow(false);
    }
  }
  if (!glowForced(SCENE_ITEM_SCRIPT)) {
    for (clsObjectColor* script : mScripts) script->setGlow(false);
  }
  if (!glowForced(SCENE_ITEM_CLEAN)) {
    for (clsObject* item : mCleanItems) item->setGlow(false);
  }
  if (mDorov) mDorov->setItemsGlow(false);
}

void clsLevel::setFurnitureGlow() {
  if (!mGrabbed) return;
  auto firstFree = [this](auto& list) -> clsFurniture* {
    for (clsFurniture* station : list) {
      if (mGrabbed->isInsideOval(int(station->getX()), int(station->getY())) && station->isFreeToUse()) {
        return station;
      }
    }
    return nullptr;
  };
  switch (mGrabbed->getKind()) {
    case SCENE_ITEM_ACTOR: {
      clsSceneActor* actor = static_cast<clsSceneActor*>(mGrabbed);
      clsFurniture* found = nullptr;
      switch (actor->getState()) {
        case clsSceneActor::STATE_WARDROBE:
          found = firstFree(mWardrobes);
          break;
        case clsSceneActor::STATE_HAIR:
          found = firstFree(mHairStations);
          break;
        case clsSceneActor::STATE_MAKEUP:
          found = firstFree(mMakeupStations);
          break;
        default:
          break;
      }
      if (!found) {
        if (mSceneSet && actor->isObjectCollision(mSceneSet) && mSceneSet->needActor(stationActorOf(actor)) &&
            actor->getState() == clsSceneActor::STATE_SCENE) {
          mSceneSet->setGlow(true);
          return;
        }
        found = firstFree(mWaitChairs);
      }
      if (found && (!actor->isStarActor() || found->isStarFurniture())) found->setGlow(true);
      break;
    }
    case SCENE_ITEM_HUNGRYMAN:
      if (mCamera && mGrabbed->isObjectCollision(mCamera) && mCamera->isBreak() &&
          (!mTutorial || mTutorial->checkStartFilming())) {
        mCamera->setGlow(true);
      }
      break;
    case SCENE_ITEM_CRITIC:
      for (clsSceneWaitChair* chair : mWaitChairs) {
        if (!mGrabbed->isInsideOval(int(chair->getX()), int(chair->getY()))) continue;
        if (chair->isFreeToUse()) chair->setGlow(true);
        break;
      }
      break;
    case SCENE_ITEM_PROP:
      if (mSceneSet && mSceneSet->isInsideOval(int(mGrabbed->getX()), int(mGrabbed->getY())) &&
          mSceneSet->needProp(mGrabbed)) {
        mSceneSet->setGlow(true);
      }
      break;
    default:
      break;
  }
}

void clsLevel::clearFurnituresGlow() {
  auto clear = [this](int kind, auto& list) {
    if (glowForced(kind)) return;
    for (clsFurniture* station : list) station->setGlow(false);
  };
  clear(SCENE_ITEM_WARDROBE, mWardrobes);
  clear(SCENE_ITEM_HAIR, mHairStations);
  clear(SCENE_ITEM_MAKEUP, mMakeupStations);
  if (mSceneSet && !glowForced(SCENE_ITEM_SCENE_SET)) mSceneSet->setGlow(false);
  clear(SCENE_ITEM_WAIT_CHAIR, mWaitChairs);
  if (mCamera) mCamera->setGlow(false);
}

void clsLevel::updateMouseCursor() {
  const char* name = "rure_cursor_click";
  if (mGrabbed) {
    name = "rure_cursor_grab";
  } else if (mMouseDown) {
    name = "rure_cursor_click2";
  } else {
    bool decided = false;
    for (clsSceneActor* actor : mActors) {
      if (!actor->waitingForHelp() && actor->isInsideOval(mMouseX, mMouseY)) {
        name = "rure_cursor_open";
        decided = true;
        break;
      }
    }
    if (!decided && mHungryman && mHungryman->isInsideOval(mMouseX, mMouseY)) {
      name = mHungryman->getState() == clsSceneHungryman::STATE_IDLE ? "rure_cursor_open" : "rure_cursor_click";
      decided = true;
    }
    auto over = [this](const auto& list) {
      for (clsObject* object : list) {
        if (object->isInsideOval(mMouseX, mMouseY)) return true;
      }
      return false;
    };
    if (!decided && (over(mProps) || over(mFans) || over(mCritics))) name = "rure_cursor_open";
  }
  mCursorName = swtString(name);
  if (swtApplication* application = swtApplication::mInstance) application->setCursor(mCursorName, 0, 0);
}

std::vector<int> clsLevel::getMarkerFrames() { return getMarkerFrames(mDorov); }

std::vector<int> clsLevel::getMarkerFrames(clsWalkingPerson* walker) {
  std::vector<int> frames;
  for (const QueueMarker& marker : getQueueMarkers(walker)) frames.push_back(marker.frame);
  return frames;
}

std::vector<clsLevel::QueueMarker> clsLevel::getQueueMarkers(clsWalkingPerson* walker) {
  std::vector<QueueMarker> markers;
  if (!walker) return markers;
  // Each marker takes the first place around its thing's point (beside or
  // below the one before) that no earlier marker stands on, whatever thing
  // that one marks: things close together (a maker and the sandwich on it,
  // an actor on a chair), or a thing tapped again after an errand done
  // before it, never lay two numbers over each other.
  const float apartX = float(TGameUnit(kMarkerSpacing)) - 0.5f, apartY = float(TGameUnit(kMarkerRowStep)) - 0.5f;
  auto taken = [&](float x, float y) {
    for (const QueueMarker& other : markers) {
      if (std::abs(other.x - x) < apartX && std::abs(other.y - y) < apartY) return true;
    }
    return false;
  };
  std::map<const clsObject*, int> onThing;
  walker->resetActionIterator();
  int n = 0;
  while (const ACTION* action = walker->getNextAction()) {
    if (!action->showMarker) continue;
    float x = float(action->x);
    float y = float(action->y);
    const clsObject* target = action->object;
    // A character may have been moved since the tap: the marker goes with
    // it rather than stay where it stood.
    if (target && target != walker && dynamic_cast<const clsPerson*>(target)) {
      x = target->getX();
      y = target->getY();
    }
    // From the place after its thing's last marker on, the first place no
    // other marker stands on; where every place is taken, the next one of
    // its own thing.
    int& next = onThing[target];
    float placedX = x, placedY = y;
    PlaceMarker(next, placedX, placedY);
    for (int tried = 0; tried < clsSceneDorov::MAX_ACTIONS; ++tried) {
      float freeX = x, freeY = y;
      PlaceMarker(next + tried, freeX, freeY);
      if (!taken(freeX, freeY)) {
        placedX = freeX, placedY = freeY;
        next += tried;
        break;
      }
    }
    ++next;
    markers.push_back(QueueMarker{n, placedX, placedY});
    if (n < kLastMarkerFrame) ++n;
  }
  walker->resetActionIterator();
  return markers;
}

void clsLevel::drawMarkers() { drawMarkers(mDorov, 18); }

void clsLevel::drawMarkers(clsWalkingPerson* walker, int numberLeft) {
  if (!walker || !mCheck1 || !mCheck2) return;
  for (const QueueMarker& marker : getQueueMarkers(walker)) {
    mCheck1->setPosition(marker.x, marker.y);
    mCheck2->setPosition(marker.x + float(TGameUnit(10)), marker.y - float(TGameUnit(6)));
    mCheck1->render();
    mCheck2->render();
    if (mCheckNumbers) {
      mCheckNumbers->setPosition(marker.x - float(TGameUnit(numberLeft)), marker.y - float(TGameUnit(1)));
      mCheckNumbers->setScale(0.3f);
      mCheckNumbers->setCurrentFrame(marker.frame);
      mCheckNumbers->render();
    }
  }
}

void clsLevel::drawMakerTimers() {
  for (clsObjectMaker* maker : mMakers) {
    if (maker->isTimerOverFigures()) maker->renderTimer();
  }
}

void clsLevel::postRender() {
  if (mObjectList) mObjectList->render();
  drawMakerTimers();
  // A refused touch's sign on the thing, under the queue's markers and the
  // bubbles, which it leaves readable.
  mRefusedTouchSigns.render();
  drawMarkers();
  for (clsSceneActor* actor : mActors) actor->renderExtra();
  if (mPigeonAnim && mPigeonPath != -1) {
    const clsSpline& path = mPigeonPaths[size_t(mPigeonPath)];
    const clsSpline::Point at = path.getPosition();
    mPigeonAnim->setPosition(float(at.x), float(at.y));
    mPigeonAnim->setAngle(path.getAngle() * 180.0f / 3.1415927f);
    mPigeonAnim->setFlipY(mPigeonPath % 2 == 1);
    mPigeonAnim->render();
  }
  if (mSceneSet) mSceneSet->renderExtra();
  if (mClimaxGiftButton) mClimaxGiftButton->render();
  if (mClimaxObjectAnim) mClimaxObjectAnim->render();
  if (mClimaxSceneAnim) mClimaxSceneAnim->render();
  for (clsText* text : mTexts) text->render();
}
