// A 200-glyph label drawn every frame from its cached text image, against
// one textured quad drawn the same way, and against a label made anew each
// frame (a new graphic starts with a fresh rasteriser and no image). Runs
// on an offscreen GL context.
#include <memory>
#include <string>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "iphone/render/gl_state_cache.h"
#include "zv/cached_text_graphic.h"
#include "zv/draw_spec.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"

using namespace QL51;

namespace {

struct Screen {
  std::unique_ptr<hostkit::GLContext> context;
  TRenderer* renderer = nullptr;
  Screen() {
    context = hostkit::GLContext::Create(1);
    hostkit::GLContext::SetCurrent(context.get());
    hostkit::View view(hostkit::MakeRect(0, 0, 320, 480));
    int w = 0, h = 0;
    context->RenderbufferStorageFromDrawable(view, &w, &h);
    TGlStateCache::ResetInstance();
    renderer = TRenderer::GetInstance();
    renderer->SetOption("width", "320");
    renderer->SetOption("height", "480");
  }
  ~Screen() {
    TRenderer::ShutDown();
    TGlStateCache::ResetInstance();
    hostkit::GLContext::SetCurrent(nullptr);
    context.reset();
  }
  template <typename F>
  void Frame(F draw) {
    renderer->BeginDraw();
    renderer->Begin2d();
    draw();
    renderer->End2d();
    renderer->EndDraw(false);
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
}

void TexturedQuad(benchmark::State& state) {
  Screen screen;
  const boost::shared_ptr<TTexture> texture = TSurfaceTexture::Create(512, 256, true, TTexture::kNormal, "quad");
  for (auto _ : state) screen.Frame([&] { texture->DrawSprite(TDrawSpec(TVec2(10, 10), 1, 1, TDrawSpec::kUseCenter)); });
}

void Label_NewEachFrame(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    TCachedTextGraphic label(Label(), 300, 200, 0, "", 16, TColor(1, 1, 1, 1));
    screen.Frame([&] { label.Draw(TVec2(10, 10), 480, 1, 1, boost::shared_ptr<TTexture>()); });
  }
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
}

}  // namespace

BENCHMARK(Label_FromCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(TexturedQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(Label_NewEachFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Label_RedrawnWarm)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  hostkit::Settings::Current() = hostkit::Settings();
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarks(argc, argv, reporter)) return 1;
  zvbench::PrintRatio(reporter, "label from its cached image/one textured quad ratio", "Label_FromCache",
                      "TexturedQuad");
  zvbench::PrintRatio(reporter, "label made anew each frame/label from its cached image ratio", "Label_NewEachFrame",
                      "Label_FromCache");
  zvbench::PrintRatio(reporter, "label made anew each frame/label redrawn by a warm rasteriser ratio",
                      "Label_NewEachFrame", "Label_RedrawnWarm");
  hostkit::Screen::Main().Close();
  return 0;
}
