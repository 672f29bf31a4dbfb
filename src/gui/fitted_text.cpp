#include "gui/fitted_text.h"

#include <algorithm>
#include <string>

#include "zv/markup_escape.h"
#include "zv/text_graphic.h"
#include "zv/text_window.h"

bool wndOnOneLine(const QL51::TText* text, int width) {
  const QL51::TTextGraphic* graphic = text ? text->GetTextGraphic() : nullptr;
  if (!graphic) return true;
  int lines = 0;
  for (const auto& line : graphic->GetLines()) lines += line->mRuns.empty() ? 0 : 1;
  QL51::TRect bounds;
  graphic->GetTextBounds(&bounds, 1.0f);
  return lines <= 1 && bounds.right - bounds.left <= width;
}

void wndShowFittedName(QL51::TText* measured, int width, int fontSize, const swtString& name,
                       const std::function<void(const swtString& nameMarkup)>& show) {
  show(QL51::zvEscapeMarkup(name));
  if (wndOnOneLine(measured, width)) return;
  const int smallest = std::max(1, int(float(fontSize) * kFittedNameSmallestShare));
  auto sized = [&](int pixels, const swtString& shown) {
    show(QL51::str::getFormatted("<font size='%i'>", pixels) + QL51::zvEscapeMarkup(shown) + QL51::str("</font>"));
  };
  for (int pixels = fontSize - 1; pixels >= smallest; --pixels) {
    sized(pixels, name);
    if (wndOnOneLine(measured, width)) return;
  }
  const std::string whole(name.get_utf8());
  for (size_t keep = whole.size(); keep > 1; --keep) {
    // Cut between characters, not inside one.
    if ((static_cast<unsigned char>(whole[keep - 1]) & 0xC0) == 0x80) continue;
    sized(smallest, swtString(whole.substr(0, keep - 1).c_str()) + swtString("..."));
    if (wndOnOneLine(measured, width)) return;
  }
}
