/*
 * Turns a container file into live objects by reading it whole, parsing it into one message and
 * handing each member message to the factory for its kind. The factories get the container's base
 * name as the prefix for asset names. Null results are dropped, so one refused member does not
 * fail the container. The outcome is remembered, and later calls only repeat the answer.
 */
#include "core/model/p3d_file.h"

#include <vector>

#include "core/model/camera_impl.h"
#include "core/model/mesh_impl.h"
#include "core/model/model_impl.h"
#include "core/model/skeletal_animation.h"
#include "core/model/skin_mesh.h"
#include "core/model/skinned_model.h"
#include "core/p3d/p3d_parse.h"
#include "p3dfile.pb.h"
#include "zv/diagnostic.h"
#include "zv/file.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TP3dFile, TContainerFileImpl, ZV_OWN_CLASS_ID(TP3dFile))

namespace {

// The file's bytes, or false with one diagnostic line naming the file and
// why. A file beyond the format's limit is refused before any buffer is made.
bool ReadWholeFile(const str& name, std::vector<char>& bytes) {
  TFile file;
  if (!file.Open(name, eFileModeRead)) {
    zvWriteError(str::getFormatted("TP3dFile: %s cannot be opened", name));
    return false;
  }
  const unsigned long size = file.Size();
  if (size > kP3dMaxBytes) {
    zvWriteError(str::getFormatted("TP3dFile: %s is larger than 64 MiB (%u bytes)", name, unsigned(size)));
    return false;
  }
  bytes.resize(size);
  // An empty file skips the read and succeeds with no bytes; the parser then decides what they
  // mean.
  if (size && file.Read(bytes.data(), size) != size) {
    zvWriteError(str::getFormatted("TP3dFile: %s ends before its size of %u bytes", name, unsigned(size)));
    return false;
  }
  return true;
}

template <class Member, class List>
void AddMember(List& list, const Member& member) {
  if (member) list.Add(member);
}

}  // namespace

TP3dFile::~TP3dFile() { Release(); }

bool TP3dFile::Process() {
  if (mProcessed) return mProcessedWell;
  // Set before the work starts, so a failed attempt also counts as done and is neither retried nor
  // reported again.
  mProcessed = true;
  if (mName.empty()) {
    zvWriteError("TP3dFile: a container without a name cannot be read");
    mLoadState = kFailed;
    return false;
  }
  QlProtoBuf::P3dFile file;
  {
    // The inner scope frees the raw file bytes once parsing is over, before the members are built.
    std::vector<char> bytes;
    if (!ReadWholeFile(mName, bytes) || !ParseP3dMessage(file, bytes.data(), bytes.size(), mName)) {
      mLoadState = kFailed;
      return false;
    }
  }
  const str base = GetBaseName();
  for (const QlProtoBuf::SkeletalAnimation& message : file.animations()) {
    AddMember(mAnimations, boost::shared_ptr<TAnimation>(TSkeletalAnimation::Create(base, message)));
  }
  for (const QlProtoBuf::Camera& message : file.cameras()) AddMember(mCameras, TCameraImpl::Create(base, message));
  for (const QlProtoBuf::Mesh& message : file.meshes()) {
    AddMember(mMeshes, boost::shared_ptr<TMesh>(TMeshImpl::Create(base, message)));
  }
  for (const QlProtoBuf::Skin& message : file.skins()) {
    // Skins join the same list as plain meshes, and a refused skin comes back null and is skipped.
    AddMember(mMeshes, boost::shared_ptr<TMesh>(TSkinMesh::Create(base, message)));
  }
  for (const QlProtoBuf::Model& message : file.models()) {
    // Presence of the skeleton message decides, so one that is present without bones still makes a
    // skinned model.
    AddMember(mModels, message.has_skeleton() ? TSkinnedModel::Create(base, message) : TModelImpl::Create(base, message));
  }
  mProcessedWell = true;
  mLoadState = kLoaded;
  return true;
}

}  // namespace QL51
