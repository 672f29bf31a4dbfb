/*
 * Gives the camera a pulsing silhouette that also takes part in hit and collision tests while
 * visible. The broken flag and the visibility are separate: setBreak turns both on, startRepair
 * only hides the silhouette, and setRepair hides it and clears the flag.
 */
#include "game/scene/cls_object_repair.h"

#include <cmath>

#include "game/base/floor_support.h"
#include "razu5/display/swt_display_object_container.h"
#include "razu5/display/swt_sprite.h"
#include "zv/geometry.h"

namespace {
}

clsObjectRepair::clsObjectRepair(swtString asset, swtString silhouette) : clsObject(asset) {
  if (!display()) return;
  // May stay null, so the other methods check it before use.
  mSilhouette = floorSprite(silhouette);
  if (!mSilhouette) return;
  mSilhouette->setVisible(false);
  display()->addManagedChild(mSilhouette);
}

void clsObjectRepair::update(int ms) {
  clsObject::update(ms);
  // The phase advances 18 radians a second: 50 ms add 0.9, and a full pulse takes about 350 ms.
  mPhase += float(floorElapsed(ms)) * 18.0f / 1000.0f;
  while (mPhase > kTwoPi) mPhase -= kTwoPi;
  // Alpha swings between 0.6 and 1.0, so the silhouette never fades out completely.
  if (mSilhouette) mSilhouette->setAlpha(0.8f + 0.2f * std::sin(mPhase));
}

void clsObjectRepair::setHungrymanPosition(int x, int y) {
  if (mSilhouette) mSilhouette->setPosition(float(x), float(y));
}

// The child's position is an offset, so the camera's is added; without a silhouette the result is
// the camera's own place.
float clsObjectRepair::hungrymanX() const { return (mSilhouette ? mSilhouette->getX() : 0.0f) + getX(); }
float clsObjectRepair::hungrymanY() const { return (mSilhouette ? mSilhouette->getY() : 0.0f) + getY(); }

void clsObjectRepair::setBreak() {
  if (mSilhouette) mSilhouette->setVisible(true);
  mBroken = true;
}

void clsObjectRepair::startRepair() {
  if (mSilhouette) mSilhouette->setVisible(false);
}

void clsObjectRepair::setRepair() {
  if (mSilhouette) mSilhouette->setVisible(false);
  mBroken = false;
}

bool clsObjectRepair::isInsideOval(int x, int y) {
  if (clsObject::isInsideOval(x, y)) return true;
  return mSilhouette && mSilhouette->isVisible() && mSilhouette->hitTest(QL51::TPoint(x, y), 1, -1);
}

bool clsObjectRepair::isObjectCollision(clsObject* other) {
  if (clsObject::isObjectCollision(other)) return true;
  if (!other || !mSilhouette || !mSilhouette->isVisible()) return false;
  // The silhouette's box on the floor: its offset plus the camera's place.
  return other->isRectCollision(hungrymanX(), hungrymanY(), mSilhouette->getWidth() * mSilhouette->getScaleX(),
                                mSilhouette->getHeight() * mSilhouette->getScaleY());
}
