// The bone hierarchy of a skinned model: bones with parents before children,
// each with a rest (bind) transform relative to its parent and a current
// matrix in model space. Every drawn frame the skeleton blends the model's
// animations into one pose per bone, turns the poses into matrices and draws
// the model's meshes on them. A skeleton is not an asset: each model owns a
// private copy, so models never share a pose.
//
// Bone matrices are in column-vector form (a point is carried as M x p, the
// translation in elements 3, 7 and 11), the transpose of the engine's
// row-vector matrices; they are transposed before they join a world matrix.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/model.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QlProtoBuf {
class Skeleton;
class Skeleton_Bone;
}  // namespace QlProtoBuf

namespace QL51 {

class TMesh;

class TBone : public boost::enable_shared_from_this<TBone> {
 public:
  // The parent index of a bone without parent.
  static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

  // A pose as a column-form matrix: scaled, rotated, then moved.
  static TMat4 PoseMatrix(const TQuat& rotation, const TVec3& translation, const TVec3& scale = TVec3(1, 1, 1));

  // Not animated; the bone-to-skin matrix is the identity until updated.
  TBone(const str& name, const str& id, uint32_t parentIndex, const TMat4& bindMatrix);
  virtual ~TBone();

  // The bone's current matrix in model space.
  const TMat4& GetBoneToSkinMatrix() const { return mBoneToSkin; }
  // From now on the bone follows its bind matrix.
  void SetToBindMatrix();
  // Sets the animated pose, relative to the parent.
  void SetPose(const TQuat& rotation, const TVec3& translation, const TVec3& scale);
  // Recomputes the bone-to-skin matrix from the parent's (null for a root
  // bone), which must be up to date.
  void UpdateMatrix(const TBone* parent);
  void SetP3dBone(QlProtoBuf::Skeleton_Bone& message) const;

  bool IsAnimated() const;
  const str& GetName() const { return mName; }
  const str& GetId() const { return mId; }
  uint32_t GetParentIndex() const { return mParentIndex; }
  const TMat4& GetBindMatrix() const { return mBindMatrix; }
  const TQuat& GetRotation() const { return mRotation; }
  const TVec3& GetTranslation() const { return mTranslation; }
  const TVec3& GetScale() const { return mScale; }

 private:
  friend class TSkeleton;

  TMat4 mBoneToSkin;
  TQuat mRotation;
  // An x of the most negative float marks the bone as not animated.
  TVec3 mTranslation;
  TVec3 mScale;
  TMat4 mBindMatrix;
  str mName;
  str mId;
  uint32_t mParentIndex;
};

class TSkeleton : public boost::enable_shared_from_this<TSkeleton> {
 public:
  // What GetBoneIdxByName answers for a name no bone has.
  static constexpr uint32_t kNoBone = 0xFFFFFFFFu;

  // Copies the bones, indexes them by name and by id (of two bones with one
  // name or id the later is found) and puts every bone at its bind pose. A
  // parent index that does not name an earlier bone makes the bone a root,
  // with a diagnostic line.
  TSkeleton(const str& name, const std::vector<TBone>& bones);
  TSkeleton(const TSkeleton& other) = default;
  virtual ~TSkeleton();

  // The skeleton the message describes, named by it; the container name is
  // not used and nothing is registered.
  static boost::shared_ptr<TSkeleton> Create(const str& containerName, const QlProtoBuf::Skeleton& message);
  static TBone ReadP3dBone(const QlProtoBuf::Skeleton_Bone& message);
  // The name and every bone's bind pose; the animated state is not written.
  void CopyToP3dSkeleton(QlProtoBuf::Skeleton& message) const;

  // The list index of the bone with the name; kNoBone, with a diagnostic
  // line, when no bone has it.
  uint32_t GetBoneIdxByName(const str& name) const;
  // The bone with the id, or null.
  const TBone* GetBoneById(const str& id) const;
  // Recomputes every bone's matrix, parents first.
  void UpdateBoneMatrices();
  // Sets every bone's pose from the animations, each weighted by its
  // instance; a bone no animation reaches follows its bind matrix. The
  // matrices are left for UpdateBoneMatrices.
  void SetToAnimatedState(const TModel::TAnimationInstanceList& animations);
  // Draws one mesh of a model: moved by the matrix of the bone whose id is
  // `boneNodeId` (when one has it), and posed first when it is skinned.
  void Draw(const boost::shared_ptr<TMesh>& mesh, const str& boneNodeId);

  const str& GetName() const { return mName; }
  const std::vector<TBone>& GetBones() const { return mBones; }
  uint32_t GetNumBones() const { return uint32_t(mBones.size()); }

 private:
  str mName;
  std::vector<TBone> mBones;
  std::map<str, uint32_t> mIndexByName;
  std::map<str, uint32_t> mIndexById;
};

}  // namespace QL51
