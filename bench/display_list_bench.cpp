// 2,000 display-list pictures from one texture group (sixteen 64 x 64
// images of one 256 x 256 sheet), each turned about its own pivot: every
// frame each one's angle changes (its draw record is worked out again) and
// each is drawn through the group on a 1024 x 768 offscreen OpenGL ES 1.1
// context; against a raw GL ES program that turns the same quads about the
// same pivots on the CPU and draws them from client arrays in one batch.
// Both wait for GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's
// rasteriser on the calling thread, which gives steadier figures.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "anim/texture_group_writer.h"
#include "bench_support.h"
#include "raw_quads.h"
#include "texture_group_scene.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_display_object_container.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kSprites = 2000;
const int kSide = 64;
const int kImages = 16;
const float kPivotX = -20, kPivotY = 12;

using zvbench::Spot;

using zvbench::GroupPicture;

zvanim::TextureGroupModel SheetModel() {
  zvanim::TextureGroupModel model;
  model.texture = "sheet";
  model.sheetWidth = model.sheetHeight = 4 * kSide;
  for (int i = 0; i < kImages; ++i) {
    const uint32_t colour = 0xC0000000u | uint32_t(40 + i * 13) << 16 | uint32_t(200 - i * 9) << 8 | uint32_t(i * 15);
    model.images.push_back({"image" + std::to_string(i), i % 4 * kSide, i / 4 * kSide, kSide, kSide, kSide / 2,
                            kSide / 2, colour});
  }
  return model;
}

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    const zvanim::TextureGroupModel model = SheetModel();
    mSheet = zvanim::TextureGroupSheet(model);
    zvbench::CatalogueSheet(model, kWidth, kHeight);
    zvbench::WriteUserFile("user:bench/sheet.xml", zvanim::WriteTextureGroupXml(model));
    mGroup.reset(new swtTextureGroup("user:bench/sheet.xml", "sheet"));
    if (mGroup->textureCount() != kImages) {
      std::fprintf(stderr, "the texture group did not load\n");
      std::exit(1);
    }

    // Each picture's pivot lands on a scattered spot; its centre sits
    // (-pivot) from there at angle 0.
    mSpots = zvbench::ScatterSquares(kSprites, kWidth, kHeight, kSide);
    for (int i = 0; i < kSprites; ++i) {
      GroupPicture* picture = new GroupPicture(mGroup.get(), i % kImages);
      picture->setPivot(kPivotX, kPivotY);
      picture->setPosition(mSpots[size_t(i)].x + kSide / 2, mSpots[size_t(i)].y + kSide / 2);
      mPictures.emplace_back(picture);
    }
    mRawTexture = zvbench::UploadRawTexture(mSheet, 4 * kSide, 4 * kSide);
  }

  ~Scene() {
    mPictures.clear();
    mGroup.reset();
    swtApplication::free();
    glDeleteTextures(1, &mRawTexture);
  }

  static float Angle(int i, int frame) { return float((i * 37 + frame * 3) % 360); }

  void DisplayListFrame() {
    ++mFrame;
    for (size_t i = 0; i < mPictures.size(); ++i) mPictures[i]->setAngle(Angle(int(i), mFrame));
    zvbench::DrawFrame([&] {
      for (const auto& picture : mPictures) picture->render();
    });
  }

  // The same quads turned on the CPU: the picture's corners about the pivot,
  // the pivot on its spot.
  void RawFrame() {
    ++mFrame;
    zvbench::RawQuadBatch::Begin(kWidth, kHeight);
    mBatch.Clear();
    const float half = kSide / 2.0f;
    const float local[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < kSprites; ++i) {
      const float a = Angle(i, mFrame) * 3.1415927f / 180.0f, c = std::cos(a), s = std::sin(a);
      const float px = mSpots[size_t(i)].x + kSide / 2 + kPivotX, py = mSpots[size_t(i)].y + kSide / 2 + kPivotY;
      Spot corners[4];
      for (int k = 0; k < 4; ++k) {
        const float dx = local[k][0] - kPivotX, dy = local[k][1] - kPivotY;
        corners[k] = Spot{px + dx * c - dy * s, py + dx * s + dy * c};
      }
      const int image = i % kImages;
      const float u0 = float(image % 4) / 4, v0 = float(image / 4) / 4;
      mBatch.AddQuad(corners, u0, v0, u0 + 0.25f, v0 + 0.25f);
    }
    mBatch.Draw(mRawTexture);
    zvbench::RawQuadBatch::End();
  }

  // The first picture's middle must show its image on both sides, or
  // nothing was measured. The display list goes first: the raw program sets
  // GL by hand behind the renderer's state cache.
  bool Drawn() {
    DisplayListFrame();
    const uint32_t listed = FirstMiddle();
    --mFrame;  // the same angles again
    RawFrame();
    const uint32_t raw = FirstMiddle();
    return listed != 0 && listed == raw;
  }

  uint32_t FirstMiddle() const {
    const float a = Angle(0, mFrame) * 3.1415927f / 180.0f;
    const float px = mSpots[0].x + kSide / 2 + kPivotX, py = mSpots[0].y + kSide / 2 + kPivotY;
    const int x = int(px - kPivotX * std::cos(a) + kPivotY * std::sin(a));
    const int y = int(py - kPivotX * std::sin(a) - kPivotY * std::cos(a));
    return zvbench::PixelAt(x, y, kHeight);
  }

 private:
  std::vector<uint32_t> mSheet;
  std::vector<Spot> mSpots;
  std::unique_ptr<swtTextureGroup> mGroup;
  std::vector<std::unique_ptr<GroupPicture>> mPictures;
  zvbench::RawQuadBatch mBatch;
  GLuint mRawTexture = 0;
  int mFrame = 0;
};

Scene* gScene = nullptr;

void BM_DisplayListPictures(benchmark::State& state) {
  for (auto _ : state) gScene->DisplayListFrame();
  zvbench::ExpectLitFrame(state);
}
void BM_RawQuads(benchmark::State& state) {
  for (auto _ : state) gScene->RawFrame();
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_DisplayListPictures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::Drawn), "the pictures were not drawn",
                       {zvbench::FrameRatio("display list / raw GL ES", "BM_DisplayListPictures", "BM_RawQuads")});
}
