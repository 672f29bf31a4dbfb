// The root window behind all others: it fills the screen with its colour and
// shows the window manager's cached screen image, if there is one.
#pragma once

#include "zv/color.h"
#include "zv/modal_window.h"

namespace QL51 {

class TScreen : public TModalWindow {
  ZV_CLASS_IDENTITY(TScreen)

 public:
  TScreen();
  ~TScreen() override;

  void Draw() override;

  // Fill even when another modal window is on top.
  void SetAlwaysFill(bool on) { mAlwaysFill = on; }
  void SetNoFill(bool on) { mNoFill = on; }
  void SetFillColor(const TColor& color) { mFillColor = color; }

 private:
  bool mAlwaysFill;
  bool mNoFill;
  TColor mFillColor;
};

}  // namespace QL51
