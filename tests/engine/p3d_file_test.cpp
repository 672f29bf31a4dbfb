// Container files and the model container reader, on the samples the
// writer makes at build time: names, look-ups, loading through the asset
// manager, the reader's failures and every truncation of every sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model/dae_file.h"
#include "core/model/mesh_impl.h"
#include "core/model/p3d_file.h"
#include "core/p3d/p3d_conversions.h"
#include "camera.pb.h"
#include "p3d_sample_bytes.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/file.h"

namespace {

using QL51::str;
using QL51::TAsset;
using QL51::TAssetManager;
using QL51::TContainerFile;

const char* const kSamples[] = {"chair.p3d",      "room.p3d",           "grid.p3d",       "everything.p3d",
                                "empty.p3d",      "truncated.p3d",      "nameless_camera.p3d", "vec3_without_z.p3d",
                                "meshtype_0.p3d", "meshtype_7.p3d",     "vertextype_3.p3d", "broken_index.p3d",
                                "arm.p3d"};

// The engine over a bundle whose "models/" folder holds every sample.
class P3dFileTest : public ::testing::Test {
 protected:
  P3dFileTest()
      : services(zvtest::EngineServices::kPlatformOnly, [](const std::string&, const std::string& bundle) {
          const std::string folder = bundle + "/assets/models";
          std::filesystem::create_directories(folder);
          for (const char* name : kSamples) {
            std::filesystem::copy_file(std::string(ZV_P3D_SAMPLES_DIR) + "/" + name, folder + "/" + name);
          }
          std::ofstream(folder + "/scene.dae") << "<COLLADA/>";
          // One byte more than the format allows, without taking the space.
          std::ofstream(folder + "/big.p3d") << "";
          std::filesystem::resize_file(folder + "/big.p3d", (64u << 20) + 1);
        }) {}

  TAssetManager* Manager() { return TAssetManager::GetInstance(); }

  std::vector<std::string> Names(TContainerFile::TMeshList& list) { return NamesOf(list); }
  std::vector<std::string> Names(TContainerFile::TCameraList& list) { return NamesOf(list); }

  template <class List>
  static std::vector<std::string> NamesOf(List& list) {
    std::vector<std::string> names;
    for (auto it = list.GetIter(); it.HasNext();) names.push_back(it.GetNext()->GetName().get_utf8());
    return names;
  }

