// Sixty floor objects (eight 64 x 64 images of one catalogued sheet) in the
// level's object list on a 1024 x 768 offscreen OpenGL ES 1.1 context: every
// frame each object moves up or down a little, takes its foot line as its
// depth, and the list sorts and draws them; against the display list drawing
// the same sprites, moved the same way, in the order they were made. Both
// wait for GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's rasteriser
// on the calling thread, which gives steadier figures.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_support.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_list.h"
#include "raw_quads.h"
#include "razu5/application/swt_application.h"
#include "razu5/display/swt_display_object.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kObjects = 60;
const int kImages = 8;
const int kSide = 64;

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
    std::string entries;
    for (int i = 0; i < kImages; ++i) {
      const uint32_t colour = 0xFF000000u | uint32_t(30 + i * 28) << 16 | uint32_t(200 - i * 20) << 8 | 0x60u;
      const std::vector<uint32_t> pixels(size_t(kSide) * kSide, colour);
      const std::string png = "user:bench/prop" + std::to_string(i) + ".png";
      QL51::EzPngSaveImage(png.c_str(), 1.0f, kSide, kSide, kSide * 4,
                           reinterpret_cast<const unsigned char*>(pixels.data()));
      entries += "<image name='prop" + std::to_string(i) + "' path='" + png + "'/>";
    }
    zvbench::StartBenchApplication(kWidth, kHeight, entries);
    for (int i = 0; i < kObjects; ++i) {
      clsObject* object = new clsObject(swtString(("prop" + std::to_string(i % kImages)).c_str()));
      object->setPosition(float(40 + (i * 151) % (kWidth - 80)), float(40 + (i * 97) % (kHeight - 80)));
      mList.addObject(object);
      mMade.push_back(object);
    }
  }

  ~Scene() {
    mList.free();
    swtApplication::free();
  }

  // Each object bobs a few pixels; its depth follows its foot line.
  void Move() {
    ++mFrame;
    for (size_t i = 0; i < mMade.size(); ++i) {
      clsObject* object = mMade[i];
      const float dy = float(((int(i) + mFrame) % 7) - 3);
      object->setY(object->getY() + dy);
      object->setDepth(int(object->getY()) + kSide / 2);
    }
  }

  void ListFrame() {
    Move();
    zvbench::DrawFrame([&] { mList.render(); });
  }

  void UnsortedFrame() {
    Move();
    zvbench::DrawFrame([&] {
      for (clsObject* object : mMade) object->getReference()->render();
    });
  }

  // The middle of the first object shows its image either way.
  bool Drawn() {
    ListFrame();
    const uint32_t listed = Middle();
    UnsortedFrame();
    return listed != 0 && Middle() != 0;
  }

 private:
  uint32_t Middle() const { return zvbench::PixelAt(int(mMade[0]->getX()), int(mMade[0]->getY()), kHeight); }

  clsObjectList mList;
  std::vector<clsObject*> mMade;
  int mFrame = 0;
};

Scene* gScene = nullptr;

void BM_FloorListSortedFrame(benchmark::State& state) {
  for (auto _ : state) gScene->ListFrame();
  zvbench::ExpectLitFrame(state);
}
void BM_DisplayListUnsortedFrame(benchmark::State& state) {
  for (auto _ : state) gScene->UnsortedFrame();
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_FloorListSortedFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DisplayListUnsortedFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::Drawn), "the objects were not drawn",
                       {zvbench::FrameRatio("floor list sorted / display list unsorted", "BM_FloorListSortedFrame",
                                            "BM_DisplayListUnsortedFrame")});
}
