// Feeds arbitrary bytes to the model container reader as a memory file: the
// container is made and processed through TContainerFile::Get, and every
// mesh and camera it holds must be found by its name and come back the same
// from the message it writes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "camera.pb.h"
#include "core/model/camera_impl.h"
#include "core/model/mesh_impl.h"
#include "fuzz_support.h"
#include "mesh.pb.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"

namespace {

void CheckMesh(QL51::TContainerFile& container, const boost::shared_ptr<QL51::TMesh>& mesh) {
  if (!container.GetMesh(mesh->GetName())) __builtin_trap();
  const unsigned short* indices = mesh->GetIndices();
  for (unsigned i = 0; i < mesh->GetNumIndices(); ++i) {
    if (indices[i] >= mesh->GetNumVerts()) __builtin_trap();
  }
  QlProtoBuf::Mesh message;
  mesh->CopyToP3dMesh(message);
  const boost::shared_ptr<QL51::TMeshImpl> again = QL51::TMeshImpl::Create("fuzz/again", message);
  if (!again || again->GetNumVerts() != mesh->GetNumVerts() || again->GetNumIndices() != mesh->GetNumIndices()) {
    __builtin_trap();
  }
}

void CheckCamera(QL51::TContainerFile& container, const boost::shared_ptr<QL51::TCamera>& camera) {
  if (!container.GetCamera(camera->GetName())) __builtin_trap();
  QlProtoBuf::Camera message;
  camera->CopyToP3dCamera(message);
  // Bit for bit, so that a NaN read from the file comes back too.
  const QL51::TMat4 again = QL51::TCameraImpl::Create("fuzz/again", message)->GetViewMatrix();
  if (std::memcmp(again.Data(), camera->GetViewMatrix().Data(), sizeof(QL51::TMat4)) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static QL51::TAssetManager* assets = new QL51::TAssetManager();
  {
    zvfuzz::MemoryInput input("fuzz/model.p3d", data, size);
    const boost::shared_ptr<QL51::TContainerFile> container = QL51::TContainerFile::Get("fuzz/model.p3d", true);
    if (!container) __builtin_trap();
    for (auto it = container->GetMeshes().GetIter(); it.HasNext();) CheckMesh(*container, it.GetNext());
    for (auto it = container->GetCameras().GetIter(); it.HasNext();) CheckCamera(*container, it.GetNext());
  }
  // The container and its members are gone; their dead entries go too.
  assets->ReleaseAssets();
  return 0;
}
