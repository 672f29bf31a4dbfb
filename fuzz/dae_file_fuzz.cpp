// Feeds arbitrary text to the scene-interchange reader as a memory file: the
// document is made and processed through TContainerFile::Get, and every mesh
// it holds must be found by its name and have all its indices below its
// vertex count; every skinned mesh one influence record per vertex whose
// slots name its bones; the animations at most 2^20 keys in all, however
// their channels and libraries share the document's sources.
#include <cstddef>
#include <cstdint>

#include "core/model/mesh_impl.h"
#include "core/model/skeletal_animation.h"
#include "core/model/skin_mesh.h"
#include "fuzz_support.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"

namespace {

void CheckMesh(QL51::TContainerFile& container, const boost::shared_ptr<QL51::TMesh>& mesh) {
  if (!container.GetMesh(mesh->GetName())) __builtin_trap();
  if (mesh->GetNumVerts() > 65536) __builtin_trap();
  const unsigned short* indices = mesh->GetIndices();
  for (unsigned i = 0; i < mesh->GetNumIndices(); ++i) {
    if (indices[i] >= mesh->GetNumVerts()) __builtin_trap();
  }
  if (const auto skin = boost::dynamic_pointer_cast<QL51::TSkinMesh>(mesh)) {
    if (skin->GetSkinInfo().size() != skin->GetNumVerts()) __builtin_trap();
    for (const QL51::TSkinMesh::TVertexSkinInfo& info : skin->GetSkinInfo()) {
      for (int s = 0; s < QL51::TSkinMesh::kMaxInfluences && info.mWeights[s] != 0; ++s) {
        if (info.mBoneSlots[s] != 0xFFFF && info.mBoneSlots[s] >= skin->GetBoneNames().size()) __builtin_trap();
      }
    }
  }
}

size_t HeldKeys(QL51::TContainerFile& container) {
  size_t keys = 0;
  for (auto it = container.GetAnimations().GetIter(); it.HasNext();) {
    if (const auto animation = boost::dynamic_pointer_cast<QL51::TSkeletalAnimation>(it.GetNext())) {
      keys += animation->GetKeyCount();
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static QL51::TAssetManager* assets = new QL51::TAssetManager();
  {
    zvfuzz::MemoryInput input("fuzz/model.dae", data, size);
    const boost::shared_ptr<QL51::TContainerFile> container = QL51::TContainerFile::Get("fuzz/model.dae", true);
    if (!container) __builtin_trap();
    for (auto it = container->GetMeshes().GetIter(); it.HasNext();) CheckMesh(*container, it.GetNext());
    if (HeldKeys(*container) > (size_t(1) << 20)) __builtin_trap();
  }
  // The container and its members are gone; their dead entries go too.
  assets->ReleaseAssets();
  return 0;
}
