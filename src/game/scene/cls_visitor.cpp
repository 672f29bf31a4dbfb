#include "game/scene/cls_visitor.h"

#include "game/base/floor_level.h"
#include "game/scene/character_support.h"
#include "razu5/math/units.h"

clsVisitor::clsVisitor(swtString assetName, int arrivalSound) : clsPerson(assetName) {
  setEnableDragDrop(true);
  mAnimation = animation();
  clsFloorLevel* level = clsFloorLevel::current();
  if (mAnimation && level) level->playSound(arrivalSound);
}

void clsVisitor::showWish(const char* wish) { showDialog(TGameUnit(30), TGameUnit(-55), swtString(wish), false); }

void clsVisitor::updateDragging(int ms) {
  setEnableDragDrop(!isWorking());
  clsPerson::update(ms);
}

void clsVisitor::leaveFloor() {
  // The level may still hold him under the finger: he is let go before the
  // level forgets him, so nothing follows the pointer once he is deleted.
  if (isGrabbed()) ungrab();
  removeFromLevel();
  setRemove(true);
}

void clsVisitor::playArrival() {
  characterPlay(mAnimation, *this, swtString("appear"), true);
  characterQueue(mAnimation, *this, swtString("idle"), true);
  characterQueue(mAnimation, *this, swtString("stand"), true);
}
