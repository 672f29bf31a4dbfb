// What the cursor tests share: a display that records what the system
// cursor is told, and a cursor image in the catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zv/display.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/platform.h"

namespace zvtest {

// Records only whether the system cursor is to be shown, call by call.
// Installed as the display instance; the test destroys it with
// TDisplay::DestroyInstance.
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

// Writes the square image "user:<name>.png" (`side` pixels, rows of
// TColor32 values) and the catalogue "user:assets.xml", whose game section
// "Test" names it `name`. The user folder must exist.
inline bool WriteCatalogueImage(const std::string& name, int side, const std::vector<uint32_t>& pixels) {
  const std::string png = "user:" + name + ".png";
  if (!QL51::EzPngSaveImage(png.c_str(), 1.0f, side, side, side * 4,
                            reinterpret_cast<const unsigned char*>(pixels.data()))) {
    return false;
  }
  QL51::TFile catalogue;
  if (!catalogue.Open("user:assets.xml", QL51::eFileModeWrite)) return false;
  const std::string text = "<xmlData><assets><game name='Test'><image name='" + name + "' path='" + png +
                           "'/></game></assets></xmlData>";
  catalogue.Write(text.data(), unsigned(text.size()));
  catalogue.Close();
  return true;
}

}  // namespace zvtest
