// Feeds arbitrary bytes to the comic's page reader as a page's text file,
// twice over (fonts accumulate from page to page, as they do while the
// comic is paged), and lays every text out in a text window as the comic
// does, then draws it into a small picture. Every text must name a font the
// pages defined, and its box, position and font size must stay within what
// the device caches and a screen shows; the text storage the page's texts
// ask for together, and the count of its texts and font entries, must stay
// within what a page holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/text/text_draw_context.h"
#include "fuzz_support.h"
#include "gui/comic_page.h"
#include "zv/text_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("comic/fuzz_page.xml", data, size);
  std::vector<ComicFont> fonts;
  for (int page = 0; page < 2; ++page) {
    const size_t before = fonts.size();
    const std::vector<ComicText> texts = ReadComicPage("fuzz_page", &fonts);
    if (page == 1 && fonts.size() != 2 * before) __builtin_trap();
    long long storage = 0;
    for (const ComicText& text : texts) storage += ComicTextStorage(text);
    if (storage > kComicPageTextPixels) __builtin_trap();
    if (texts.size() > size_t(kComicPageTextsMax) || fonts.size() - before > size_t(kComicPageFontsMax)) {
      __builtin_trap();
    }
    for (const ComicText& text : texts) {
      bool known = false;
      for (const ComicFont& font : fonts) known = known || font.id == text.font.id;
      if (!known) __builtin_trap();
      if (text.w <= 0 || text.w > ComicBoxLargest() || text.h <= 0 || text.h > ComicBoxLargest()) __builtin_trap();
      if (std::abs(text.x) > kComicPositionMax || std::abs(text.y) > kComicPositionMax) __builtin_trap();
      if (text.font.size > unsigned(kComicFontSizeMax)) __builtin_trap();
      QL51::TTextGraphic graphic(text.text, unsigned(text.w), unsigned(text.h), text.flags, text.font.font,
                                 text.font.size, text.font.color);
      QL51::TRect bounds;
      graphic.GetTextBounds(&bounds, 1);
      std::vector<QL51::TColor32> pixels(64 * 64);
      QL51::TTextGraphic_DrawContext::Draw(graphic, QL51::TVec2(0, 0), 64, 0.25f, 1,
                                           QL51::TTextPixelTarget{pixels.data(), 64, 64, 64});
    }
  }
  return 0;
}
