// Loading the sample bundle's first tutorial (objects with their windows,
// every step and function, the texts looked up in the game's string table)
// against TinyXML reading the same file through the engine's XML loader and
// visiting every element and attribute once. Both read the file through the
// engine's file layer. The benchmark has no art catalogue: the two images'
// look-ups find nothing, and their lines are dropped unwritten.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "game/level/cls_tutorial_level.h"
#include "hostkit/settings.h"
#include "razu5/application/swt_application.h"
#include "xml_visit.h"
#include "zv/diagnostic.h"

namespace {

const char kTutorial[] = "tutorial/location1_level1.txt";

class Scene : zvbench::DataStage {
 public:
  Scene() : DataStage(ZV_SAMPLE_BUNDLE_DIR) {
    QL51::zvSetDbgSink([](const char*) {});
  }
  ~Scene() { QL51::zvSetDbgSink(QL51::DbgSink()); }

  bool Ready() {
    clsTutorialLevel tutorial(nullptr, kTutorial, false);
    if (!tutorial.isEnable() || tutorial.getSteps().size() < 10) {
      std::fprintf(stderr, "the sample tutorial does not load\n");
      return false;
    }
    return true;
  }
};

Scene* gScene = nullptr;

void BM_TutorialLoad(benchmark::State& state) {
  for (auto _ : state) {
    clsTutorialLevel tutorial(nullptr, kTutorial, false);
    benchmark::DoNotOptimize(tutorial.getSteps().data());
  }
}
BENCHMARK(BM_TutorialLoad)->Unit(benchmark::kMicrosecond);

void BM_TinyXmlParseAndVisit(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(zvbench::ParseAndVisitXml(kTutorial));
  }
}
BENCHMARK(BM_TinyXmlParseAndVisit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::Ready), "the sample's tutorial did not load",
                       {{"tutorial load / TinyXML parse and visit", "BM_TutorialLoad", "BM_TinyXmlParseAndVisit"}});
}
