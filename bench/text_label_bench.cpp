// A 200-glyph label drawn every frame from its cached text image, against
// one textured quad drawn the same way, and against a label made anew each
// frame (a new graphic starts with a fresh rasteriser and no image). Runs
// on an offscreen GL context.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "iphone/render/gl_api.h"
#include "iphone/render/gl_state_cache.h"
#include "zv/cached_text_graphic.h"
#include "zv/draw_spec.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"

using namespace QL51;

namespace {

// A 320 x 480 offscreen stage; the renderer and its state cache go with
// it, so that the next benchmark's stage starts afresh.
struct Screen : zvbench::OffscreenStage {
  Screen() : OffscreenStage(320, 480, {nullptr, false, false}) {}
  ~Screen() {
    TRenderer::ShutDown();
    TGlStateCache::ResetInstance();
  }
  template <typename F>
  void Frame(F draw) {
    zvbench::DrawFrame(draw);
  }
};

const char* Label() {
  static const std::string text = [] {
    std::string t;
    while (t.size() < 200) t += "Score 12345, time 67 s. ";
    return t.substr(0, 200);
  }();
  return text.c_str();
}

void Label_FromCache(benchmark::State& state) {
  Screen screen;
  TCachedTextGraphic label(Label(), 300, 200, 0, "", 16, TColor(1, 1, 1, 1));
  screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  for (auto _ : state) screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  zvbench::ExpectLitFrame(state);
  if (label.GetCacheRenderCount() != 1) state.SkipWithError("the label was rasterised again");
}

void TexturedQuad(benchmark::State& state) {
  Screen screen;
  // The size of the label's image (300 x 200 rounds up to 512 x 256).
  const boost::shared_ptr<TTexture> texture = TTexture::Create(512, 256, true, TTexture::kNormal, "quad");
  std::vector<TColor32> pixels(512 * 256, TColor32(255, 255, 255, 128));
  TSurfaceTexture::FromTexture(texture)->SetPixels(pixels.data());
  for (auto _ : state) screen.Frame([&] { texture->DrawSprite(TDrawSpec(TVec2(10, 10), 1, 1, TDrawSpec::kUseCenter)); });
  zvbench::ExpectLitFrame(state);
}

// The label's own image drawn as a plain textured quad: the same pixels
// through the same path, without the label's key comparison.
void TexturedQuad_LabelImage(benchmark::State& state) {
  Screen screen;
  TCachedTextGraphic label(Label(), 300, 200, 0, "", 16, TColor(1, 1, 1, 1));
  screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  const boost::shared_ptr<TTexture> texture = label.GetCache();
  for (auto _ : state) screen.Frame([&] { texture->DrawSprite(TDrawSpec(TVec2(10, 10), 1, 1, TDrawSpec::kUseCenter)); });
  zvbench::ExpectLitFrame(state);
}

void Label_NewEachFrame(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    TCachedTextGraphic label(Label(), 300, 200, 0, "", 16, TColor(1, 1, 1, 1));
    screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  }
  zvbench::ExpectLitFrame(state);
}

// The same picture rasterised again every frame by a rasteriser that kept
// its span cache (the line padding alternates, which is part of the image's
// key).
void Label_RedrawnWarm(benchmark::State& state) {
  Screen screen;
  TCachedTextGraphic label(Label(), 300, 200, 0, "", 16, TColor(1, 1, 1, 1));
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    label.SetLinePadding(odd ? 0 : 1);
    screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  }
  zvbench::ExpectLitFrame(state);
}

}  // namespace

BENCHMARK(Label_FromCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(TexturedQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(TexturedQuad_LabelImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(Label_NewEachFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Label_RedrawnWarm)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"label from its cached image/one textured quad ratio", "Label_FromCache", "TexturedQuad"},
       {"label from its cached image/its image drawn as a textured quad ratio", "Label_FromCache",
        "TexturedQuad_LabelImage"},
       {"label made anew each frame/label from its cached image ratio", "Label_NewEachFrame", "Label_FromCache"},
       {"label made anew each frame/label redrawn by a warm rasteriser ratio", "Label_NewEachFrame",
        "Label_RedrawnWarm"}});
}
