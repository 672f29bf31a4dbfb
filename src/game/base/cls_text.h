#pragma once
// The floating text of the score system: a number or short message drawn
// with an outline where something happened, rising 50 pixels over 2000 ms
// once its owner starts it. It is a small tree of engine text windows hung
// under the game's host window (the level screen), which draws it; the
// owner deletes the text once it is finished.

#include <cstdint>

#include "razu5/application/swt_string.h"
#include "zv/color.h"

namespace QL51 {
class TText;
class TWindow;
}  // namespace QL51

class clsText {
 public:
  // Centred on (x, y) in device pixels; the font is the UI script's global
  // "NumberFont".
  clsText(int x, int y, swtString text, int fontSize, QL51::TColor colour, int outline, QL51::TColor outlineColour);
  virtual ~clsText();
  clsText(const clsText&) = delete;
  clsText& operator=(const clsText&) = delete;

  void update(int ms);
  // The window system draws the text.
  void render() {}
  float getX() const;
  float getY() const;

  bool started = false;
  bool finished = false;

  QL51::TText* getWindow() const { return mWindow; }
  // The window that adopted the text, null when there was no host window.
  QL51::TWindow* getHost() const { return mHost; }

 private:
  int32_t mRemaining = 2000;
  int32_t mLifetime = 2000;
  float mStartTop = 0;
  int32_t mRise = 50;
  QL51::TText* mWindow = nullptr;
  QL51::TWindow* mHost = nullptr;
};
