/*
 * Moves a character along its path and keeps what it carries and what it has queued in step with
 * it. Each update advances the path, copies its place to the object, and then sets the depth and
 * the held objects from that. The queue owns its entries and is worked from the front.
 * getNextAction keeps an iterator between calls, so code that deletes the entry under it raises
 * mIteratorRestart.
 */
#include "game/base/cls_walking_person.h"

#include "game/base/floor_support.h"
#include "razu5/math/units.h"

clsWalkingPerson::clsWalkingPerson(swtString assetName)
    : clsPerson(assetName),
      mLeftHand{nullptr, TGameUnit(-10), TGameUnit(0)},
      mRightHand{nullptr, TGameUnit(10), TGameUnit(0)},
      mSpeed(TGameUnitf(0.3f)) {
  mIterator = mActions.end();
}

clsWalkingPerson::~clsWalkingPerson() {
  for (ACTION* action : mActions) delete action;
}

// ---- Movement

void clsWalkingPerson::setPosition(float x, float y) {
  clsObject::setPosition(x, y);
  mPath.setPosition(int(x), int(y));
}

void clsWalkingPerson::setSpeed(float speed) {
  mSpeed = speed;
  mPath.setSpeed(speed);
}

void clsWalkingPerson::moveTo(int x, int y) {
  mPath.setGoto(x, y, mSpeed);
  mWaiting = false;
}

bool clsWalkingPerson::checkNear(int x, int y) const { return mPath.checkPlace(x, y); }

void clsWalkingPerson::addPath(int x1, int y1, int x2, int y2) { mPath.addJoin(x1, y1, x2, y2); }
void clsWalkingPerson::addPathPoint(int x, int y, int group) { mPath.addNode(x, y, group); }
void clsWalkingPerson::setPathGroupEnable(int group, bool enable) { mPath.setGroupEnable(group, enable); }
bool clsWalkingPerson::isPathGroupEnable(int group) const { return mPath.isGroupEnable(group); }

void clsWalkingPerson::update(int ms) {
  ms = floorElapsed(ms);
  clsPerson::update(ms);
  // moveTo lowers mWaiting, and the first path step that returns false raises it again.
  if (!mPath.update(ms)) mWaiting = true;
  // A walker off any graph stays where it was put.
  if (mPath.getCurrentNode()) clsObject::setPosition(mPath.getX(), mPath.getY());
  // The depth follows the move and the hands follow the depth, so held objects use this frame's
  // values; a walker at depth 300 puts them at 301.
  setDepth(footLine());
  for (Hand* hand : {&mLeftHand, &mRightHand}) {
    if (!hand->object) continue;
    hand->object->setPosition(float(hand->x) + getX(), float(hand->y) + getY());
    hand->object->setDepth(getDepth() + 1);
  }
}

// ---- Actions

void clsWalkingPerson::addAction(clsObject* object, int x, int y, bool showMarker) {
  ACTION* action = new ACTION();
  action->object = object;
  action->x = x;
  action->y = y;
  action->showMarker = showMarker;
  addAction(action);
}

void clsWalkingPerson::addAction(ACTION* action) {
  if (!action) return;
  for (auto it = mActions.begin(); it != mActions.end();) {
    if ((*it)->x == action->x && (*it)->y == action->y) {
      // The scan starts over because the shifted place may match an entry already passed: with 105
      // and 100 queued on one line, a new 100 becomes 105, then 110.
      action->x += 5;
      it = mActions.begin();
      continue;
    }
    ++it;
  }
  mActions.push_back(action);
}

ACTION* clsWalkingPerson::getCurrentAction() const { return mActions.empty() ? nullptr : mActions.front(); }

void clsWalkingPerson::startCurrentAction() {
  if (!mActions.empty()) mActions.front()->started = true;
}

void clsWalkingPerson::removeCurrentAction() {
  if (mActions.empty()) return;
  // A drawing pass standing on the front starts again.
  if (mIterator == mActions.begin()) mIteratorRestart = true;
  delete mActions.front();
  mActions.pop_front();
}

void clsWalkingPerson::clearActions() {
  if (mActions.empty()) return;
  const ACTION* front = mActions.front();
  const bool begun = front->stage != 0;
  // Copied before the loop below frees the front entry.
  const ACTION kept = *front;
  for (ACTION* action : mActions) delete action;
  mActions.clear();
  mIteratorRestart = true;
  if (begun) {
    // The work begun is queued again, unless the person takes no more
    // (the heroine once the level has ended): then nothing is left.
    addAction(kept.object, kept.x, kept.y, kept.showMarker);
    if (mActions.empty()) return;
    // addAction made a new entry with its marks unset, so both are set again; the stage returns to
    // 1 whatever it was.
    mActions.front()->started = true;
    mActions.front()->stage = 1;
  } else {
    // The walker's own place becomes the goal, replacing that of a deleted action.
    moveTo(int(getX()), int(getY()));
  }
}

void clsWalkingPerson::removeObjectFromActions(clsObject* object) {
  // Swapping the pointer instead of erasing the entry keeps the order, the marks and the iterator
  // valid.
  for (ACTION* action : mActions) {
    if (action->object == object) action->object = this;
  }
}

void clsWalkingPerson::resetActionIterator() { mIteratorRestart = true; }

ACTION* clsWalkingPerson::getNextAction() {
  if (mIteratorRestart) {
    mIterator = mActions.begin();
    mIteratorRestart = false;
  } else if (mIterator != mActions.end()) {
    ++mIterator;
  }
  return mIterator == mActions.end() ? nullptr : *mIterator;
}

// ---- Hands

bool clsWalkingPerson::canPickupObject() { return !mLeftHand.object || !mRightHand.object; }

void clsWalkingPerson::pickupObject(clsObject* object) {
  if (!object) return;
  if (!mRightHand.object && !mLeftHand.object) {
    mRightHand.object = object;
  } else if (!mLeftHand.object) {
    mLeftHand.object = object;
  } else if (!mRightHand.object) {
    // The held object moves over first, or the new one would overwrite it.
    mRightHand.object = mLeftHand.object;
    mLeftHand.object = object;
  } else {
    return;
  }
  object->scaleToSize(45, 45);
}
