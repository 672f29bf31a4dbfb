/*
 * Blends animations into bone poses, chains the poses into model-space matrices and draws meshes
 * with them. For a frame the calls must run in order: SetToAnimatedState stores poses relative to
 * the parent, UpdateBoneMatrices turns them into matrices, and Draw uses those matrices. The
 * constructor makes sure that a parent stands before its children, which lets a single forward
 * pass update the whole hierarchy.
 */
#include "core/model/skeleton.h"

#include <cfloat>

#include "core/model/skin_mesh.h"
#include "core/p3d/p3d_conversions.h"
#include "skeleton.pb.h"
#include "zv/animation_3d.h"
#include "zv/diagnostic.h"
#include "zv/renderer.h"

namespace QL51 {

namespace {

// One sampled animation of a frame, looked up once for all bones.
struct TWeightedAnimation {
  // Not owned: the animation must be kept alive elsewhere, as by its instance in the caller's
  // list, so an entry must not outlive the call that made it.
  T3dAnimation* animation;
  float time;
  float weight;
};

}  // namespace

TMat4 TBone::PoseMatrix(const TQuat& rotation, const TVec3& translation, const TVec3& scale) {
  TMat4 m;
  rotation.ToMatrix(m);
  const float s[3] = {scale.x, scale.y, scale.z};
  for (int c = 0; c < 3; ++c) {
    // Scaling the columns of the rotation applies the scale before the rotation. A scale of (2, 1,
    // 1) doubles the first column only, stretching along the bone's own x axis wherever that axis
    // then points.
    for (int r = 0; r < 3; ++r) m.m[r][c] *= s[c];
  }
  m.m[0][3] = translation.x;
  m.m[1][3] = translation.y;
  m.m[2][3] = translation.z;
  return m;
}

TBone::TBone(const str& name, const str& id, uint32_t parentIndex, const TMat4& bindMatrix)
    : mBindMatrix(bindMatrix), mName(name), mId(id), mParentIndex(parentIndex) {
  SetToBindMatrix();
}

TBone::~TBone() {}

void TBone::SetToBindMatrix() {
  mRotation = TQuat::INVALID;
  // IsAnimated looks only at the translation's x, so this value must not occur in a real pose. The
  // bone-to-skin matrix keeps its old value until UpdateMatrix runs.
  mTranslation = mScale = TVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void TBone::SetPose(const TQuat& rotation, const TVec3& translation, const TVec3& scale) {
  mRotation = rotation;
  mTranslation = translation;
  mScale = scale;
}

bool TBone::IsAnimated() const { return mTranslation.x != -FLT_MAX; }

void TBone::UpdateMatrix(const TBone* parent) {
  const TMat4 local = IsAnimated() ? PoseMatrix(mRotation, mTranslation, mScale) : mBindMatrix;
  // In column form the right-hand matrix acts first: a point goes through the bone's local
  // transform, then through the parent's. Swapping the factors would move children wrongly as soon
  // as a parent turns.
  mBoneToSkin = parent ? parent->mBoneToSkin * local : local;
}

void TBone::SetP3dBone(QlProtoBuf::Skeleton_Bone& message) const {
  message.set_bonename(mName.get_utf8());
  message.set_boneid(mId.get_utf8());
  // Index 0 is left unset and counts on an unset field reading as 0. A root's kNoParent is stored
  // as -1 and returns to 0xFFFFFFFF through the unsigned cast in ReadP3dBone.
  if (mParentIndex != 0) message.set_parentindex(int32_t(mParentIndex));
  WriteVecToProto(TVec3(mBindMatrix.m[0][3], mBindMatrix.m[1][3], mBindMatrix.m[2][3]),
                  *message.mutable_bindtranslation());
  TQuat rotation;
  rotation.FromMatrix(mBindMatrix);
  WriteVecToProto(rotation, *message.mutable_bindrotation()->mutable_rot());
}

TSkeleton::TSkeleton(const str& name, const std::vector<TBone>& bones) : mName(name), mBones(bones) {
  for (uint32_t i = 0; i < mBones.size(); ++i) {
    TBone& bone = mBones[i];
    // Equality counts too, as a bone cannot be its own parent: bone 3 may name 0 to 2, while 3 or
    // 5 makes it a root. UpdateBoneMatrices depends on this both to stay inside the list and to
    // read finished parent matrices.
    if (bone.mParentIndex != TBone::kNoParent && bone.mParentIndex >= i) {
      zvWriteWarning(str::getFormatted(
          "TSkeleton: skeleton %s: bone %s names the parent %u, which is not an earlier bone; it is made a root",
          mName, bone.mName, unsigned(bone.mParentIndex)));
      bone.mParentIndex = TBone::kNoParent;
    }
    mIndexByName[bone.mName] = i;
    mIndexById[bone.mId] = i;
  }
  UpdateBoneMatrices();
}

TSkeleton::~TSkeleton() {}

boost::shared_ptr<TSkeleton> TSkeleton::Create(const str&, const QlProtoBuf::Skeleton& message) {
  std::vector<TBone> bones;
  bones.reserve(size_t(message.bones_size()));
  for (const QlProtoBuf::Skeleton_Bone& bone : message.bones()) bones.push_back(ReadP3dBone(bone));
  return boost::shared_ptr<TSkeleton>(new TSkeleton(message.skeletonname().c_str(), bones));
}

TBone TSkeleton::ReadP3dBone(const QlProtoBuf::Skeleton_Bone& message) {
  TQuat rotation;
  ReadVecFromProto(message.bindrotation().rot(), rotation);
  TVec3 translation;
  ReadVecFromProto(message.bindtranslation(), translation);
  return TBone(message.bonename().c_str(), message.boneid().c_str(), uint32_t(message.parentindex()),
               TBone::PoseMatrix(rotation, translation));
}

void TSkeleton::CopyToP3dSkeleton(QlProtoBuf::Skeleton& message) const {
  message.set_skeletonname(mName.get_utf8());
  for (const TBone& bone : mBones) bone.SetP3dBone(*message.add_bones());
}

uint32_t TSkeleton::GetBoneIdxByName(const str& name) const {
  const auto found = mIndexByName.find(name);
  if (found != mIndexByName.end()) return found->second;
  zvWriteWarning(str::getFormatted("TSkeleton: skeleton %s has no bone named %s", mName, name));
  return kNoBone;
}

const TBone* TSkeleton::GetBoneById(const str& id) const {
  const auto found = mIndexById.find(id);
  // The pointer leads into the skeleton's own bone list and is good only while the skeleton lives.
  return found == mIndexById.end() ? nullptr : &mBones[found->second];
}

void TSkeleton::UpdateBoneMatrices() {
  for (TBone& bone : mBones) {
    bone.UpdateMatrix(bone.mParentIndex == TBone::kNoParent ? nullptr : &mBones[bone.mParentIndex]);
  }
}

void TSkeleton::SetToAnimatedState(const TModel::TAnimationInstanceList& animations) {
  std::vector<TWeightedAnimation> sampled;
  for (auto it = const_cast<TModel::TAnimationInstanceList&>(animations).GetIter(); it.HasNext();) {
    const boost::shared_ptr<T3dAnimationInstance>& instance = it.GetNext();
    // A zero weight adds nothing to the blend, so such an instance is skipped before its Update
    // and is not updated here.
    if (!instance || !instance->GetAnimation() || instance->GetWeight() == 0) continue;
    instance->Update();
    const boost::shared_ptr<T3dAnimation> animation = TAnimation::GetCast<T3dAnimation>(instance->GetAnimation());
    if (animation) sampled.push_back({animation.get(), instance->GetCurrentAnimTime(), instance->GetWeight()});
  }
  for (TBone& bone : mBones) {
    TQuat rotationSum = TQuat::ZERO;
    TVec3 translationSum = TVec3::ZERO, scaleSum = TVec3::ZERO;
    float total = 0;
    for (const TWeightedAnimation& one : sampled) {
      TQuat rotation;
      TVec3 translation, scale;
      if (!one.animation->GetBoneAtTime(bone.mId, one.time, rotation, translation, scale)) continue;
      // Only animations that have this bone count towards its total, so the others do not dilute
      // the pose. Weights 0.5 and 1.5 with x translations 4 and 8 sum to 14, and divided by 2 give
      // 7; a bone found only in the first gets 0.5 x 4 / 0.5 = 4.
      total += one.weight;
      rotationSum += one.weight * rotation;
      translationSum += one.weight * translation;
      scaleSum += one.weight * scale;
    }
    // Also keeps the divisions below from dividing by zero.
    if (total == 0) {
      bone.SetToBindMatrix();
      continue;
    }
    // A weighted sum of unit quaternions is generally not of unit length, so the rotation is
    // normalised instead of divided by the total.
    rotationSum.Normalize();
    translationSum /= total;
    scaleSum /= total;
    bone.SetPose(rotationSum, translationSum, scaleSum);
  }
}

void TSkeleton::Draw(const boost::shared_ptr<TMesh>& mesh, const str& boneNodeId) {
  if (!mesh) return;
  TRenderer* renderer = TRenderer::GetInstance();
  const TBone* bone = boneNodeId.empty() ? nullptr : GetBoneById(boneNodeId);
  TMat4 world;
  if (bone) {
    world = renderer->GetWorldMatrix();
    // The transpose brings the bone matrix into the engine's row-vector form, where the left
    // factor acts first: bone, then world.
    renderer->SetWorldMatrix(bone->GetBoneToSkinMatrix().Transpose() * world);
  }
  // Skinning reads the bones' current matrices, so UpdateBoneMatrices must have run since the last
  // change of pose. Other kinds of mesh give a null cast and are drawn as they are.
  if (TSkinMesh* skin = mesh->GetCast<TSkinMesh>()) skin->Pose(*this);
  mesh->Draw();
  // Restored so that the next mesh does not inherit this bone's movement.
  if (bone) renderer->SetWorldMatrix(world);
}

}  // namespace QL51
