// Loading a model container of about 20 MB (40 meshes of 10,000 plain
// vertices with normals and 60,000 indices each) through the asset manager,
// which reads the file, parses it and makes and registers its meshes,
// against reading the same file through the same file layer into memory and
// parsing it with the protocol-buffer runtime under the same limits.
// Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <google/protobuf/io/coded_stream.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/output_files.h"
#include "bench_support.h"
#include "core/p3d/p3d_parse.h"
#include "p3d/p3d_samples.h"
#include "p3dfile.pb.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/file.h"

namespace {

const int kMeshes = 40;
const char* const kName = "bench/large.p3d";

// The file, written to a scratch folder that the file layer maps to
// "bench/".
struct Scene {
  Scene() {
    dir = zvbench::RequireScratchDir();
    const std::string bytes = zvtools::LargeP3dFile(kMeshes, 10000, 60000);
    if (!zvanim::WriteBytes(dir + "/large.p3d", bytes)) std::abort();
    std::printf("file: %.1f MB\n", double(bytes.size()) / 1e6);
    QL51::TFile::ScanFolderForResources(dir.c_str(), "bench/");
  }
  ~Scene() {
    std::remove((dir + "/large.p3d").c_str());
    std::remove(dir.c_str());
  }

  std::string dir;
  QL51::TAssetManager assets;
};

Scene* gScene = nullptr;

void BM_LoadAsset(benchmark::State& state) {
  int meshes = 0;
  for (auto _ : state) {
    const boost::shared_ptr<QL51::TAsset> asset = gScene->assets.LoadAsset(kName, false, false);
    const boost::shared_ptr<QL51::TContainerFile> file = asset ? asset->GetSharedCast<QL51::TContainerFile>() : nullptr;
    meshes = file ? file->GetMeshes().Size() : 0;
  }
  if (meshes != kMeshes) state.SkipWithError("the file's meshes were not made");
}
BENCHMARK(BM_LoadAsset)->Unit(benchmark::kMillisecond);

void BM_ReadAndParse(benchmark::State& state) {
  int meshes = 0;
  for (auto _ : state) {
    QL51::TFile file;
    if (!file.Open(kName, QL51::eFileModeRead)) break;
    std::vector<char> bytes(file.Size());
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) break;
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    input.SetTotalBytesLimit(int(QL51::kP3dMaxBytes));
    input.SetRecursionLimit(QL51::kP3dMaxNesting);
    QlProtoBuf::P3dFile message;
    meshes = message.ParseFromCodedStream(&input) ? message.meshes_size() : 0;
  }
  if (meshes != kMeshes) state.SkipWithError("the file was not parsed");
}
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {{"LoadAsset / read and ParseFromCodedStream (target <= 1.2)", "BM_LoadAsset", "BM_ReadAndParse"}});
}
