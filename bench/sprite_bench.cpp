// 2,000 animated sprites in a tree three levels deep (20 groups of 10
// groups of 10 sprites), each playing a looping four-frame walk of 64 x 64
// frames from one sheet, updated and drawn every frame at 1024 x 768 on an
// offscreen OpenGL ES 1.1 context; against a raw GL ES program that draws
// the same 2,000 blended quads of the same sheet, each with its walk frame
// picked from the time, from client arrays in one batch, the sheet read
// unfiltered as the engine reads a picture drawn texel for pixel. Both build their
// vertices every frame and wait for GL to finish the frame.
// LP_NUM_THREADS=0 keeps Mesa's rasteriser on the calling thread, which
// gives steadier figures on a busy machine.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "hostkit/settings.h"
#include "raw_quads.h"
#include "zv/animated_sprite.h"
#include "zv/animated_texture.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/platform.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kSprites = 2000;
const int kSide = 64;
const int kFrames = 4;
const int kFrameMs = 125;

const char* const kWalkXml =
    "<sequence name='walk'><img name='sheet.png' w='256' h='64'/><framelist>"
    "<frame x='0' y='0' w='64' h='64' regx='32' regy='32'/><frame x='64' y='0' w='64' h='64'/>"
    "<frame x='128' y='0' w='64' h='64'/><frame x='192' y='0' w='64' h='64'/></framelist>"
    "<timeline name='walk' frametime='125'><keyframe frame='1' name='a'/><keyframe frame='2'/>"
    "<keyframe frame='3'/><keyframe frame='4'/><keyframe jumpto='a'/></timeline></sequence>";

using zvbench::Spot;

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    mSheet.resize(size_t(kFrames * kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kFrames * kSide; ++x) {
        mSheet[size_t(y) * kFrames * kSide + x] = 0xA0000000u | uint32_t(x / kSide * 60) << 16 | uint32_t(x % kSide * 4) << 8 |
                                                   uint32_t(y * 4);
      }
    }
    mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
    QL51::EzPngSaveImage("user:bench/sheet.png", 1.0f, kFrames * kSide, kSide, kFrames * kSide * 4,
                         reinterpret_cast<const unsigned char*>(mSheet.data()));
    QL51::TFile xml;
    if (!xml.Open("user:bench/walk.xml", QL51::eFileModeWrite)) std::exit(1);
    xml.Write(kWalkXml, std::strlen(kWalkXml));
    xml.Close();

    mSpots = zvbench::ScatterSquares(kSprites, kWidth, kHeight, kSide);
    BuildTree();
    // Every sprite stands on whole pixels, unscaled: the engine reads its
    // frame texel for texel, unfiltered, and so does the reference.
    mRawTexture = zvbench::UploadRawTexture(mSheet, kFrames * kSide, kSide, GL_NEAREST);
  }

  // 20 groups at (0, 0) of 10 groups of 10 sprites; each sprite placed so
  // that its quad lands where the raw program puts it.
  void BuildTree() {
    boost::shared_ptr<QL51::TAnimatedTexture> walk = QL51::TAnimatedTexture::Get("user:bench/walk.xml", true);
    if (!walk || walk->GetNumFrames() != kFrames) {
      std::fprintf(stderr, "the walk did not load\n");
      std::exit(1);
    }
    mRoot = QL51::TSprite::Create(0);
    int n = 0;
    for (int g = 0; g < 20; ++g) {
      QL51::TSprite::TSpritePtr group = QL51::TSprite::Create(0);
      mRoot->AddChild(group, true);
      for (int s = 0; s < 10; ++s) {
        QL51::TSprite::TSpritePtr sub = QL51::TSprite::Create(0);
        group->AddChild(sub, true);
        for (int k = 0; k < 10; ++k, ++n) {
          boost::shared_ptr<QL51::TAnimatedSprite> sprite = QL51::TAnimatedSprite::Create(0);
          sprite->SetTexture(walk);
          sprite->GetDrawSpec().mTransform(2, 0) = mSpots[n].x + kSide / 2;
          sprite->GetDrawSpec().mTransform(2, 1) = mSpots[n].y + kSide / 2;
          sprite->Play("walk");
          sub->AddChild(sprite, true);
        }
      }
    }
  }

  // One frame of the sprite tree.
  void EngineFrame() {
    zvbench::DrawFrame([&] { mRoot->Draw(QL51::TDrawSpec(), -1); });
  }

  // The reference: fixed-function state set by hand, every sprite as two
  // triangles of its walk frame in one client array, one draw call.
  void RawFrame() {
    const unsigned frame = (QL51::TPlatform::GetTime() / kFrameMs) % kFrames;
    zvbench::RawQuadBatch::Begin(kWidth, kHeight);
    mBatch.Clear();
    const float u0 = float(frame) / kFrames, u1 = float(frame + 1) / kFrames;
    for (const Spot& s : mSpots) mBatch.Add(s, kSide, u0, u1);
    mBatch.Draw(mRawTexture);
    zvbench::RawQuadBatch::End();
  }

  // The first sprite's frame is on the screen, or the figures mean nothing.
  bool FirstSpriteDrawn() const {
    return zvbench::PixelAt(int(mSpots[0].x) + kSide / 2, int(mSpots[0].y) + kSide / 2, kHeight) != 0;
  }

  // Each side has drawn a frame before any is timed (the sheet uploaded,
  // the batch's arrays grown), and both put the first sprite on the screen.
  bool Ready() {
    EngineFrame();
    const bool engine = FirstSpriteDrawn();
    RawFrame();
    return engine && FirstSpriteDrawn();
  }

 private:
  std::vector<uint32_t> mSheet;
  std::vector<Spot> mSpots;
  QL51::TSprite::TSpritePtr mRoot;
  GLuint mRawTexture = 0;
  zvbench::RawQuadBatch mBatch;
};

// Made, with a frame of each side drawn, before the first repetition.
Scene* gScene = nullptr;

void BM_AnimatedSpriteTree(benchmark::State& state) {
  for (auto _ : state) gScene->EngineFrame();
  if (!gScene->FirstSpriteDrawn()) state.SkipWithError("the sprites were not drawn");
}
void BM_RawQuads(benchmark::State& state) {
  for (auto _ : state) gScene->RawFrame();
  if (!gScene->FirstSpriteDrawn()) state.SkipWithError("the raw quads were not drawn");
}
BENCHMARK(BM_AnimatedSpriteTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::Ready), "the first sprite was not drawn",
                       {zvbench::FrameRatio("medians of the repetitions, animated sprite tree / raw GL ES: 2,000 "
                                            "animated sprites",
                                            "BM_AnimatedSpriteTree", "BM_RawQuads")});
}
