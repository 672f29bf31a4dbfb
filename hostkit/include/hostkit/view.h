// A rectangle of the screen in a tree of views: geometry (bounds, centre,
// transform, content scale), visibility, and a layout pass that runs when
// something marked the view as needing it. Views and their controllers belong
// to whoever made them; the tree holds plain pointers and a view leaves its
// superview and drops its subviews when it is destroyed.
//
// The screen window shows its root view upright and filling the window: the
// window already stands the way the device is held, so a rotation in a view's
// transform is kept (Transform() returns it) but not applied to the picture.
#pragma once

#include <vector>

#include "hostkit/geometry.h"

namespace hostkit {

class Window;

class View {
 public:
  explicit View(const Rect& frame = Rect{});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The frame in the superview: the bounds' size around the centre, and the
  // box around the transformed bounds when there is a transform.
  Rect Frame() const;
  void SetFrame(const Rect& frame);
  Rect Bounds() const { return mBounds; }
  void SetBounds(const Rect& bounds);
  Point Center() const { return mCenter; }
  void SetCenter(Point center) { mCenter = center; }
  AffineTransform Transform() const { return mTransform; }
  void SetTransform(const AffineTransform& t) { mTransform = t; }
  // Pixels per point of this view's drawing (1 until set).
  float ContentScaleFactor() const { return mContentScale; }
  void SetContentScaleFactor(float scale);

  bool IsOpaque() const { return mOpaque; }
  void SetOpaque(bool opaque) { mOpaque = opaque; }
  bool IsHidden() const { return mHidden; }
  void SetHidden(bool hidden) { mHidden = hidden; }
  bool IsMultipleTouchEnabled() const { return mMultipleTouch; }
  void SetMultipleTouchEnabled(bool enabled) { mMultipleTouch = enabled; }

  void AddSubview(View* view);
  void RemoveFromSuperview();
  void BringSubviewToFront(View* view);
  View* Superview() const { return mSuperview; }
  const std::vector<View*>& Subviews() const { return mSubviews; }
  // The window at the root of this view's tree, or null.
  virtual Window* GetWindow() const;

  void SetNeedsLayout() { mNeedsLayout = true; }
  bool NeedsLayout() const { return mNeedsLayout; }
  // Lays this view out if it needs it, then its subviews.
  void LayoutIfNeeded();

 protected:
  virtual void LayoutSubviews() {}

 private:
  Rect mBounds;
  Point mCenter;
  AffineTransform mTransform;
  float mContentScale = 1;
  bool mOpaque = true;
  bool mHidden = false;
  bool mMultipleTouch = false;
  bool mNeedsLayout = true;
  View* mSuperview = nullptr;
  std::vector<View*> mSubviews;
};

}  // namespace hostkit
