// The texture font against the engine's glyph rasteriser on the same work:
// "Take 1" and a 200-glyph line in the built-in font (the bundle's font) at
// a 24-pixel glyph cell, each rendered into a texture of its own: locked,
// cleared, every glyph drawn at its pen, unlocked. Both sample a letter
// once per text and draw it again from what they kept: the texture font
// samples a glyph's cell two by two and keeps its coverage while it draws
// the line; the engine's rasteriser scan-converts with a fresh span cache
// per text, as a new text image has, and once more with the cache kept warm
// from the texts before. On an offscreen GL ES context
// (SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/text/default_font.h"
#include "razu5/display/swt_texture_font.h"
#include "zv/file.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"
#include "zv/texture.h"

namespace {

const int kCell = 24;
const char* const kFontName = "fonts/bench.mvec";

int16_t Short(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

std::string Paragraph() {
  const std::string words = "The studio opens at dawn; actors queue, critics frown and fans want autographs. ";
  std::string text;
  while (text.size() < 200) text += words[text.size() % words.size()];
  return text;
}

// One text rendered both ways into textures of the same size.
struct Line {
  std::string text;
  std::unique_ptr<swtTextureFont> font;
  boost::shared_ptr<QL51::TTexture> target;
  // Per glyph: its commands and its pen in quarter pixels.
  std::vector<std::pair<const uint8_t*, int>> glyphs;
};

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(256, 64, {nullptr, false, false}) {
    QL51::TFile::AddMemoryFile(kFontName, const_cast<unsigned char*>(QL51::kDefaultFont), QL51::kDefaultFontSize);
    mFont.reset(new QL51::TMvecFont(QL51::kDefaultFont, QL51::kDefaultFontSize));

    // The font's cell, in the file's units, as the texture font measures it.
    const unsigned char* f = QL51::kDefaultFont;
    const int count = f[4] | f[5] << 8;
    int left = 0, top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
      const unsigned char* r = f + 12 + 18 * i;
      left = i ? std::min<int>(left, Short(r + 4)) : Short(r + 4);
      top = i ? std::min<int>(top, Short(r + 8)) : Short(r + 8);
      bottom = i ? std::max<int>(bottom, Short(r + 10)) : Short(r + 10);
    }
    const float pixelsPerUnit = float(kCell) / float(bottom - top);
    // The engine's rasteriser scales font units (1/128 of the file's) to
    // quarter pixels.
    mQuarterScale = pixelsPerUnit * 128 * 4;
    mBaseline = int(-float(top) * pixelsPerUnit * 4);
    mLeft = int(-float(left) * pixelsPerUnit * 4);

    for (const std::string& text : {std::string("Take 1"), Paragraph()}) {
      Line line;
      line.text = text;
      swtTextureFont probe(kFontName, 16, 16, QL51::TColor32(255, 255, 255, 255), 0, QL51::TColor32());
      probe.setFontHeight(kCell);
      const int width = probe.getTextWidth(text.c_str()) + 32;
      line.font.reset(new swtTextureFont(kFontName, width, kCell, QL51::TColor32(255, 255, 255, 255), 0,
                                         QL51::TColor32()));
      line.font->setFontHeight(kCell);
      line.target = QL51::TTexture::Create(unsigned(width), kCell, true, QL51::TTexture::kProgramFilled, "");
      int pen = 0;
      for (char c : text) {
        const int index = mFont->GetGlyphIndex(uint8_t(c));
        line.glyphs.push_back({mFont->GetGlyphData(index), pen * 4 + mLeft});
        pen += probe.getTextWidth(std::string(1, c).c_str());
      }
      mLines.push_back(std::move(line));
    }
  }

  ~Scene() {
    mLines.clear();
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFile::AddMemoryFile(kFontName, nullptr, 0);
  }

  // Both sides must have drawn the paragraph with about the same ink, or
  // the figures compare nothing.
  bool SameInk() {
    TextureFont();
    const long font = Ink(mLines.back().font->getTexture());
    Engine(true);
    const long engine = Ink(mLines.back().target);
    std::printf("ink of the 200 glyphs: texture font %ld, engine rasteriser %ld\n", font, engine);
    return font > 0 && engine > 0 && font * 10 > engine * 7 && font * 7 < engine * 10;
  }

  static long Ink(const boost::shared_ptr<QL51::TTexture>& texture) {
    QL51::TColor32* pixels = nullptr;
    unsigned pitch = 0;
    long sum = 0;
    if (!texture->Lock(&pixels, &pitch, QL51::TTexture::kLockReadOnly)) return 0;
    for (unsigned y = 0; y < texture->GetHeight(); ++y) {
      for (unsigned x = 0; x < texture->GetWidth(); ++x) sum += pixels[size_t(y) * pitch + x].Alpha();
    }
    texture->Unlock();
    return sum;
  }

  void TextureFont() {
    for (Line& line : mLines) line.font->setText(line.text.c_str());
  }

  void Engine(bool freshCache) {
    for (Line& line : mLines) {
      if (freshCache) QL51::TZvMiniVecDraw::DestroyInstance();
      QL51::TZvMiniVecDraw* r = QL51::TZvMiniVecDraw::GetInstance();
      r->mClearOnLock = true;
      r->mCopyPixels = true;
      r->mScaleX = r->mScaleY = mQuarterScale;
      r->SetColor(1, QL51::TColor(1, 1, 1, 1), 1);
      r->Start(0, 0, line.target);
      for (const auto& g : line.glyphs) r->Draw(g.first, g.second, mBaseline);
      r->Stop();
    }
  }

 private:
  std::unique_ptr<QL51::TMvecFont> mFont;
  std::vector<Line> mLines;
  float mQuarterScale = 1;
  int mBaseline = 0;
  int mLeft = 0;
};

Scene* gScene = nullptr;

void BM_TextureFont(benchmark::State& state) {
  for (auto _ : state) gScene->TextureFont();
}
void BM_EngineRasteriser(benchmark::State& state) {
  for (auto _ : state) gScene->Engine(true);
}
void BM_EngineRasteriserWarmCache(benchmark::State& state) {
  for (auto _ : state) gScene->Engine(false);
}
BENCHMARK(BM_TextureFont)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineRasteriser)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineRasteriserWarmCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, std::mem_fn(&Scene::SameInk), "the two sides did not draw the same text",
      {{"texture font / engine rasteriser (fresh span cache)", "BM_TextureFont", "BM_EngineRasteriser"},
       {"texture font / engine rasteriser (warm span cache)", "BM_TextureFont", "BM_EngineRasteriserWarmCache"}});
}
