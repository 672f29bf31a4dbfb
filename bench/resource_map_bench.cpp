// Looking up a name in a resource map of 10,000 entries, against a plain
// std::map<std::string, std::string> find of the same names. Prints the
// ratios of the times per look-up: the whole translation (lock, find, the
// target copied out) and the map's find alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "zv/file.h"

namespace {

const int kResources = 10000;

std::vector<std::string>& Names() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int i = 0; i < kResources; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "textures/level%02d/item_%05d.png", i % 40, i * 7919 % 100003);
      out.push_back(name);
    }
    return out;
  }();
  return names;
}

void FillResourceMap() {
  static char block[16];
  QL51::TFile::ShutDownFileSystem();
  for (const std::string& name : Names()) QL51::TFile::AddMemoryFile(name.c_str(), block, sizeof block);
}

void BM_TranslateResource(benchmark::State& state) {
  FillResourceMap();
  std::vector<QL51::str> names;
  for (const std::string& name : Names()) names.emplace_back(name.c_str());
  size_t i = 0;
  for (auto _ : state) {
    QL51::str target = QL51::TFile::TranslateResource(names[i], true);
    benchmark::DoNotOptimize(target);
    i = (i + 7) % names.size();
  }
}
BENCHMARK(BM_TranslateResource);

// The resource map's own find on the same names, without the lock and the
// copies TranslateResource adds: the cost of the map and its key order alone.
void BM_ResourceMapFind(benchmark::State& state) {
  QL51::TResourceMap map;
  for (const std::string& name : Names()) map[QL51::str(name.c_str())] = QL51::str("&1234567890,16");
  std::vector<QL51::str> names;
  for (const std::string& name : Names()) names.emplace_back(name.c_str());
  size_t i = 0;
  for (auto _ : state) {
    auto found = map.find(std::string_view(names[i].get_utf8()));
    benchmark::DoNotOptimize(found);
    i = (i + 7) % names.size();
  }
}
BENCHMARK(BM_ResourceMapFind);

void BM_StdMapFind(benchmark::State& state) {
  std::map<std::string, std::string> map;
  for (const std::string& name : Names()) map[name] = "&1234567890,16";
  const std::vector<std::string>& names = Names();
  size_t i = 0;
  for (auto _ : state) {
    auto found = map.find(names[i]);
    benchmark::DoNotOptimize(found);
    i = (i + 7) % names.size();
  }
}
BENCHMARK(BM_StdMapFind);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"resource map look-up / std::map<std::string,std::string> find", "BM_TranslateResource", "BM_StdMapFind"},
       {"resource map find alone / std::map<std::string,std::string> find", "BM_ResourceMapFind", "BM_StdMapFind"}});
}
