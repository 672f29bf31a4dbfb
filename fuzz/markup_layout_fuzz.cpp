// Lays out arbitrary text as markup in the built-in font: the first two
// bytes choose the box width and the flags, the rest is the text. Then asks
// the laid-out graphic every question it answers and draws it into a small
// image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/text_draw_context.h"
#include "fuzz_support.h"
#include "zv/geometry.h"
#include "zv/text_graphic.h"

using namespace QL51;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zvfuzz::QuietDiagnostics quiet;
  const uint32_t width = data[0];
  const uint32_t flags = data[1] & 0x1F;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  TTextGraphic graphic(str(text.c_str()), width, 100, flags, "", 12, TColor(0, 0, 0, 1));
  TRect bounds;
  graphic.GetTextBounds(&bounds, 1);
  graphic.GetMaxScroll(1);
  for (int y = 0; y < 200; y += 7) {
    const TPoint p(int(width / 2), y);
    graphic.Pick(p);
    graphic.Rollover(&p);
  }
  graphic.Rollover(nullptr);
  std::vector<TColor32> pixels(64 * 64);
  graphic.SetRotation(float(data[1] >> 5) * 45, 10, 10);
  TTextGraphic_DrawContext::Draw(graphic, TVec2(0, 0), 64, 0.5f, 1, TTextPixelTarget{pixels.data(), 64, 64, 64});
  for (const auto& line : graphic.GetLines())
    for (const TTextRun& run : line->mRuns)
      if (run.mEnd > int(text.size()) + 1) __builtin_trap();
  return 0;
}
