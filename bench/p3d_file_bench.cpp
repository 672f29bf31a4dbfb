// Loading a model container of about 20 MB (40 meshes of 10,000 plain
// vertices with normals and 60,000 indices each) through the asset manager,
// which reads the file, parses it and makes and registers its meshes,
// against reading the same file through the same file layer into memory,
// parsing it with the protocol-buffer runtime under the same limits and
// building the same meshes from the messages in a plain loop: each mesh's
// vertex array (position, normal and texture coordinates), its 16-bit
// indices checked against its vertices, its normals looked at for any
// missing. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <google/protobuf/io/coded_stream.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/output_files.h"
#include "bench_support.h"
#include "core/p3d/p3d_parse.h"
#include "p3d/p3d_samples.h"
#include "mesh.pb.h"
#include "p3dfile.pb.h"
#include "vertex.pb.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/file.h"
#include "zv/vertex_set.h"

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

// A mesh as the engine holds it: its vertices and its indices.
struct PlainMesh {
  std::unique_ptr<QL51::TVert[]> verts;
  int count = 0;
  std::vector<uint16_t> indices;
};

// The mesh of a message of plain vertices, or none when an index names a
// vertex it lacks.
bool BuildMesh(const QlProtoBuf::Mesh& message, PlainMesh& mesh) {
  mesh.count = message.vertices_size();
  mesh.verts.reset(new QL51::TVert[size_t(mesh.count)]);
  bool allNormals = true;
  for (int i = 0; i < mesh.count; ++i) {
    const QlProtoBuf::Vertex& v = message.vertices(i);
    QL51::TVert& out = mesh.verts[size_t(i)];
    out.mPos = QL51::TVec3(v.position().x(), v.position().y(), v.position().z());
    out.mNormal = QL51::TVec3(v.normal().x(), v.normal().y(), v.normal().z());
    out.mUV = QL51::TVec2(v.uvcoords().x(), v.uvcoords().y());
    allNormals = allNormals && out.mNormal != QL51::TVec3();
  }
  mesh.indices.assign(message.indices().begin(), message.indices().end());
  for (uint16_t index : mesh.indices) {
    if (index >= mesh.count) return false;
  }
  return allNormals;
}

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
    meshes = 0;
    if (!message.ParseFromCodedStream(&input)) break;
    std::vector<PlainMesh> built(size_t(message.meshes_size()));
    for (int m = 0; m < message.meshes_size(); ++m) meshes += BuildMesh(message.meshes(m), built[size_t(m)]);
  }
  if (meshes != kMeshes) state.SkipWithError("the file's meshes were not built");
}
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {zvbench::GoalRatio("LoadAsset / read, ParseFromCodedStream and the meshes built", "BM_LoadAsset",
                          "BM_ReadAndParse", 1.2)});
}
