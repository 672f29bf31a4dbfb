// The skinned mesh: an unposed static mesh whose vertices follow up to four
// bones each. When a skeleton draws it, it recomputes one skinning matrix
// per bone slot from the bones' current matrices and poses every vertex on
// the processor into a private copy of the vertex array, which it draws
// with the source mesh's indices and primitive kind.
//
// Slot matrices are in the skeleton's column-vector form.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/mesh.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QlProtoBuf {
class Skin;
}  // namespace QlProtoBuf

namespace QL51 {

class TMeshImpl;
class TSkeleton;

class TSkinMesh : public TMesh {
  ZV_CLASS_IDENTITY(TSkinMesh)

 public:
  static constexpr int kMaxInfluences = 4;

  // The influences of one vertex: the slots up to the first weight 0, at
  // most four. Weights are used as they are, never made to sum to 1.
  struct TVertexSkinInfo {
    TVertexSkinInfo() : mBoneSlots{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, mWeights{1, 0, 0, 0} {}
    uint16_t mBoneSlots[kMaxInfluences];
    float mWeights[kMaxInfluences];
  };

  // The matrices of one slot.
  struct TSkinMatrices {
    // Carries an unposed point into the slot's bone space: the inverse of
    // the bone's bind pose in model space.
    TMat4 mBoneMatrix;
    // Bone-to-skin matrix of the slot's bone x bone matrix.
    TMat4 mSkinningMatrix;
    // Transpose of the inverse of the skinning matrix, for normals.
    TMat4 mNormalMatrix;
  };

  // Copies the influences, one slot per bone matrix, and marks the mesh
  // loaded. A skin without its unskinned mesh is failed and draws nothing.
  // Influences on a slot the skin lacks are left out, and a vertex left
  // without influences (or without a record) keeps its unposed place; a
  // slot without a bone name follows no bone. Each writes one line.
  TSkinMesh(const str& name, const boost::shared_ptr<TMeshImpl>& unskinned, const std::vector<TVertexSkinInfo>& skinInfo,
            const std::vector<TMat4>& boneMatrices, const std::vector<str>& boneNames);
  ~TSkinMesh() override;

  // The skin the message describes, registered under the container's base
  // name "<" its name ">" (its unskinned mesh under its own); empty, with a
  // diagnostic line, when the unskinned mesh was refused.
  static boost::shared_ptr<TSkinMesh> Create(const str& containerName, const QlProtoBuf::Skin& message);

  // Poses every vertex on the skeleton's current bone matrices.
  void Pose(const boost::shared_ptr<TSkeleton>& skeleton);
  void Pose(const TSkeleton& skeleton);
  // Recomputes the matrices of every slot. The bone of each slot is looked
  // up by name once per skeleton name, and looked up again when a skeleton
  // of that name lacks a bone the cached indices name.
  void UpdateSkinMatrices(const TSkeleton* skeleton);
  // Makes the posed copy of the source vertices if there is none yet.
  void InitializeArrays();
  void PoseTVert(uint32_t index);
  void PoseTLitVert(uint32_t index);

  bool Process() override { return GetLoadState() == kLoaded; }
  // The posed copy, or the unskinned mesh before the first posing.
  void Draw() override;
  const unsigned short* GetIndices() const override;
  unsigned int GetNumIndices() const override;
  // The posed copy (the unposed vertices before the first posing).
  TVert* GetVerts() override;
  TLitVert* GetLitVerts() override;
  unsigned int GetNumVerts() const override;
  // Influences up to each vertex's first weight 0, the unskinned mesh, the
  // bone names and the slots' bone matrices.
  virtual void CopyToP3dSkin(QlProtoBuf::Skin& message) const;

  const boost::shared_ptr<TMeshImpl>& GetUnskinnedMesh() const { return mUnskinned; }
  const std::vector<TVertexSkinInfo>& GetSkinInfo() const { return mSkinInfo; }
  const std::vector<TSkinMatrices>& GetSkinMatrices() const { return mSlots; }
  const std::vector<str>& GetBoneNames() const { return mBoneNames; }

 private:
  // The influences of one vertex as posing reads them: every slot lies
  // within the slots.
  struct TInfluences {
    // A vertex that follows no bone keeps its unposed place.
    static constexpr uint8_t kUnposed = 0xFF;
    uint8_t mCount;
    uint16_t mSlots[kMaxInfluences];
    float mWeights[kMaxInfluences];
  };

  void PoseVertex(const TVert& source, const TInfluences& influences, TVert& posed) const;
  void PoseVertex(const TLitVert& source, const TInfluences& influences, TLitVert& posed) const;
  // Checks the influences against the slots and fills mInfluences.
  void PrepareInfluences();
  const std::vector<uint32_t>& BoneIndicesFor(const TSkeleton& skeleton);

  boost::shared_ptr<TMeshImpl> mUnskinned;
  std::vector<TVertexSkinInfo> mSkinInfo;
  std::vector<TInfluences> mInfluences;
  std::unique_ptr<TVert[]> mPosedVerts;
  std::unique_ptr<TLitVert[]> mPosedLitVerts;
  std::vector<TSkinMatrices> mSlots;
  std::map<str, std::vector<uint32_t>> mBoneIndices;
  std::vector<str> mBoneNames;
};

}  // namespace QL51
