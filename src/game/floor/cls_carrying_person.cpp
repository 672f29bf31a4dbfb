/*
 * Gives a walking person two hand slots and the handling of whatever they hold. Queries scan the
 * slots, left before right, and treat a null object pointer as an empty hand. Removal empties the
 * slot, then passes the object to the current level, or flags it for removal when there is no
 * level. Actions are carried out by walking to the current action's object.
 */
#include "game/floor/cls_carrying_person.h"

#include "game/base/floor_level.h"
#include "game/floor/character_floor_services.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/math/units.h"

void clsCarryingPerson::setPosition(float x, float y) {
  // The first position set becomes home, truncated to whole units, so 10.9 is kept as 10; later
  // calls leave it alone.
  if (!mHomeSet) {
    mHomeSet = true;
    mHomeX = int(x);
    mHomeY = int(y);
  }
  clsWalkingPerson::setPosition(x, y);
}

bool clsCarryingPerson::goHome(float farther) {
  if (!isWaiting() || distanceInit() <= farther) return false;
  moveTo(mHomeX, mHomeY);
  return true;
}

void clsCarryingPerson::setOffToAction() {
  startCurrentAction();
  ACTION* action = getCurrentAction();
  if (!action || !action->object) return;
  moveTo(int(action->object->getX()), int(action->object->getY()));
  // Work at a target no link leads to would be done from afar. (A helper
  // put on no graph at all works where he stands.)
  if (hasNoWay() && getPath().getCurrentNode()) removeCurrentAction();
}

bool clsCarryingPerson::hasObject(clsObject* object) {
  return object && (getLeftHand().object == object || getRightHand().object == object);
}

bool clsCarryingPerson::hasObjectType(eSceneItem kind) { return handWith(kind) != nullptr; }

// With two objects of one kind the left hand is returned, so that one is dropped first.
clsWalkingPerson::Hand* clsCarryingPerson::handWith(eSceneItem kind) {
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (hand->object && hand->object->getKind() == kind) return hand;
  }
  return nullptr;
}

int clsCarryingPerson::getCarriedCount() {
  return (getLeftHand().object ? 1 : 0) + (getRightHand().object ? 1 : 0);
}

void clsCarryingPerson::removeFromHand(Hand& hand) {
  // Callers must pass a filled hand, because the branch without a level dereferences the object.
  clsObject* object = hand.object;
  hand.object = nullptr;
  if (clsCharacterLevel* level = clsCharacterLevel::current()) {
    level->removeItem(object);
  } else {
    object->setRemove(true);
  }
}

void clsCarryingPerson::dropObjectType(eSceneItem kind) {
  if (Hand* hand = handWith(kind)) removeFromHand(*hand);
}

void clsCarryingPerson::giveOnion(clsSceneActor* actor) {
  if (!actor || !hasOnion()) return;
  dropObjectType(SCENE_ITEM_ONION);
  actor->giveOnion();
}

void clsCarryingPerson::giveDrink(clsSceneActor* actor) {
  Hand* hand = handWith(SCENE_ITEM_DRINK);
  if (!actor || !hand) return;
  // The actor receives the object while the hand still holds it; removing first would leave only a
  // null pointer to pass.
  actor->giveDrink(hand->object);
  removeFromHand(*hand);
}

void clsCarryingPerson::scoreTrash() {
  characterScore(*this, 14);
  if (clsCharacterLevel* level = clsCharacterLevel::current()) level->addUsedTrashCan();
}

void clsCarryingPerson::dropItems() {
  bool thrown = false;
  // Other kinds, such as props, stay in the hand. Each thrown item scores separately but the sound
  // plays once: two foods give two scores and one sound.
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (!hand->object) continue;
    const eSceneItem kind = hand->object->getKind();
    if (kind != SCENE_ITEM_SCRIPT && kind != SCENE_ITEM_FOOD && kind != SCENE_ITEM_DRINK && kind != SCENE_ITEM_ONION) {
      continue;
    }
    scoreTrash();
    hand->object->setScale(1.0f);
    removeFromHand(*hand);
    thrown = true;
  }
  clsFloorLevel* level = clsFloorLevel::current();
  if (thrown && level) level->playSound(SOUND_DISCARD);
}

void clsCarryingPerson::placeHands(const HandPlaces& places) {
  Hand& left = getLeftHand();
  Hand& right = getRightHand();
  left.x = TGameUnit(places.leftX);
  left.y = TGameUnit(places.leftY);
  right.x = TGameUnit(places.rightX);
  right.y = TGameUnit(places.rightY);
  // A lone object is moved to the hand the layout asks for; with none or two, only the offsets
  // change.
  if (getCarriedCount() != 1) return;
  Hand& from = places.singleToLeft ? right : left;
  Hand& to = places.singleToLeft ? left : right;
  if (!from.object) return;
  to.object = from.object;
  from.object = nullptr;
}
