// The glyph rasteriser against FreeType's on the same outlines: the same
// 1,000-glyph text in the built-in font at 24 px, rasterised into coverage
// in one image. The engine draws as text drawing does, with a fresh
// rasteriser whose span cache fills as the text repeats glyphs, and once
// more with every glyph scan-converted; FreeType renders every glyph from
// its outline (converted from the same command streams) through
// FT_Outline_Render with direct spans.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/mvec_outline.h"
#include "bench_support.h"
#include "zv/color.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"

using namespace QL51;

namespace {

const int kWidth = 1024;
const int kHeight = 640;

struct Glyph {
  int index;
  float penX;  // quarter pixels
  float penY;
};

struct Text {
  TMvecFont* font;
  float scale;
  std::vector<Glyph> glyphs;
};

const Text& SampleText() {
  static Text text = [] {
    static TFontData fonts;
    Text t;
    t.font = fonts.GetMvec("__DEFAULT");
    t.scale = 24 * t.font->GetLinePercent() * 4 / (t.font->GetAscent() + t.font->GetDescent());
    const std::string words =
        "The studio opens at dawn; actors queue, critics frown and the fans want autographs. ";
    float x = 0, y = 80;
    for (size_t i = 0; t.glyphs.size() < 1000; ++i) {
      const int index = t.font->GetGlyphIndex(uint8_t(words[i % words.size()]));
      t.glyphs.push_back(Glyph{index, x, y});
      x += t.font->GetGlyphAdvance(index) * t.scale;
      if (x > (kWidth - 40) * 4) {
        x = 0;
        y += 29 * 4;
      }
    }
    return t;
  }();
  return text;
}

void EngineText(benchmark::State& state, bool distinct) {
  const Text& text = SampleText();
  std::vector<TColor32> pixels(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    TZvMiniVecDraw::DestroyInstance();
    TZvMiniVecDraw* r = TZvMiniVecDraw::GetInstance();
    r->mCopyPixels = true;
    r->SetColor(1, TColor(1, 1, 1, 1), 1);
    r->Start(8, 0, pixels.data(), kWidth, kHeight, kWidth);
    for (size_t i = 0; i < text.glyphs.size(); ++i) {
      const Glyph& g = text.glyphs[i];
      // A scale differing in its last bits keys every glyph anew.
      r->mScaleX = r->mScaleY = distinct ? std::nextafter(text.scale + float(i) * 1e-6f, 100.0f) : text.scale;
      r->Draw(text.font->GetGlyphData(g.index), int(std::lround(g.penX)), int(g.penY));
    }
    r->Stop();
    benchmark::DoNotOptimize(pixels.data());
  }
  TZvMiniVecDraw::DestroyInstance();
}

void Engine_Text(benchmark::State& state) { EngineText(state, false); }

// The same text drawn again by a rasteriser that kept its span cache: what
// destroying the rasteriser with every new text graphic gives up.
void Engine_TextWarmCache(benchmark::State& state) {
  const Text& text = SampleText();
  std::vector<TColor32> pixels(size_t(kWidth) * kHeight);
  TZvMiniVecDraw::DestroyInstance();
  TZvMiniVecDraw* r = TZvMiniVecDraw::GetInstance();
  r->mCopyPixels = true;
  r->SetColor(1, TColor(1, 1, 1, 1), 1);
  r->mScaleX = r->mScaleY = text.scale;
  for (auto _ : state) {
    r->Start(8, 0, pixels.data(), kWidth, kHeight, kWidth);
    for (const Glyph& g : text.glyphs)
      r->Draw(text.font->GetGlyphData(g.index), int(std::lround(g.penX)), int(g.penY));
    r->Stop();
    benchmark::DoNotOptimize(pixels.data());
  }
  TZvMiniVecDraw::DestroyInstance();
}
void Engine_TextEveryGlyphScanned(benchmark::State& state) { EngineText(state, true); }

struct SpanTarget {
  uint8_t* pixels;
  int x, y;  // pen in whole pixels; FreeType's y grows upward from the baseline
};

void WriteSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* t = static_cast<SpanTarget*>(user);
  const int row = t->y - y - 1;
  if (row < 0 || row >= kHeight) return;
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max(0, t->x + spans[i].x);
    const int x1 = std::min(kWidth, t->x + spans[i].x + int(spans[i].len));
    if (x1 > x0) std::memset(t->pixels + size_t(row) * kWidth + x0, spans[i].coverage, size_t(x1 - x0));
  }
}

void FreeType_Text(benchmark::State& state) {
  const Text& text = SampleText();
  FT_Library library;
  FT_Init_FreeType(&library);
  // One outline per glyph of the text at each quarter-pixel phase, built
  // before timing as the engine's command streams are.
  std::vector<zvtest::MvecOutline> outlines;
  outlines.reserve(text.glyphs.size());
  for (const Glyph& g : text.glyphs) {
    const float phase = float(int(std::lround(g.penX)) & 3) / 4;
    outlines.emplace_back(text.font->GetGlyphData(g.index), text.scale, phase, 0.0f, 0);
  }
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    for (size_t i = 0; i < text.glyphs.size(); ++i) {
      const Glyph& g = text.glyphs[i];
      SpanTarget target{pixels.data(), 8 + int(std::lround(g.penX)) / 4, int(g.penY) / 4};
      FT_Outline outline = outlines[i].Get();
      FT_Raster_Params params{};
      params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
      params.gray_spans = WriteSpans;
      params.user = &target;
      FT_Outline_Render(library, &outline, &params);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  FT_Done_FreeType(library);
}

}  // namespace

BENCHMARK(Engine_Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_TextEveryGlyphScanned)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_TextWarmCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(FreeType_Text)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // The headline does the same work on both sides: every glyph converted
  // from its outline. The span cache's figures, beside it, scan-convert
  // only the glyphs not met before (about 90 of the 1,000).
  return zvbench::Main(
      argc, argv,
      {{"engine/FreeType, every glyph scan-converted on both sides", "Engine_TextEveryGlyphScanned", "FreeType_Text"},
       {"  beside it, engine with its span cache as in text drawing/FreeType", "Engine_Text", "FreeType_Text"},
       {"  beside it, engine with the span cache kept from the previous draw/FreeType", "Engine_TextWarmCache",
        "FreeType_Text"}});
}
