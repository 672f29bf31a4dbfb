// A display that only records what the system cursor is told: whether it is
// to be shown, call by call. Installed as the display instance; the test
// destroys it with TDisplay::DestroyInstance.
#pragma once

#include <vector>

#include "zv/display.h"
#include "zv/platform.h"

namespace zvtest {

class CursorDisplay : public TDisplay {
 public:
  static CursorDisplay* Install() {
    CursorDisplay* display = new CursorDisplay();
    msInstance = display;
    return display;
  }
  bool SetDisplayMode(const QL51::TPlatform::TDisplayMode&) override { return false; }
  QL51::TPlatform::TDisplayMode GetDisplayMode() override { return QL51::TPlatform::INVALID_DISPLAY_MODE; }
  bool IsWindowedOK() override { return false; }
  void SetWindowTitle(const QL51::str&) override {}
  void BringDisplayToFront() override {}
  void SetCursor(boost::shared_ptr<QL51::TTexture>, const QL51::TPoint&) override {}
  void ShowMouseCursor(bool show) override { shown.push_back(show); }
  bool IsShowingMouseCursor() override { return !shown.empty() && shown.back(); }
  void SetMousePosition(const QL51::TPoint&) override {}
  void PushRenderView(TRenderView&) override {}
  TRenderView PopRenderView() override { return TRenderView{nullptr}; }
  void Redraw() override {}
  TDisplayModeList* GetDisplayModes() override { return new TDisplayModeList(); }

  std::vector<bool> shown;
};

}  // namespace zvtest
