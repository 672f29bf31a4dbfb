// Feeds arbitrary bytes to the MVC4 font reader, through the font cache's
// file path and directly, then draws every glyph's commands with the glyph
// rasteriser (plain, stroked, italic and rotated) into a small image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "zv/color.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"

using namespace QL51;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fonts/fuzz.mvec", data, size);
  TFontData cache;
  TMvecFont* font = cache.GetMvec("fonts/fuzz.mvec");
  if (!font) __builtin_trap();

  std::vector<TColor32> pixels(64 * 64);
  TZvMiniVecDraw* r = TZvMiniVecDraw::GetInstance();
  r->SetColor(1, TColor(1, 1, 1, 1), 1);
  r->SetColor(255, TColor(1, 0, 0, 1), 1);
  r->Start(20, 40, pixels.data(), 64, 64, 64);
  for (int i = 0; i < font->GetGlyphCount(); ++i) {
    font->GetGlyphIndex(font->GetGlyphIndex(uint32_t(i)));
    const float scaleY = font->GetGlyphScaleY(i) * 0.25f;
    if (!(scaleY >= 0 && scaleY <= 1)) __builtin_trap();
    const uint8_t* commands = font->GetGlyphData(i);
    r->mScaleX = r->mScaleY = 0.25f;
    r->mItalic = i % 2;
    r->mStrokeWidth[0] = float(i % 3);
    r->mCos = i % 4 == 3 ? 0.7071068f : 1;
    r->mSin = i % 4 == 3 ? 0.7071068f : 0;
    r->Draw(commands, i % 7, i % 5);
  }
  r->Stop();
  TZvMiniVecDraw::DestroyInstance();
  return 0;
}
