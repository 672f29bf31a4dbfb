#include "alert_drawing.h"

#include <algorithm>
#include <string>

#include "pixel_font.h"

namespace hostkit {

namespace {

constexpr uint32_t kBorder = 0x4A4A4A, kCard = 0xF2F2EE, kTitle = 0x111111, kText = 0x2B2B2B, kRule = 0xB8B8B8;
constexpr uint32_t kButtonLabel = 0xFFFFFF;

struct Layout {
  int scale = 1;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::u32string> title, message, button;
  int titleTop = 0, messageTop = 0, ruleTop = 0;
  int buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;
};

// The last line kept of a text cut short ends in "...", so that the cut shows.
void MarkCut(std::vector<std::u32string>* lines, size_t kept, int columns) {
  if (lines->size() <= kept) return;
  lines->resize(kept);
  if (kept == 0) return;
  std::u32string& last = lines->back();
  if (int(last.size()) + 3 > columns) last.resize(size_t(std::max(0, columns - 3)));
  last += U"...";
}

// Sized in dots of the lettering, so that the card reads alike on every
// screen: two pixels a dot on the usual 960 x 720 drawable. The card and its
// button always fit the screen, whatever the texts: lines of the title and
// the message that do not fit are left out, each text keeping at least half
// the room when both are long.
Layout LayOut(const AlertView::Record& alert, Size drawable) {
  Layout l;
  const int w = int(drawable.width), h = int(drawable.height);
  const int s = l.scale = std::max(1, std::min(w / 480, h / 360));
  const int pad = 10 * s, line = PixelFont::kCellHeight * s;
  l.width = std::max(0, std::min(w - 2 * s, w * 3 / 4));
  const int columns = std::max(1, (l.width - 2 * pad) / (PixelFont::kCellWidth * s));
  l.title = PixelFont::Wrap(PixelFont::Decode(alert.title), columns);
  l.message = PixelFont::Wrap(PixelFont::Decode(alert.message), columns);
  l.buttonHeight = 22 * s;
  const int fixed = pad + 4 * s + pad + s + l.buttonHeight + s;
  const int room = std::max(0, (h - 2 * s - fixed) / line);
  const int titleLines = int(l.title.size()), messageLines = int(l.message.size());
  const int titleKept = std::min(titleLines, std::max((room + 1) / 2, room - messageLines));
  MarkCut(&l.title, size_t(titleKept), columns);
  MarkCut(&l.message, size_t(std::min(messageLines, room - titleKept)), columns);
  l.height = fixed + int(l.title.size() + l.message.size()) * line;
  l.x = (w - l.width) / 2;
  l.y = std::max(0, (h - l.height) / 2);
  l.titleTop = l.y + pad;
  l.messageTop = l.titleTop + int(l.title.size()) * line + 4 * s;
  l.ruleTop = l.messageTop + int(l.message.size()) * line + pad;
  l.buttonX = l.x + s;
  l.buttonY = l.ruleTop + s;
  l.buttonWidth = l.width - 2 * s;
  // The button's word on one line across it.
  const int buttonColumns = std::max(1, (l.buttonWidth - 2 * pad) / (PixelFont::kCellWidth * s));
  l.button = PixelFont::Wrap(PixelFont::Decode(alert.button), buttonColumns);
  MarkCut(&l.button, 1, buttonColumns);
  return l;
}

// A line of text centred between left and left + width.
void PaintLine(const std::u32string& text, int left, int width, int top, int scale, uint32_t rgb,
               std::vector<Screen::OverlayRect>* rects) {
  const int textWidth = std::max(0, int(text.size()) * PixelFont::kCellWidth - 1) * scale;
  for (const PixelFontRect& r : PixelFont::Line(text, left + (width - textWidth) / 2, top, scale)) {
    rects->push_back({r.x, r.y, r.width, r.height, rgb});
  }
}

}  // namespace

Rect AlertButtonFrame(const AlertView::Record& alert, Size drawable) {
  const Layout l = LayOut(alert, drawable);
  return MakeRect(float(l.buttonX), float(l.buttonY), float(l.buttonWidth), float(l.buttonHeight));
}

std::vector<Screen::OverlayRect> PaintAlert(const AlertView::Record& alert, Size drawable, bool buttonHeld) {
  const Layout l = LayOut(alert, drawable);
  const int s = l.scale, line = PixelFont::kCellHeight * s;
  std::vector<Screen::OverlayRect> rects;
  rects.push_back({l.x, l.y, l.width, l.height, kBorder});
  rects.push_back({l.x + s, l.y + s, l.width - 2 * s, l.height - 2 * s, kCard});
  for (size_t i = 0; i < l.title.size(); ++i) {
    PaintLine(l.title[i], l.x, l.width, l.titleTop + int(i) * line, s, kTitle, &rects);
  }
  for (size_t i = 0; i < l.message.size(); ++i) {
    PaintLine(l.message[i], l.x, l.width, l.messageTop + int(i) * line, s, kText, &rects);
  }
  rects.push_back({l.x + s, l.ruleTop, l.width - 2 * s, s, kRule});
  rects.push_back({l.buttonX, l.buttonY, l.buttonWidth, l.buttonHeight,
                   buttonHeld ? kAlertButtonHeldColour : kAlertButtonColour});
  const int labelTop = l.buttonY + (l.buttonHeight - 7 * s) / 2;
  if (!l.button.empty()) PaintLine(l.button.front(), l.buttonX, l.buttonWidth, labelTop, s, kButtonLabel, &rects);
  return rects;
}

}  // namespace hostkit
