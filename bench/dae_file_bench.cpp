// Loading a generated scene-interchange document of about 9 MB (a skinned
// grid of 100,000 triangles with normals and texture coordinates on two
// joints, and 200 matrix keys) through the asset manager, which reads and
// parses it and makes its mesh, skinned mesh, model and animation, against
// reading the same file through the same file layer, parsing it with
// TinyXML and converting every number of its arrays with strtof. Prints the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/file.h"

namespace {

const char* const kName = "bench/bench.dae";

struct Scene {
  Scene() { QL51::TFile::ScanFolderForResources(ZV_DAE_SAMPLES_DIR, "bench/"); }
  QL51::TAssetManager assets;
};

Scene* gScene = nullptr;

void BM_LoadAsset(benchmark::State& state) {
  int members = 0;
  for (auto _ : state) {
    const boost::shared_ptr<QL51::TAsset> asset = gScene->assets.LoadAsset(kName, false, false);
    const boost::shared_ptr<QL51::TContainerFile> file =
        asset ? asset->GetSharedCast<QL51::TContainerFile>() : boost::shared_ptr<QL51::TContainerFile>();
    members = file ? file->GetMeshes().Size() + file->GetModels().Size() + file->GetAnimations().Size() : 0;
  }
  if (members != 4) state.SkipWithError("the document's mesh, skin, model and animation were not made");
}
BENCHMARK(BM_LoadAsset)->Unit(benchmark::kMillisecond);

// Every number of the text, converted with strtof.
size_t ConvertNumbers(const char* text, float& sum) {
  size_t count = 0;
  for (char* end = nullptr; text && *text; text = end) {
    const float value = std::strtof(text, &end);
    if (end == text) break;
    sum += value;
    ++count;
  }
  return count;
}

size_t ConvertArrays(const TiXmlElement* element, float& sum) {
  size_t count = 0;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* name = child->Value();
    if (!std::strcmp(name, "float_array") || !std::strcmp(name, "p") || !std::strcmp(name, "vcount") ||
        !std::strcmp(name, "v")) {
      count += ConvertNumbers(child->GetText(), sum);
    } else {
      count += ConvertArrays(child, sum);
    }
  }
  return count;
}

void BM_ParseAndConvert(benchmark::State& state) {
  size_t numbers = 0;
  float sum = 0;
  for (auto _ : state) {
    QL51::TFile file;
    if (!file.Open(kName, QL51::eFileModeRead)) break;
    std::string text(file.Size(), '\0');
    if (file.Read(&text[0], text.size()) != text.size()) break;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    numbers = document.RootElement() ? ConvertArrays(document.RootElement(), sum) : 0;
  }
  benchmark::DoNotOptimize(sum);
  if (numbers < 1000000) state.SkipWithError("the document was not parsed");
}
BENCHMARK(BM_ParseAndConvert)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {{"LoadAsset / TinyXML parse and strtof over the arrays (no target)", "BM_LoadAsset", "BM_ParseAndConvert"}});
}
