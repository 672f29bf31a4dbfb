// Handheld-only services that the framework and the game call: device scale
// and resolution class, the keyboard, the extended browser and the handheld
// display mode with its scaling and orientation.
#pragma once

#include <cstdint>

#include "zv/platform.h"
#include "zv/str.h"

namespace QL51 {

class THandheldPlatform {
 public:
  // The platform's display mode followed by how the GL view scales the
  // picture (0 none; 1 and 2 fit the mode to the screen, 2 with one factor
  // for both axes) and turns it (0 portrait, 1 landscape, 2 not set).
  struct TDisplayMode : TPlatform::TDisplayMode {
    int32_t scalingMode;
    int32_t orientation;

    TDisplayMode() : scalingMode(0), orientation(2) {}
    TDisplayMode(const TPlatform::TDisplayMode& base, int32_t scaling, int32_t orient)
        : TPlatform::TDisplayMode(base), scalingMode(scaling), orientation(orient) {}
    bool operator==(const TDisplayMode& o) const {
      return TPlatform::TDisplayMode::operator==(o) && scalingMode == o.scalingMode &&
             orientation == o.orientation;
    }
    bool operator!=(const TDisplayMode& o) const { return !(*this == o); }
  };

  static THandheldPlatform* GetInstance();

  float GetDeviceScale();
  int GetDeviceResolutionType();
  // Applies the mode on the display, then reports it to the platform object
  // whatever the display answered.
  void SetDisplay(const TDisplayMode& mode);
  TDisplayMode GetDisplay();
  void ClearAllInputEvents();
  void OpenBrowserExtended(const str& url, bool escape, bool viaConnection);
  void SetKeyboardText(const str& text);
  void HideKeyboard();
  void ExposeKeyboard();
  // The layout of the on-screen keyboard, numbered as the system numbers
  // them: 0 default, 1 ASCII, 3 web address, 4 number pad, 7 e-mail
  // address; other numbers give the default layout.
  void SetKeyboardType(int type);
  str GetPreferredLocalization();
  void PrintLRUTextureCache();
};

}  // namespace QL51
