/*
 * Holds an object's position, scale, angle, pivot, alpha and flips, and writes them to the engine
 * node that getReference supplies. Most setters store a value and call updateDrawSpec, which
 * rebuilds the transform from all the fields rather than adjusting the old one, so the order of
 * the setters does not affect the result. Visibility goes to the node directly, and depth is only
 * stored.
 */
#include "razu5/display/swt_display_object.h"

#include <cmath>

#include "zv/draw_spec.h"

void swtDisplayObject::setColor(float, float, float, float) {}

void swtDisplayObject::generate() {}

// An unchanged position returns early and spares the node a rebuild.
void swtDisplayObject::setPosition(float x, float y) {
  if (x == mX && y == mY) return;
  mX = x;
  mY = y;
  updateDrawSpec();
}

void swtDisplayObject::setX(float x) {
  if (x == mX) return;
  mX = x;
  updateDrawSpec();
}

void swtDisplayObject::setY(float y) {
  if (y == mY) return;
  mY = y;
  updateDrawSpec();
}

// The size is not an input of the transform: a new width does not stretch the picture.
void swtDisplayObject::setWidth(float width) {
  mWidth = width;
  updateDrawSpec();
}

void swtDisplayObject::setHeight(float height) {
  mHeight = height;
  updateDrawSpec();
}

void swtDisplayObject::setFlipX(bool flip) {
  mFlipX = flip;
  updateDrawSpec();
}

void swtDisplayObject::setFlipY(bool flip) {
  mFlipY = flip;
  updateDrawSpec();
}

void swtDisplayObject::setScale(float scale) {
  if (scale == mScaleX && scale == mScaleY) return;
  mScaleX = scale;
  mScaleY = scale;
  updateDrawSpec();
}

void swtDisplayObject::setScaleX(float scale) {
  if (scale == mScaleX) return;
  mScaleX = scale;
  updateDrawSpec();
}

void swtDisplayObject::setScaleY(float scale) {
  if (scale == mScaleY) return;
  mScaleY = scale;
  updateDrawSpec();
}

void swtDisplayObject::setAlpha(float alpha) {
  if (alpha == mAlpha) return;
  mAlpha = alpha;
  updateDrawSpec();
}

// The two axes have opposite signs in the translation: a centre of (10, 10) shifts x by -10 and y
// by +10.
void swtDisplayObject::setCenter(float x, float y) {
  mCenterX = x;
  mCenterY = y;
  updateDrawSpec();
}

void swtDisplayObject::setCenterX(float x) {
  mCenterX = x;
  updateDrawSpec();
}

void swtDisplayObject::setCenterY(float y) {
  mCenterY = y;
  updateDrawSpec();
}

// At scale 1 and angle 0 the pivot cancels out of the translation, so it shows only once the
// object is scaled or turned.
void swtDisplayObject::setPivot(float x, float y) {
  mPivotX = x;
  mPivotY = y;
  updateDrawSpec();
}

void swtDisplayObject::setPivotX(float x) {
  mPivotX = x;
  updateDrawSpec();
}

void swtDisplayObject::setPivotY(float y) {
  mPivotY = y;
  updateDrawSpec();
}

void swtDisplayObject::setAngle(float angle) {
  mAngle = angle;
  updateDrawSpec();
}

void swtDisplayObject::setVisible(bool visible) {
  if (visible == mVisible) return;
  mVisible = visible;
  if (boost::shared_ptr<QL51::TSprite> node = getReference()) node->SetVisible(visible);
}

void swtDisplayObject::setDepth(int depth) { mDepth = depth; }

// Records the size without touching the node, unlike setWidth and setHeight.
void swtDisplayObject::updateBoundary(float width, float height) {
  mWidth = width;
  mHeight = height;
}

void swtDisplayObject::updateDrawSpec() {
  boost::shared_ptr<QL51::TSprite> node = getReference();
  // Without a node the fields keep their values, and a later call that finds one writes them all.
  if (!node) return;
  // The angle is in degrees, while cos and sin take radians. With x 100, centre x 10, pivot x 20,
  // scale 2 and angle 0 the x translation is 100 - 10 + 20 - 40 = 70, and the pivot lands at 2 *
  // 20 + 70 = 110, which is 100 - 10 + 20.
  const float a = mAngle * 3.1415927f / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  QL51::TDrawSpec& spec = node->GetDrawSpec();
  // Rows of the engine's row-vector transform: rotation, then the scale
  // along the screen axes, and a translation that keeps the pivot point at
  // (x - centre x + pivot x, y + centre y + pivot y).
  spec.mTransform = QL51::TMat3(mScaleX * c, mScaleY * s, 0,  //
                                -(mScaleX * s), mScaleY * c, 0,  //
                                mX - mCenterX + mPivotX + mScaleX * (s * mPivotY - c * mPivotX),
                                mY + mCenterY + mPivotY - mScaleY * (c * mPivotY + s * mPivotX), 1);
  spec.mAlpha = mAlpha;
  // Only the two flip bits are cleared and set again; other flags on the node survive.
  uint32_t flags = spec.mFlags & ~uint32_t(QL51::TDrawSpec::kFlipH | QL51::TDrawSpec::kFlipV);
  if (mFlipX) flags |= QL51::TDrawSpec::kFlipH;
  if (mFlipY) flags |= QL51::TDrawSpec::kFlipV;
  spec.mFlags = flags;
}
