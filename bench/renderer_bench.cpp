// 2,000 alpha-blended 64 x 64 sprites per frame at 1024 x 768 on an
// offscreen OpenGL ES 1.1 context: through the renderer (2D block, default
// effect, draw cache) against a minimal raw GL ES program that draws the
// same quads from client arrays in one batch per texture. Both build their
// vertices every frame and wait for GL to finish the frame. Once with one
// texture, once with the sprites spread over 8 textures in a fixed
// interleaved order. The raw program draws in the engine's order, the
// sprites that follow each other on one texture in one call, so both draw
// the same picture. A second raw figure draws the 8-texture sprites sorted
// by texture, one call per texture: a different picture (the sprites are
// semi-transparent, so the order shows), kept to show what sorting is worth.
// Mesa's software rasteriser spreads its work over threads, so on a busy
// machine the frame times wander; LP_NUM_THREADS=0 keeps all of it on the
// calling thread and gives steadier figures.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "raw_quads.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/texture/gles_texture_data.h"
#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/renderer_impl.h"
#include "zv/surface_texture.h"
#include "zv/vertex_set.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kSprites = 2000;
const int kSide = 64;
const int kTextures = 8;

using zvbench::Spot;

// The offscreen context, the sprite positions and the textures, made once.
class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight, {nullptr, false, false}) {
    QL51::TGlStateCache::GetInstance();
    mSprites = zvbench::ScatterSquares(kSprites, kWidth, kHeight, kSide);
    for (int t = 0; t < kTextures; ++t) {
      boost::shared_ptr<QL51::TTexture> texture =
          QL51::TTexture::Create(kSide, kSide, true, QL51::TTexture::kNormal, "sprite");
      std::vector<QL51::TColor32> pixels(kSide * kSide);
      for (int i = 0; i < kSide * kSide; ++i) {
        pixels[i] = QL51::TColor32(uint8_t(32 * t), uint8_t(i % kSide * 4), uint8_t(i / kSide * 4), 160);
      }
      QL51::TSurfaceTexture::FromTexture(texture)->SetPixels(pixels.data());
      mTextures.push_back(texture);
    }
    RecordNames();
  }
  ~Scene() {
    mTextures.clear();
    QL51::TRenderer::ShutDown();
  }

  const std::vector<Spot>& sprites() const { return mSprites; }
  const boost::shared_ptr<QL51::TTexture>& texture(int i) const { return mTextures[i]; }
  // GL's name of a texture, for the raw program.
  GLuint Name(int i) const { return mNames[i]; }

 private:
  void RecordNames() {
    // Bind each texture through the renderer's cache, so that its filtering
    // is set as the renderer would, and keep GL's name for it.
    QL51::TGlStateCache* cache = QL51::TGlStateCache::GetInstance();
    for (int t = 0; t < kTextures; ++t) {
      QL51::TGLESTextureData* data = QL51::TRendererImpl::GetTextureData(mTextures[t]);
      data->SetFilteringMode(QL51::TBasicEffect::kFilterLinear);
      cache->mWantedTexture = data;
      cache->SynchronizeQlAndGlStates();
      mNames.push_back(GLuint(data->GetGlName()));
    }
    cache->mWantedTexture = nullptr;
    cache->SynchronizeQlAndGlStates();
  }

  std::vector<Spot> mSprites;
  std::vector<boost::shared_ptr<QL51::TTexture>> mTextures;
  std::vector<GLuint> mNames;
};

// Made before the benchmarks run, so that no repetition pays for it.
Scene* gScene = nullptr;

Scene& TheScene() { return *gScene; }

void EngineFrame(int textures) {
  Scene& scene = TheScene();
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  renderer->BeginDraw();
  renderer->Begin2d();
  QL51::T2dEffect* effect = renderer->GetDefault2dEffect()->GetCast<QL51::T2dEffect>();
  QL51::TTransformedLitVert quad[4];
  const std::vector<Spot>& sprites = scene.sprites();
  for (int i = 0; i < kSprites; ++i) {
    effect->SetTexture(scene.texture(i % textures));
    const float l = sprites[i].x, t = sprites[i].y, r = l + kSide, b = t + kSide;
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
      quad[k].mPos = QL51::TVec3(xs[k], ys[k], 0);
      quad[k].mColor = QL51::TColor32::WHITE;
      quad[k].mUV = QL51::TVec2(us[k], vs[k]);
    }
    renderer->DrawVertices(QL51::TRenderer::kTriangleFan, QL51::TVertexSet(quad, 4));
  }
  renderer->End2d();
  renderer->EndDraw(false);
  glFinish();
}

// The reference: fixed-function state set by hand, the sprites in the
// engine's order as two triangles each in a client array, drawn whenever the
// next sprite has another texture.
void RawFrame(int textures) {
  Scene& scene = TheScene();
  static zvbench::RawQuadBatch batch;
  zvbench::RawQuadBatch::Begin(kWidth, kHeight);
  const std::vector<Spot>& sprites = scene.sprites();
  batch.Clear();
  for (int i = 0; i < kSprites; ++i) {
    batch.Add(sprites[i], kSide);
    const bool last = i + 1 == kSprites;
    if (last || (i + 1) % textures != i % textures) {
      batch.Draw(scene.Name(i % textures));
      batch.Clear();
    }
  }
  zvbench::RawQuadBatch::End();
  // The renderer's cache must learn that GL was touched behind its back.
  QL51::TGlStateCache::ResetInstance();
}

// Another picture: every sprite of a texture in one client array, one draw
// call per texture, the textures one after the other.
void RawSortedFrame(int textures) {
  Scene& scene = TheScene();
  static zvbench::RawQuadBatch batch;
  zvbench::RawQuadBatch::Begin(kWidth, kHeight);
  const std::vector<Spot>& sprites = scene.sprites();
  for (int t = 0; t < textures; ++t) {
    batch.Clear();
    for (int i = t; i < kSprites; i += textures) batch.Add(sprites[i], kSide);
    batch.Draw(scene.Name(t));
  }
  zvbench::RawQuadBatch::End();
  QL51::TGlStateCache::ResetInstance();
}

void BM_RendererOneTexture(benchmark::State& state) {
  for (auto _ : state) EngineFrame(1);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
void BM_RawOneTexture(benchmark::State& state) {
  for (auto _ : state) RawFrame(1);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
void BM_RendererEightTextures(benchmark::State& state) {
  for (auto _ : state) EngineFrame(kTextures);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
void BM_RawEightTextures(benchmark::State& state) {
  for (auto _ : state) RawFrame(kTextures);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
void BM_RawEightTexturesSorted(benchmark::State& state) {
  for (auto _ : state) RawSortedFrame(kTextures);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
BENCHMARK(BM_RendererOneTexture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawOneTexture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RendererEightTextures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawEightTextures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawEightTexturesSorted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {zvbench::FrameRatio("renderer / raw GL ES, one texture", "BM_RendererOneTexture", "BM_RawOneTexture"),
       zvbench::FrameRatio("renderer / raw GL ES, 8 textures interleaved, the same order", "BM_RendererEightTextures",
                           "BM_RawEightTextures"),
       zvbench::FrameRatio("renderer / raw GL ES, 8 textures against raw sorted by texture (another picture)",
                           "BM_RendererEightTextures", "BM_RawEightTexturesSorted")});
}
