/*
 * Two adapters let actors and stations talk without knowing each other's types, each answering by
 * forwarding to the object it wraps. clsLevelPlace passes an actor's calls on to a piece of
 * furniture, first asking the level for that actor's station-side counterpart.
 * clsLevelStationActor goes the other way: roles, colour and state are read live from the scene
 * actor, while position, depth, hearts and work time are copies that follow() refreshes once a
 * frame, before the object list is updated. Between two refreshes a station sees the copied
 * values.
 */
#include "game/level/cls_level_places.h"

#include "game/base/cls_furniture.h"
#include "game/level/cls_level.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/display/swt_display_object_container.h"

namespace {

// A display object that only keeps a placement: what the stations read of
// an actor's position and depth.
class PlacementOnly : public swtDisplayObjectContainer {
 public:
  void render() override {}
  boost::shared_ptr<QL51::TSprite> getReference() override { return {}; }
};

}  // namespace

// ---- A station as a place

clsLevelPlace::clsLevelPlace(clsLevel* level, clsFurniture* furniture)
    : mLevel(level),
      mFurniture(furniture),
      mSet(furniture && furniture->getKind() == SCENE_ITEM_SCENE_SET ? static_cast<clsSceneSet*>(furniture) : nullptr) {}

eSceneItem clsLevelPlace::getPlaceKind() const { return mFurniture->getKind(); }

// A null actor is passed on as null, which is how a place is emptied; stationActorOf is asked only
// for a real actor.
void clsLevelPlace::setActor(clsSceneActor* actor) {
  mFurniture->setActor(actor ? mLevel->stationActorOf(actor) : nullptr);
}

bool clsLevelPlace::isStarFurniture() const { return mFurniture->isStarFurniture(); }

dtColors* clsLevelPlace::getPlaceColor() const { return mFurniture->getColor(); }

float clsLevelPlace::getColorBonus(dtColors* colour) { return float(mFurniture->getColorBonus(colour)); }

float clsLevelPlace::getPatienceFactor() const { return mFurniture->getPatienceFactor(); }

float clsLevelPlace::getWorkFactor() const { return mFurniture->getWorkFactor(); }

// Ignored for an ordinary station or a null actor, so callers need not check the kind of place
// first.
void clsLevelPlace::placeActor(clsSceneActor* actor) {
  if (mSet && actor) mSet->placeActor(mLevel->stationActorOf(actor));
}

bool clsLevelPlace::needActor(clsSceneActor* actor) {
  return mSet && actor && mSet->needActor(mLevel->stationActorOf(actor));
}

// An ordinary station answers 0, so the value means a set state only where asSceneSet() is not
// null.
int clsLevelPlace::getState() const { return mSet ? int(mSet->getState()) : 0; }

dtSet* clsLevelPlace::getDataSet() const { return mSet ? mLevel->getSetRecord() : nullptr; }

// ---- An actor as the stations see it

clsLevelStationActor::clsLevelStationActor(clsLevel* level, clsSceneActor* actor)
    : clsStationActor(swtString()), mLevel(level), mActor(actor) {
  // A display object of its own, so that its position reads back as the
  // actor's.
  setDisplay(new PlacementOnly());
  // The first copy is taken here, so a station that reads this actor before the next frame step
  // already finds real values.
  follow();
}

// The base class setters are named explicitly: an unqualified setDepth would reach the override
// below and write the depth straight back to the actor. Hearts are counted in halves by the actor,
// so 5 half hearts become 2.5.
void clsLevelStationActor::follow() {
  clsObject::setPosition(mActor->getX(), mActor->getY());
  clsObject::setDepth(mActor->getDepth());
  setHearts(float(mActor->getHalfHearts()) * 0.5f);
  clsPerson::setWorkTime(mActor->getWorkTimeLeft());
}

bool clsLevelStationActor::isStarActor() const { return mActor->isStarActor(); }
dtColors* clsLevelStationActor::getActorColor() const { return mActor->getColor(); }
dtRoles* clsLevelStationActor::getDataRol() const { return mActor->getDataRol(); }
dtActors* clsLevelStationActor::getDataActor() const { return mActor->getDataActor(); }
int clsLevelStationActor::getCurrentState() const { return int(mActor->getState()); }
clsFurniture* clsLevelStationActor::getCurrentPlace() const { return mLevel->furnitureOf(mActor->getCurrentPlace()); }
int clsLevelStationActor::getAssignedSceneId() const { return mActor->getAssignedSceneId(); }

// Both sides are written, so a station that reads the position later in the same frame gets the
// new one without waiting for follow().
void clsLevelStationActor::setLastPosition(int x, int y) {
  mActor->setLastPosition(x, y);
  clsObject::setPosition(float(x), float(y));
}

// Only the actor moves here; the copied position catches up at the next follow().
void clsLevelStationActor::moveLastPosition(int x, int y) { mActor->moveLastPosition(x, y); }

void clsLevelStationActor::setDepth(int depth) {
  mActor->setDepth(depth);
  clsObject::setDepth(depth);
}
