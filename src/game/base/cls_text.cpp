#include "game/base/cls_text.h"

#include <algorithm>
#include <cstdlib>

#include "game/base/floor_support.h"
#include "razu5/application/swt_application.h"
#include "razu5/game/swt_game.h"
#include "razu5/math/units.h"
#include "zv/text_window.h"

namespace {

QL51::TWindow* HostWindow() {
  swtApplication* app = swtApplication::mInstance;
  swtGame* game = app ? app->getGame() : nullptr;
  return game ? game->hostWindow : nullptr;
}

// Text centred both ways in its box.
const unsigned kCentred = 5;

// The box is TUnit(500) wide and one line high. A text wider than that
// would wrap into lines the box cannot show (the first cut across, the
// rest lost); its box is widened to hold it on one line, outline and all.
int BoxWidth(const swtString& text, const swtString& font, int fontSize, int outline) {
  const int least = TUnit(500);
  QL51::TText measure;
  if (!measure.Create(text, unsigned(least) * 8, unsigned(fontSize + 6), kCentred, font, unsigned(fontSize),
                      QL51::TColor())) {
    return least;
  }
  QL51::TRect bounds;
  measure.GetTextBounds(&bounds);
  return std::max(least, int(bounds.right - bounds.left) + 2 * std::abs(outline) + 4);
}

}  // namespace

clsText::clsText(int x, int y, swtString text, int fontSize, QL51::TColor colour, int outline,
                 QL51::TColor outlineColour) {
  const swtString font = swtApplication::mInstance ? swtApplication::mInstance->getGlobalString("NumberFont")
                                                   : swtString();
  // A size below nothing would ask for a window of billions of rows.
  fontSize = std::max(fontSize, 0);
  const int width = BoxWidth(text, font, fontSize, outline);
  const int height = fontSize + 6;
  auto make = [&](const QL51::TColor& c) {
    QL51::TText* window = new QL51::TText();
    window->Create(text, unsigned(width), unsigned(height), kCentred, font, unsigned(fontSize), c);
    return window;
  };
  mWindow = make(colour);
  const int o = outline;
  const int offsets[8][2] = {{-o, -o}, {0, -o}, {o, -o}, {-o, 0}, {o, 0}, {-o, o}, {0, o}, {o, o}};
  for (const auto& offset : offsets) {
    QL51::TText* copy = make(outlineColour);
    copy->SetWindowPos(offset[0], offset[1]);
    mWindow->AdoptChild(copy, true);
  }
  QL51::TText* top = make(colour);
  top->SetWindowPos(0, 0);
  mWindow->AdoptChild(top, true);
  QL51::TRect bounds;
  mWindow->GetTextBounds(&bounds);
  mStartTop = float(y - (bounds.bottom - bounds.top) / 2);
  mWindow->SetWindowPos(x - width / 2, int(mStartTop));
  if (QL51::TWindow* host = HostWindow()) {
    if (host->AdoptChild(mWindow, true)) mHost = host;
  }
}

clsText::~clsText() {
  if (!mHost) {
    // Owned by no window: the text's own to free.
    delete mWindow;
  } else if (HostWindow() == mHost) {
    mHost->OrphanChild(mWindow);
    delete mWindow;
  }
  // Otherwise the host window has gone and took the text with it.
}

void clsText::update(int ms) {
  if (!started || finished) return;
  mRemaining -= floorElapsed(ms);
  if (mRemaining < 0) {
    finished = true;
    return;
  }
  const int top = int(mStartTop - float(mRise * (mLifetime - mRemaining)) / float(mLifetime));
  mWindow->SetWindowPos(mWindow->GetRect().left, top);
}

float clsText::getX() const {
  const QL51::TRect& r = mWindow->GetRect();
  return float(r.left + (r.right - r.left) / 2);
}

float clsText::getY() const { return float(mWindow->GetRect().top); }
