// Feeds arbitrary bytes to the model container reader as a memory file: the
// container is made and processed through TContainerFile::Get, and every
// mesh and camera it holds must be found by its name and come back the same
// from the message it writes. Every animation is sampled for each of its
// channels in and out of its time, and every skinned model is posed once on
// all of them together.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include <boost/make_shared.hpp>

#include "camera.pb.h"
#include "core/model/camera_impl.h"
#include "core/model/mesh_impl.h"
#include "core/model/skeletal_animation.h"
#include "core/model/skeleton.h"
#include "core/model/skin_mesh.h"
#include "core/model/skinned_model.h"
#include "fuzz_support.h"
#include "mesh.pb.h"
#include "skin.pb.h"
#include "zv/asset_manager.h"
#include "zv/clock.h"
#include "zv/container_file.h"
#include "zv/link_list.h"

namespace {

void CheckMesh(QL51::TContainerFile& container, const boost::shared_ptr<QL51::TMesh>& mesh) {
  if (!container.GetMesh(mesh->GetName())) __builtin_trap();
  const unsigned short* indices = mesh->GetIndices();
  for (unsigned i = 0; i < mesh->GetNumIndices(); ++i) {
    if (indices[i] >= mesh->GetNumVerts()) __builtin_trap();
  }
  boost::shared_ptr<QL51::TMesh> again;
  if (const auto skin = mesh->GetSharedCast<QL51::TSkinMesh>()) {
    QlProtoBuf::Skin message;
    skin->CopyToP3dSkin(message);
    again = QL51::TSkinMesh::Create("fuzz/again", message);
  } else {
    QlProtoBuf::Mesh message;
    mesh->CopyToP3dMesh(message);
    again = QL51::TMeshImpl::Create("fuzz/again", message);
  }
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

// Every channel answers for its bone at any time, NaN included.
void SampleAnimation(const boost::shared_ptr<QL51::TAnimation>& animation) {
  const auto skeletal = QL51::TAnimation::GetCast<QL51::TSkeletalAnimation>(animation);
  if (!skeletal) __builtin_trap();
  const float duration = skeletal->GetDuration();
  for (const QL51::TAnimationChannel& channel : skeletal->GetChannels()) {
    for (float time : {-1.0f, 0.0f, 0.5f * duration, duration, 3.5f * duration,
                       std::numeric_limits<float>::quiet_NaN()}) {
      QL51::TQuat rotation;
      QL51::TVec3 translation, scale;
      if (!skeletal->GetBoneAtTime(channel.mBoneName, time, rotation, translation, scale)) __builtin_trap();
    }
  }
}

// Blends every animation into the model's skeleton and poses each skin of
// it, as drawing does before it draws.
void PoseModel(const boost::shared_ptr<QL51::TModel>& model, const QL51::TModel::TAnimationInstanceList& animations) {
  const auto skinned = model->GetSharedCast<QL51::TSkinnedModel>();
  if (!skinned || !skinned->GetSkeleton()) return;
  QL51::TSkeleton& skeleton = *skinned->GetSkeleton();
  skeleton.SetToAnimatedState(animations);
  skeleton.UpdateBoneMatrices();
  auto& entries = const_cast<QL51::TModel::TMeshDataList&>(model->GetMeshDataList());
  for (auto it = entries.GetIter(); it.HasNext();) {
    const auto skin = it.GetNext().mMesh->GetSharedCast<QL51::TSkinMesh>();
    if (!skin) continue;
    skin->Pose(skeleton);
    if (skin->GetNumVerts() && !skin->GetVerts() && !skin->GetLitVerts()) __builtin_trap();
  }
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
    TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> playing;
    for (auto it = container->GetAnimations().GetIter(); it.HasNext();) {
      const boost::shared_ptr<QL51::TAnimation>& animation = it.GetNext();
      SampleAnimation(animation);
      const boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
      playing.Add(boost::make_shared<QL51::T3dAnimationInstance>(animation, clock));
      clock->SetTime(unsigned(playing.Size()) * 300);
    }
    for (auto it = container->GetModels().GetIter(); it.HasNext();) PoseModel(it.GetNext(), playing);
  }
  // The container and its members are gone; their dead entries go too.
  assets->ReleaseAssets();
  return 0;
}
