// A tap on the floor hit-tested as the level does it: sixty floor objects
// (eight 64 x 64 catalogued images) asked in list order whether their oval
// holds the point, the first one that does ends the search; against a plain
// loop over the same objects' ovals in the same order with the same
// arithmetic (the horizontal distance scaled by the ratio of the half sides,
// which each oval keeps as the objects keep it, worked out once; the squared
// distance rounded down after adding 2.5). Each iteration taps 64 points spread over the floor, a third of
// them on nothing (every object asked).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_list.h"
#include "razu5/application/swt_application.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kObjects = 60;
const int kImages = 8;
const int kSide = 64;
const int kTaps = 64;

// An object's oval: its centre, half height and the ratio of its half
// sides (0 without a width), as the object keeps them.
struct Oval {
  float x, y, halfHeight, ratio;
};

class Floor : zvbench::OffscreenStage {
 public:
  Floor() : OffscreenStage(kWidth, kHeight) {
    mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
    std::string entries;
    for (int i = 0; i < kImages; ++i) {
      const std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0xFF806040u);
      const std::string png = "user:bench/hit" + std::to_string(i) + ".png";
      QL51::EzPngSaveImage(png.c_str(), 1.0f, kSide, kSide, kSide * 4,
                           reinterpret_cast<const unsigned char*>(pixels.data()));
      entries += "<image name='hit" + std::to_string(i) + "' path='" + png + "'/>";
    }
    zvbench::StartBenchApplication(kWidth, kHeight, entries);
    for (int i = 0; i < kObjects; ++i) {
      clsObject* object = new clsObject(swtString(("hit" + std::to_string(i % kImages)).c_str()));
      object->setPosition(float(40 + (i * 151) % (kWidth - 80)), float(40 + (i * 97) % (kHeight - 80)));
      mList.addObject(object);
      mMade.push_back(object);
      const float halfWidth = object->getHalfWidth(), halfHeight = object->getHalfHeight();
      mOvals.push_back(Oval{object->getX(), object->getY(), halfHeight, halfWidth == 0 ? 0.0f : halfHeight / halfWidth});
    }
    for (int i = 0; i < kTaps; ++i) {
      // Two taps in three on an object's middle, the rest on open floor.
      if (i % 3 != 2) {
        const clsObject* target = mMade[size_t((i * 7) % kObjects)];
        mTaps.push_back({int(target->getX()), int(target->getY())});
      } else {
        mTaps.push_back({kWidth - 2, kHeight - 2 - i});
      }
    }
  }

  ~Floor() {
    mList.free();
    swtApplication::free();
  }

  // The index of the object hit by each tap, -1 for none, added up with
  // the tap's number so that the two sides must agree tap by tap.
  int FloorHits() {
    int hits = 0;
    for (size_t t = 0; t < mTaps.size(); ++t) {
      const auto& tap = mTaps[t];
      for (size_t i = 0; i < mMade.size(); ++i) {
        if (mMade[i]->isInsideOval(tap.first, tap.second)) {
          hits += int((t + 1) * (i + 1));
          break;
        }
      }
    }
    return hits;
  }

  int OvalHits() const {
    int hits = 0;
    for (size_t t = 0; t < mTaps.size(); ++t) {
      const float x = float(mTaps[t].first), y = float(mTaps[t].second);
      for (size_t i = 0; i < mOvals.size(); ++i) {
        const Oval& o = mOvals[i];
        if (o.ratio == 0) continue;
        const float dx = (x - o.x) * o.ratio, dy = y - o.y;
        if (o.halfHeight * o.halfHeight >= float(int(dx * dx + dy * dy + 2.5f))) {
          hits += int((t + 1) * (i + 1));
          break;
        }
      }
    }
    return hits;
  }

  // Both find the same object under every tap, and some object under every
  // tap meant for one.
  bool Agree() {
    int meant = 0;
    for (const auto& tap : mTaps) {
      for (clsObject* object : mMade) {
        if (object->isInsideOval(tap.first, tap.second)) {
          ++meant;
          break;
        }
      }
    }
    return FloorHits() == OvalHits() && meant == kTaps - kTaps / 3;
  }

 private:
  clsObjectList mList;
  std::vector<clsObject*> mMade;
  std::vector<Oval> mOvals;
  std::vector<std::pair<int, int>> mTaps;
};

Floor* gFloor = nullptr;

void BM_FloorObjectsHitTest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gFloor->FloorHits());
}
void BM_PlainOvalsHitTest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gFloor->OvalHits());
}
BENCHMARK(BM_FloorObjectsHitTest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainOvalsHitTest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gFloor, std::mem_fn(&Floor::Agree), "the two hit tests disagree",
                       {{"floor objects' hit test / a plain loop over the same ovals", "BM_FloorObjectsHitTest",
                         "BM_PlainOvalsHitTest"}});
}
