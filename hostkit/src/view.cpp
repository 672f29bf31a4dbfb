/*
 * Implements a tree of views with geometry and deferred layout. Position is stored as a centre and
 * bounds, from which Frame is worked out on demand. Changes of size, scale or parent only mark a
 * view, and LayoutIfNeeded later walks down the tree and lays out the marked ones. Parent and
 * child links are plain pointers that own nothing, so the destructor detaches the view on both
 * sides.
 */
#include "hostkit/view.h"

#include <algorithm>
#include <cmath>

namespace hostkit {

View::View(const Rect& frame) { SetFrame(frame); }

View::~View() {
  RemoveFromSuperview();
  for (View* v : mSubviews) v->mSuperview = nullptr;
}

Rect View::Frame() const {
  float hw = mBounds.size.width / 2, hh = mBounds.size.height / 2;
  if (mTransform.IsIdentity())
    return MakeRect(mCenter.x - hw, mCenter.y - hh, mBounds.size.width, mBounds.size.height);
  // Corners relative to the centre; the result is the upright box around them once transformed. A
  // 100 by 50 view turned a quarter gives 50 by 100.
  Point corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Point p : corners) {
    AffineTransform linear = mTransform;
    linear.tx = linear.ty = 0;
    Point q = linear.Apply(p);
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return MakeRect(mCenter.x + minX, mCenter.y + minY, maxX - minX, maxY - minY);
}

void View::SetFrame(const Rect& frame) {
  mCenter = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  SetBounds(Rect{mBounds.origin, frame.size});
}

void View::SetBounds(const Rect& bounds) {
  // Moving the origin alone asks for no layout.
  if (bounds.size.width != mBounds.size.width || bounds.size.height != mBounds.size.height)
    mNeedsLayout = true;
  mBounds = bounds;
}

void View::SetContentScaleFactor(float scale) {
  // Written this way round, the test turns away NaN as well as zero and negatives.
  if (!(scale > 0)) return;
  if (scale != mContentScale) mNeedsLayout = true;
  mContentScale = scale;
}

void View::AddSubview(View* view) {
  if (!view || view == this) return;
  // Leaving the old parent first keeps a view in one list, once; adding it again to the same
  // parent moves it to the end.
  view->RemoveFromSuperview();
  view->mSuperview = this;
  mSubviews.push_back(view);
  view->mNeedsLayout = true;
}

void View::RemoveFromSuperview() {
  if (!mSuperview) return;
  auto& siblings = mSuperview->mSubviews;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  mSuperview = nullptr;
}

void View::BringSubviewToFront(View* view) {
  auto it = std::find(mSubviews.begin(), mSubviews.end(), view);
  if (it == mSubviews.end()) return;
  mSubviews.erase(it);
  mSubviews.push_back(view);
}

Window* View::GetWindow() const { return mSuperview ? mSuperview->GetWindow() : nullptr; }

void View::LayoutIfNeeded() {
  if (mNeedsLayout) {
    // Cleared before the call, so a resize made during layout marks the view again for the next
    // pass.
    mNeedsLayout = false;
    LayoutSubviews();
  }
  // A copy: layout may add or remove subviews.
  std::vector<View*> subviews = mSubviews;
  for (View* v : subviews) v->LayoutIfNeeded();
}

}  // namespace hostkit
