// The heroine's shoe trail: the sample game's heroine (its first location,
// her figure and her strongest trail from the built bundle, upgrade level
// 3) walking to and fro on the location's walk graph for 1,000 frames on a
// 1024 x 768 offscreen OpenGL ES 1.1 context, each frame her update and her
// draw, with the trail on; against the same walk with the trail's emitters
// taken away. Both wait for GL to finish the frame; LP_NUM_THREADS=0 keeps
// Mesa's rasteriser on the calling thread. The trail's share of a frame is
// 1 - off / on, from the thread's CPU times of the two walks' frames taken
// in turn (a frame with the trail, then one without, a thousand times a
// repetition), so that both meet the same disturbances of a shared
// machine; the median of the repetitions' shares is printed.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "game/data/dt_location_records.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/gm_spindrell.h"
#include "hostkit/settings.h"
#include "raw_quads.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/math/units.h"
#include "razu5/particles/swt_parsys.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kFrameMs = 16;

class Scene : zvbench::SampleStage {
 public:
  Scene() : SampleStage(kWidth, kHeight, ZV_BUNDLE_DIR) {
    gmSpindrell* game = new gmSpindrell();
    swtApplication::mInstance->setGame(game);
    game->loadGameSettings("config.xml");
    game->loadLocationSettings(0);
    mGraph = game->getLocationData()->scenery.dorov;
    if (!mGraph.points.empty()) mFar = mGraph.points.front();
    // The walk: from the first point to the one farthest from it, and back.
    for (const dtSceneriesPoints& p : mGraph.points) {
      const dtSceneriesPoints& from = mGraph.points.front();
      const int d = (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y);
      const int best = (mFar.x - from.x) * (mFar.x - from.x) + (mFar.y - from.y) * (mFar.y - from.y);
      if (d > best) mFar = p;
    }
    clsSceneDorov::LEVEL = 3;
    mTrail.reset(Heroine());
    mNoTrail.reset(Heroine());
    if (swtParsys* trail = mNoTrail->getShoes().getParsys()) trail->deleteAll();
  }

  ~Scene() {
    mTrail.reset();
    mNoTrail.reset();
  }

  void Frame(bool trail) {
    clsSceneDorov& dorov = trail ? *mTrail : *mNoTrail;
    if (dorov.isWaiting()) {
      const dtSceneriesPoints& to = (mLeg[trail] ^= 1) ? mFar : mGraph.points.front();
      dorov.moveTo(TGameUnit(to.x), TGameUnit(to.y));
    }
    dorov.update(kFrameMs);
    zvbench::DrawFrame([&] { dorov.render(); });
  }

  bool Ready() const {
    swtParsys* trail = mTrail->getShoes().getParsys();
    return mGraph.points.size() > 1 && trail && trail->emitterCount() > 0 && mTrail->getReference();
  }

 private:
  clsSceneDorov* Heroine() {
    clsSceneDorov* dorov = new clsSceneDorov();
    for (const dtSceneriesPoints& p : mGraph.points) dorov->addPathPoint(TGameUnit(p.x), TGameUnit(p.y), p.group);
    for (const dtSceneriesPaths& link : mGraph.paths) {
      dorov->addPath(TGameUnit(link.p1.x), TGameUnit(link.p1.y), TGameUnit(link.p2.x), TGameUnit(link.p2.y));
    }
    dorov->setPosition(float(TGameUnit(mGraph.points.front().x)), float(TGameUnit(mGraph.points.front().y)));
    return dorov;
  }

  dtSceneriesCharacters mGraph;
  dtSceneriesPoints mFar;
  std::unique_ptr<clsSceneDorov> mTrail;
  std::unique_ptr<clsSceneDorov> mNoTrail;
  int mLeg[2] = {0, 0};
};

Scene* gScene = nullptr;

// One iteration is a thousand frames.
void BM_WalkWithTrail(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->Frame(true);
  }
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
void BM_WalkWithoutTrail(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->Frame(false);
  }
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
// The two walks' frames in turn; each repetition keeps the trail's share.
std::vector<double> gShares;
void BM_TrailShare(benchmark::State& state) {
  double on = 0, off = 0;
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) {
      const double start = zvbench::ThreadCpuMs();
      gScene->Frame(true);
      const double between = zvbench::ThreadCpuMs();
      gScene->Frame(false);
      const double end = zvbench::ThreadCpuMs();
      on += between - start;
      off += end - between;
    }
  }
  if (on > 0) gShares.push_back(1.0 - off / on);
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
}
BENCHMARK(BM_WalkWithTrail)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrailShare)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WalkWithoutTrail)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The share from the CPU time of the thread, which a loaded machine does
  // not stretch as it does the wall time; with LP_NUM_THREADS=0 it holds
  // Mesa's rasterising too.
  auto share = [](const zvbench::RatioReporter&) {
    if (gShares.empty()) return;
    std::printf("the trail's share of a frame's CPU, %% (median of %zu repetitions of the two walks' frames in turn): "
                "%s\n",
                gShares.size(),
                zvbench::AgainstGoal("the trail's share of a frame's CPU, %", 100.0 * zvbench::Median(gShares), 25, "%.1f")
                    .c_str());
  };
  return zvbench::Main(
      argc, argv, gScene, std::mem_fn(&Scene::Ready), "the sample's heroine, her walk graph or her trail was not made",
      {zvbench::FrameRatio("walk with trail / without, 1000 frames", "BM_WalkWithTrail", "BM_WalkWithoutTrail")},
      share);
}
