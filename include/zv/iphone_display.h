// The handheld's display: screen size in points and pixels, device scale and
// resolution class, the current handheld display mode, the GL view's context
// (made current in nested calls, counted per thread) and the render-view
// stack, which holds the GL view only.
#pragma once

#include <deque>

#include "zv/display.h"
#include "zv/handheld_platform.h"
#include "zv/tls.h"

class TIPhoneDisplay : public TDisplay {
 public:
  TIPhoneDisplay();
  // Releases the GL context once.
  ~TIPhoneDisplay() override;

  bool SetDisplayMode(const QL51::TPlatform::TDisplayMode& mode) override;
  QL51::TPlatform::TDisplayMode GetDisplayMode() override;
  bool IsWindowedOK() override { return false; }
  void SetWindowTitle(const QL51::str&) override {}
  void BringDisplayToFront() override {}
  void SetCursor(boost::shared_ptr<QL51::TTexture>, const QL51::TPoint&) override {}
  void ShowMouseCursor(bool) override {}
  bool IsShowingMouseCursor() override { return false; }
  void SetMousePosition(const QL51::TPoint&) override {}
  void PushRenderView(TRenderView& view) override;
  TRenderView PopRenderView() override;
  void Redraw() override;
  TDisplayModeList* GetDisplayModes() override;
  void ClearAllInputEvents() override;

  virtual const QL51::THandheldPlatform::TDisplayMode& GetHandheldDisplayMode();
  // False for a mode without a size and when there is no GL view; the same
  // mode again is accepted without touching the view.
  virtual bool SetHandheldDisplayMode(const QL51::THandheldPlatform::TDisplayMode& mode);
  virtual void ForceSendMouseAndKeyEventsToQuintaloom(bool) {}

  static float GetDeviceScale();
  static bool GetDualResolutionEnabled();
  // 0 without "dualresolution"; else 1 below scale 2 and 2 from it.
  static int GetDeviceResolutionType();
  // The screen's sides in points, the larger as x when `landscape`.
  static QL51::TPoint GetDeviceDimensionsInUiKitPoints(bool landscape);
  static QL51::TPoint GetDeviceDimensions(bool landscape);

  static void MakeGLContextCurrent();
  // Only the outermost release clears the context.
  static void ReleaseCurrentGLContext();
  // How deeply the calling thread has made the context current.
  static int GLContextDepth();

 private:
  std::deque<TRenderView> mRenderViews;
  QL51::THandheldPlatform::TDisplayMode mMode;
  // Per thread: how deeply the context was made current.
  static QL51::TZvTLS& SetContextCount();
};
