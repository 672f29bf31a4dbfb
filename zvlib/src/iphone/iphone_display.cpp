/*
 * Keeps the display mode, a stack of render views and the GL context of the single GL view, and
 * reports the screen's size and scale. Both mode setters end in SetHandheldDisplayMode, which
 * stores the mode and has the view update its transform. MakeGLContextCurrent and
 * ReleaseCurrentGLContext nest through one shared count, so each make needs its own release. Sizes
 * start as screen points and become pixels when multiplied by the device scale.
 */
#include "zv/iphone_display.h"

#include "hostkit/device.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "iphone/gl_view.h"
#include "iphone/gl_view_controller.h"
#include "zv/debug.h"

TDisplay* TDisplay::CreateInstance() {
  delete msInstance;
  msInstance = new TIPhoneDisplay();
  return msInstance;
}

TIPhoneDisplay::TIPhoneDisplay() {
  // A size of -1 means that no mode has been set yet. SetHandheldDisplayMode refuses that value,
  // so it cannot bring the unset state back.
  mMode.width = -1;
  mMode.height = -1;
  mMode.depth = 0;
  mMode.fullscreen = true;
  mMode.second = false;
  mMode.scalingMode = 0;
  mMode.orientation = 2;
}

TIPhoneDisplay::~TIPhoneDisplay() { ReleaseCurrentGLContext(); }

QL51::TZvTLS& TIPhoneDisplay::SetContextCount() {
  static QL51::TZvTLS count;
  return count;
}

bool TIPhoneDisplay::SetDisplayMode(const QL51::TPlatform::TDisplayMode& mode) {
  QL51::THandheldPlatform::TDisplayMode handheld = mMode;
  // Only the base part is overwritten, so the fields that the handheld type adds keep their
  // current values.
  static_cast<QL51::TPlatform::TDisplayMode&>(handheld) = mode;
  return SetHandheldDisplayMode(handheld);
}

QL51::TPlatform::TDisplayMode TIPhoneDisplay::GetDisplayMode() { return mMode; }

const QL51::THandheldPlatform::TDisplayMode& TIPhoneDisplay::GetHandheldDisplayMode() { return mMode; }

bool TIPhoneDisplay::SetHandheldDisplayMode(const QL51::THandheldPlatform::TDisplayMode& mode) {
  if (mode.width == -1 || mode.height == -1) return false;
  if (mode == mMode) return true;
  TGLView* view = TGLView::GetInstance();
  if (!view) return false;
  // Stored only once a view is known to exist, so a failed call leaves the old mode, and before
  // the transform update, so a mode read during it is the new one.
  mMode = mode;
  view->UpdateTransform();
  return true;
}

TDisplay::TDisplayModeList* TIPhoneDisplay::GetDisplayModes() { return new TDisplayModeList(); }

void TIPhoneDisplay::PushRenderView(TRenderView& view) {
  if (view.mView != TGLView::GetInstance()) {
    QL51::zvWriteDbg(QL51::str::getFormatted(
        "PushRenderView called with view other than GL view.  This is not yet supported on iPhone."));
  }
  // A foreign view is logged but still pushed, which keeps pushes and pops paired.
  mRenderViews.push_back(view);
}

TRenderView TIPhoneDisplay::PopRenderView() {
  TRenderView top{nullptr};
  if (mRenderViews.empty()) return top;
  top = mRenderViews.back();
  mRenderViews.pop_back();
  if (top.mView != TGLView::GetInstance()) {
    QL51::zvWriteDbg(QL51::str::getFormatted(
        "PopRenderView somehow found view other than GL view.  This is not yet supported on iPhone."));
  }
  return top;
}

void TIPhoneDisplay::Redraw() {
  if (TGLView* view = TGLView::GetInstance()) view->DrawView();
}

void TIPhoneDisplay::ClearAllInputEvents() {
  if (TGLViewController* controller = TGLViewController::GetInstance()) controller->IgnoreTouchesPriorToNow();
}

float TIPhoneDisplay::GetDeviceScale() {
  // An iPad counts as scale 1 whatever its screen reports, so there pixel sizes equal point sizes
  // and the resolution type never reaches 2.
  if (hostkit::Device::Model() == "iPad") return 1.0f;
  const float scale = hostkit::Screen::Main().Scale();
  return scale > 0 ? scale : 1.0f;
}

bool TIPhoneDisplay::GetDualResolutionEnabled() { return QL51::TPlatform::IsEnabled("dualresolution"); }

int TIPhoneDisplay::GetDeviceResolutionType() {
  if (!GetDualResolutionEnabled()) return 0;
  return GetDeviceScale() < 2.0f ? 1 : 2;
}

QL51::TPoint TIPhoneDisplay::GetDeviceDimensionsInUiKitPoints(bool landscape) {
  const hostkit::Rect bounds = hostkit::Screen::Main().Bounds();
  const unsigned w = static_cast<unsigned>(bounds.size.width);
  const unsigned h = static_cast<unsigned>(bounds.size.height);
  // Sorting the sides makes the result independent of how the screen reports itself: bounds of
  // 320x480 or 480x320 both give 480x320 for landscape. At scale 2, GetDeviceDimensions turns that
  // into 960x640.
  const unsigned large = w > h ? w : h;
  const unsigned small = w > h ? h : w;
  return landscape ? QL51::TPoint(int32_t(large), int32_t(small)) : QL51::TPoint(int32_t(small), int32_t(large));
}

QL51::TPoint TIPhoneDisplay::GetDeviceDimensions(bool landscape) {
  const QL51::TPoint points = GetDeviceDimensionsInUiKitPoints(landscape);
  const float scale = GetDeviceScale();
  return QL51::TPoint(static_cast<int32_t>(points.x * scale), static_cast<int32_t>(points.y * scale));
}

void TIPhoneDisplay::MakeGLContextCurrent() {
  QL51::TZvTLS& count = SetContextCount();
  // Counted even when a context is already current or no view exists, because the caller will
  // release in either case.
  count.SetValue(count.GetValue() + 1);
  if (hostkit::GLContext::Current()) return;
  if (TGLView* view = TGLView::GetInstance()) {
    if (view->GetContext()) hostkit::GLContext::SetCurrent(view->GetContext());
  }
}

void TIPhoneDisplay::ReleaseCurrentGLContext() {
  QL51::TZvTLS& count = SetContextCount();
  const int before = count.GetValue();
  // A release without a matching make (the display's destructor releases
  // once) must not leave the count below zero, or later nesting would clear
  // the context too early.
  count.SetValue(before > 0 ? before - 1 : 0);
  // An outer user still needs the context: a release at depth 2 only lowers the count to 1, and
  // the next one clears it.
  if (before > 1) return;
  TGLView* view = TGLView::GetInstance();
  if (view && view->GetContext() && hostkit::GLContext::Current() == view->GetContext()) {
    hostkit::GLContext::SetCurrent(nullptr);
  }
}

int TIPhoneDisplay::GLContextDepth() { return SetContextCount().GetValue(); }
