// The display singleton's interface: the engine's one view of the device
// screen (display mode, render views, redraw). It was designed for desktops
// too, so some operations (window title, mouse cursor, graphics-card checks)
// do nothing on a handheld.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/platform.h"
#include "zv/str.h"
#include "zv/vector_list.h"

namespace QL51 {
class TTexture;
}

// A surface the display draws into: the platform view.
struct TRenderView {
  void* mView;
};

class TDisplay {
 public:
  typedef TZvVectorList<QL51::TPlatform::TDisplayMode> TDisplayModeList;

  // Makes the device's display and keeps it as the instance.
  static TDisplay* CreateInstance();
  static TDisplay* GetInstance() { return msInstance; }
  static void DestroyInstance();

  virtual ~TDisplay();
  virtual bool SetDisplayMode(const QL51::TPlatform::TDisplayMode& mode) = 0;
  virtual QL51::TPlatform::TDisplayMode GetDisplayMode() = 0;
  virtual bool IsWindowedOK() = 0;
  virtual void SetWindowTitle(const QL51::str& title) = 0;
  virtual void BringDisplayToFront() = 0;
  virtual void SetCursor(boost::shared_ptr<QL51::TTexture> texture, const QL51::TPoint& hotSpot) = 0;
  virtual void ShowMouseCursor(bool show) = 0;
  virtual bool IsShowingMouseCursor() = 0;
  virtual void SetMousePosition(const QL51::TPoint& position) = 0;
  virtual void PushRenderView(TRenderView& view) = 0;
  virtual TRenderView PopRenderView() = 0;
  virtual void Redraw() = 0;
  // A new list owned by the caller.
  virtual TDisplayModeList* GetDisplayModes() = 0;
  virtual void ClearAllInputEvents() {}
  virtual bool IsRadeonX1600() { return false; }
  virtual bool IsIntelGma950() { return false; }
  virtual bool IsNVidia7300() { return false; }

 protected:
  static TDisplay* msInstance;
};
