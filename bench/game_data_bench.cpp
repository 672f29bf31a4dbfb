// Loading the sample game's data (the configuration, then the first location
// in full mode) into a new game object, against TinyXML reading the same two
// files through the engine's XML loader and visiting every element and
// attribute once. Both read the bundle's files through the engine's file
// layer; the readers also look their text keys up in the game's string
// table and the scenery's font in the UI's Lua state, as in the game.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "hostkit/settings.h"
#include "razu5/application/swt_application.h"
#include "xml_visit.h"
#include "zv/diagnostic.h"
#include "zv/tinyxml_loader.h"
#include "zv/window_manager.h"

namespace {

const char kConfig[] = "config.xml";
const char kLocation[] = "locations/location1.xml";

// The platform on the source tree's sample bundle, with the application's
// string table and UI Lua state, as the game has them when it loads its data.
class Scene : zvbench::DataStage {
 public:
  Scene() : DataStage(ZV_SAMPLE_BUNDLE_DIR) {}

  // Whether both files load as the game loads them, without a line.
  bool Ready() {
    std::string lines;
    QL51::zvSetDbgSink([&](const char* line) { lines += std::string(line) + "\n"; });
    gmSpindrell game;
    game.loadGameSettings(kConfig);
    game.loadLevelSettings(kLocation, false);
    QL51::zvSetDbgSink(QL51::DbgSink());
    if (!lines.empty() || game.locationData.levels.empty()) {
      std::fprintf(stderr, "the sample data does not load cleanly:\n%s", lines.c_str());
      return false;
    }
    return true;
  }
};

Scene* gScene = nullptr;

void BM_GameDataLoad(benchmark::State& state) {
  for (auto _ : state) {
    gmSpindrell game;
    game.loadGameSettings(kConfig);
    game.loadLevelSettings(kLocation, false);
    benchmark::DoNotOptimize(game.locationData.levels.data());
  }
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMicrosecond);

void BM_GameDataConfigOnly(benchmark::State& state) {
  for (auto _ : state) {
    gmSpindrell game;
    game.loadGameSettings(kConfig);
    benchmark::DoNotOptimize(game.dataActors.data());
  }
}
BENCHMARK(BM_GameDataConfigOnly)->Unit(benchmark::kMicrosecond);

using zvbench::ParseAndVisitXml;

void BM_TinyXmlParseAndVisit(benchmark::State& state) {
  for (auto _ : state) {
    size_t sum = ParseAndVisitXml(kConfig) + ParseAndVisitXml(kLocation);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TinyXmlParseAndVisit)->Unit(benchmark::kMicrosecond);

void BM_TinyXmlParseAndVisitConfigOnly(benchmark::State& state) {
  for (auto _ : state) {
    size_t sum = ParseAndVisitXml(kConfig);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TinyXmlParseAndVisitConfigOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, std::mem_fn(&Scene::Ready), "the sample's game data did not load",
      {{"game data load / TinyXML parse and visit", "BM_GameDataLoad", "BM_TinyXmlParseAndVisit"},
       {"configuration alone / its parse and visit", "BM_GameDataConfigOnly", "BM_TinyXmlParseAndVisitConfigOnly"}});
}