  zvtest::EngineServices services;
};

TEST_F(P3dFileTest, AChairLoadsThroughTheAssetManager) {
  zvtest::DebugCapture capture;
  boost::shared_ptr<TAsset> loaded = Manager()->LoadAsset("models/chair.p3d", false, false);
  ASSERT_TRUE(loaded);
  boost::shared_ptr<TContainerFile> chair = loaded->GetSharedCast<TContainerFile>();
  ASSERT_TRUE(chair);
  EXPECT_EQ(chair->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(chair->GetTypeName(), "TP3dFile");

  // The mesh: by its own name in the container, by its qualified name in
  // the manager, and not by the qualified name in the container.
  boost::shared_ptr<QL51::TMesh> seat = chair->GetMesh("seat");
  ASSERT_TRUE(seat);
  EXPECT_EQ(Manager()->GetAsset("models/chair<seat>"), seat);
  EXPECT_EQ(chair->GetAsset("seat"), seat);
  EXPECT_FALSE(chair->GetMesh("models/chair<seat>"));
  EXPECT_FALSE(chair->GetMesh("Seat"));
  // Its missing normals were completed: the square faces the origin.
  for (unsigned i = 0; i < seat->GetNumVerts(); ++i) EXPECT_EQ(seat->GetVerts()[i].mNormal, QL51::TVec3(0, 0, -1));

  // The camera only through the container.
  boost::shared_ptr<QL51::TCamera> camera = chair->GetCamera("main");
  ASSERT_TRUE(camera);
  EXPECT_FALSE(Manager()->GetAsset("models/chair<main>"));
  EXPECT_FALSE(Manager()->GetAsset("main"));
  EXPECT_EQ(camera->GetViewMatrix(), QL51::TMat4(1, 0, 0, 0, 0, 0.8f, -0.6f, 0, 0, 0.6f, 0.8f, 0, 0, -1, 3, 1));
  QlProtoBuf::Camera copied;
  camera->CopyToP3dCamera(copied);
  QL51::TMat4 back;
  QL51::ReadMatFromProto(copied.viewmatrix(), back);
  EXPECT_EQ(copied.cameraname(), "main");
  EXPECT_EQ(back, camera->GetViewMatrix());

  // A member part names the member, and goes on naming it.
  EXPECT_EQ(Manager()->LoadAsset("models/chair.p3d<seat>", false, false), seat);
  EXPECT_EQ(Manager()->LoadAsset("models/chair.p3d<seat>", false, false), seat);
  EXPECT_EQ(Manager()->LoadAsset("models/chair<seat>", false, false), seat);
  EXPECT_FALSE(Manager()->LoadAsset("models/chair.p3d<nothing>", false, false));
  // The bare name finds the file by its extension, and the container made.
  EXPECT_EQ(Manager()->LoadAsset("models/chair", false, false), chair);

  // A second Get reads nothing: with the file gone from the disk it still
  // answers the same container, its members made once.
  std::filesystem::remove_all(std::string(hostkit::Settings::Current().bundlePath) + "/assets/models/chair.p3d");
  EXPECT_EQ(TContainerFile::Get("models/chair.p3d", true), chair);
  EXPECT_TRUE(chair->Process());
  chair->InternalLoadNow();
  EXPECT_EQ(chair->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(chair->GetMeshes().Size(), 1);
  EXPECT_EQ(chair->GetCameras().Size(), 1);
  EXPECT_EQ(capture.Text(), "");

  // Dropping the container frees its members, and their entries lead
  // nowhere.
  boost::weak_ptr<QL51::TMesh> weakSeat = seat;
  boost::weak_ptr<QL51::TCamera> weakCamera = camera;
  seat.reset();
  camera.reset();
  loaded.reset();
  chair.reset();
  EXPECT_TRUE(weakSeat.expired());
  EXPECT_TRUE(weakCamera.expired());
  EXPECT_FALSE(Manager()->GetAsset("models/chair<seat>"));
  EXPECT_FALSE(Manager()->GetAsset("models/chair.p3d"));
}

TEST_F(P3dFileTest, ContainerNamesAndTheirParts) {
  const struct {
    const char* input;
    const char* container;
    const char* contained;
    const char* base;
  } cases[] = {
      {"models/chair<seat>", "models/chair", "seat", "models/chair"},
      {"models/chair.p3d", "models/chair.p3d", "", "models/chair"},
      {"a<b<c>>", "a<b", "c>", "a"},
      {"scene.dae?opt", "scene.dae?opt", "", "scene"},
      {"x.p3d.dae", "x.p3d.dae", "", "x"},
      {"SCENE.DAE", "SCENE.DAE", "", "SCENE.DAE"},
      {"a<b", "a", "", "a"},
      {"a.p3d?x<y>", "a.p3d?x", "y", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TContainerFile::GetContainerName(c.input), str(c.container)) << c.input;
    EXPECT_EQ(TContainerFile::GetContainedName(c.input), str(c.contained)) << c.input;
    EXPECT_EQ(QL51::TP3dFile(c.input).GetBaseName(), str(c.base)) << c.input;
    EXPECT_EQ(QL51::TDaeFile(c.input).GetBaseName(), str(c.base)) << c.input;
  }
}

// One row per situation of the reader: what the container holds after Get
// and the one line it writes, if any.
TEST_F(P3dFileTest, TheReaderFailsWholeFilesAndLeavesOutSingleElements) {
  const struct {
    const char* name;
    int state;
    std::vector<std::string> cameras;
    std::vector<std::string> meshes;
    const char* line;  // the one line written, or empty for none
    int models = 0, animations = 0;
  } cases[] = {
      {"models/empty.p3d", TAsset::kLoaded, {}, {}, ""},
      {"models/missing.p3d", TAsset::kFailed, {}, {}, "ERROR: TP3dFile: models/missing.p3d cannot be opened"},
      {"models/big.p3d", TAsset::kFailed, {}, {}, "ERROR: TP3dFile: models/big.p3d is larger than 64 MiB (67108865 bytes)"},
      {"models/truncated.p3d", TAsset::kFailed, {}, {},
       "ERROR: models/truncated.p3d: the QlProtoBuf.P3dFile message is malformed, cut short or nested more than 64 "
       "levels deep"},
      {"models/nameless_camera.p3d", TAsset::kFailed, {}, {},
       "ERROR: models/nameless_camera.p3d: the QlProtoBuf.P3dFile message lacks a required field"},
      {"models/vec3_without_z.p3d", TAsset::kFailed, {}, {},
       "ERROR: models/vec3_without_z.p3d: the QlProtoBuf.P3dFile message lacks a required field"},
      {"models/meshtype_0.p3d", TAsset::kLoaded, {}, {"odd"}, ""},
      {"models/meshtype_7.p3d", TAsset::kLoaded, {}, {"odd"}, ""},
      {"models/vertextype_3.p3d", TAsset::kLoaded, {}, {"fine"},
       "TMeshImpl : Attempt to create a mesh with unknown vertex type 3"},
      {"models/broken_index.p3d", TAsset::kLoaded, {}, {},
       "ERROR: TMeshImpl : mesh bad refused: its index 3 names a vertex beyond its 3 vertices"},
      {"models/everything.p3d", TAsset::kLoaded, {"eye", "box"}, {"box", "box", "skin"}, "", 2, 1},
      {"models/scene.dae", TAsset::kLoaded, {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::DebugCapture capture;
    const size_t before = Manager()->GetRegistrySize();
    const boost::shared_ptr<TContainerFile> container = TContainerFile::Get(c.name, false);
    ASSERT_TRUE(container);
    EXPECT_EQ(Manager()->GetAsset(c.name), container);
    EXPECT_EQ(container->GetLoadState(), c.state);
    EXPECT_EQ(Names(container->GetCameras()), c.cameras);
    EXPECT_EQ(Names(container->GetMeshes()), c.meshes);
    EXPECT_EQ(container->GetModels().Size(), c.models);
    EXPECT_EQ(container->GetAnimations().Size(), c.animations);
    EXPECT_EQ(capture.Text(), std::string(c.line) + (*c.line ? "\n" : ""));
    // A file that fails makes no member: only the container is registered.
    if (c.state == TAsset::kFailed) {
      EXPECT_EQ(Manager()->GetRegistrySize(), before + 1);
    }
  }

  // Of two members of one name the look-up gives the earlier, the manager
  // the later; a camera comes before a mesh of its name.
  const boost::shared_ptr<TContainerFile> everything = TContainerFile::Get("models/everything.p3d", false);
  const boost::shared_ptr<QL51::TMesh> first = everything->GetMesh("box");
  ASSERT_TRUE(first && first->GetLitVerts());
  const boost::shared_ptr<TAsset> later = Manager()->GetAsset("models/everything<box>");
  ASSERT_TRUE(later);
  EXPECT_NE(later, first);
  EXPECT_TRUE(later->GetSharedCast<QL51::TMesh>()->GetVerts());
  EXPECT_EQ(everything->GetAsset("box"), everything->GetCamera("box"));
  // A skin's unposed mesh is registered, but is no member of its own.
  EXPECT_TRUE(Manager()->GetAsset("models/everything<skinbase>"));
  EXPECT_FALSE(everything->GetMesh("skinbase"));

  // The container of a failed file is not read again, and a name without
  // a file is reported by the asset manager.
  const boost::shared_ptr<TContainerFile> failed = TContainerFile::Get("models/truncated.p3d", true);
  zvtest::DebugCapture capture;
  EXPECT_EQ(TContainerFile::Get("models/truncated.p3d", true), failed);
  EXPECT_EQ(failed->GetMeshes().Size(), 0);
  EXPECT_FALSE(TContainerFile::Get("models/nothing", true));
  EXPECT_EQ(capture.Text(),
            "TAssetManager::LoadAsset: Failed to find assetName models/nothing with any standard extension "
            "(jpg/jp2/png/anm/ani/xml/ogg/mod/p3d/dae)\n");
  // A name held by another kind of asset is no container.
  const boost::shared_ptr<TAsset> taken = QL51::TCamera::Create("taken");
  Manager()->AddAsset("models/taken.p3d", taken, false);
  EXPECT_FALSE(TContainerFile::Get("models/taken.p3d", true));
  // An empty name is refused by the reader itself.
  QL51::TP3dFile nameless("");
  EXPECT_FALSE(nameless.Process());
}

// Where a cut falls between two elements of the file, what is left is a
// shorter file; every other cut fails the whole file.
std::vector<size_t> ElementEnds(const std::string& bytes) {
  std::vector<size_t> ends{0};
  size_t at = 0;
  while (at < bytes.size()) {
    ++at;  // the tag: field numbers 1 to 5, length-delimited
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t byte = uint8_t(bytes[at++]);
      length |= size_t(byte & 0x7F) << shift;
      if (!(byte & 0x80)) break;
    }
    at += length;
    ends.push_back(at);
  }
  return ends;
}

// A cut of a sample that holds no whole elements fails: the container is
// failed and empty, only it is registered and one line says why. The large
// grid.p3d is cut at every byte of its first and last 2 KB and every 89th
// byte between, which reaches every kind of field in it.
TEST_F(P3dFileTest, EveryTruncationOfEverySampleFailsWholeOrIsAShorterFile) {
  for (const char* sample : kSamples) {
    const std::string bytes = zvtest::P3dSampleBytes(sample);
    const std::vector<size_t> ends = ElementEnds(bytes);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      if (bytes.size() > 4096 && cut > 2048 && cut + 2048 < bytes.size() && cut % 89) continue;
      SCOPED_TRACE(std::string(sample) + " cut to " + std::to_string(cut) + " bytes");
      QL51::TFile::AddMemoryFile("cut/piece.p3d", const_cast<char*>(bytes.data()), unsigned(cut));
      Manager()->ReleaseAssets();
      const size_t before = Manager()->GetRegistrySize();
      zvtest::DebugCapture capture;
      const boost::shared_ptr<TContainerFile> piece = TContainerFile::Get("cut/piece.p3d", true);
      ASSERT_TRUE(piece);
      if (piece->GetLoadState() == TAsset::kLoaded) {
        // Only a cut between two elements leaves a file.
        EXPECT_NE(std::find(ends.begin(), ends.end(), cut), ends.end());
        continue;
      }
      EXPECT_EQ(piece->GetCameras().Size() + piece->GetMeshes().Size(), 0);
      EXPECT_EQ(Manager()->GetRegistrySize(), before + 1);
      EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
    }
  }
  QL51::TFile::AddMemoryFile("cut/piece.p3d", nullptr, 0);
}

}  // namespace
