/*
 * Deforms a mesh to a skeleton's pose on the processor. The constructor reduces the skin records
 * to influences whose slots are known to exist; Pose then refreshes the two matrices of each slot
 * from the skeleton and computes each vertex as a weighted sum over its slots. It reads from the
 * unskinned mesh and writes into a separate copy, so poses do not build on one another. That copy
 * holds one pose at a time, so models sharing a skin must each pose and draw before the next one
 * poses, as TSkeleton::Draw does.
 */
#include "core/model/skin_mesh.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "core/model/mesh_impl.h"
#include "core/model/skeleton.h"
#include "core/p3d/p3d_conversions.h"
#include "skin.pb.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TSkinMesh, TMesh, ZV_OWN_CLASS_ID(TSkinMesh))

namespace {

// E x p with the point as a column (w = 1), E read row by row.
inline void AddTransformed(const TMat4& e, const TVec3& p, float w, TVec3& sum) {
  sum.x += w * (e.m[0][0] * p.x + e.m[0][1] * p.y + e.m[0][2] * p.z + e.m[0][3]);
  sum.y += w * (e.m[1][0] * p.x + e.m[1][1] * p.y + e.m[1][2] * p.z + e.m[1][3]);
  sum.z += w * (e.m[2][0] * p.x + e.m[2][1] * p.y + e.m[2][2] * p.z + e.m[2][3]);
}

// Adds w x normalise(E x n); a zero vector stays zero.
inline void AddNormal(const TMat4& e, const TVec3& n, float w, TVec3& sum) {
  // The matrix is an inverse transpose. For a skinning matrix made of rotation, scale and
  // translation its last column is zero, so the fourth terms add no shift to the normal.
  TVec3 t(e.m[0][0] * n.x + e.m[0][1] * n.y + e.m[0][2] * n.z + e.m[0][3],
          e.m[1][0] * n.x + e.m[1][1] * n.y + e.m[1][2] * n.z + e.m[1][3],
          e.m[2][0] * n.x + e.m[2][1] * n.y + e.m[2][2] * n.z + e.m[2][3]);
  // Normalised before weighting, so that a bone with a large or small scale does not gain or lose
  // influence on the blended direction.
  t.Normalize();
  sum += w * t;
}

}  // namespace

TSkinMesh::TSkinMesh(const str& name, const boost::shared_ptr<TMeshImpl>& unskinned,
                     const std::vector<TVertexSkinInfo>& skinInfo, const std::vector<TMat4>& boneMatrices,
                     const std::vector<str>& boneNames)
    : TMesh(name), mUnskinned(unskinned), mSkinInfo(skinInfo), mSlots(boneMatrices.size()), mBoneNames(boneNames) {
  // There is one slot per bone matrix; the skinning and normal matrices are filled in later by
  // UpdateSkinMatrices.
  for (size_t i = 0; i < boneMatrices.size(); ++i) mSlots[i].mBoneMatrix = boneMatrices[i];
  if (!mUnskinned || mUnskinned->GetLoadState() != kLoaded) {
    zvWriteError(str::getFormatted("TSkinMesh: skin %s refused: it has no unskinned mesh", name));
    // Dropping the mesh makes the accessors answer null or 0, while Pose and Draw stop at the
    // failed load state.
    mUnskinned.reset();
    mLoadState = kFailed;
    return;
  }
  if (mBoneNames.size() < mSlots.size()) {
    zvWriteWarning(str::getFormatted("TSkinMesh: skin %s: %u of its %u bone slots have no bone name and follow no bone",
                                     name, unsigned(mSlots.size() - mBoneNames.size()), unsigned(mSlots.size())));
  }
  // Needs both the unskinned mesh and the slots, as it sizes its result by the one and checks
  // against the other.
  PrepareInfluences();
  mLoadState = kLoaded;
}

TSkinMesh::~TSkinMesh() {}

void TSkinMesh::PrepareInfluences() {
  const uint32_t count = mUnskinned->GetNumVerts();
  const size_t slots = mSlots.size();
  // One entry per vertex of the mesh, whatever the number of records, so that posing can index the
  // list by vertex without a check.
  mInfluences.assign(count, TInfluences());
  uint32_t leftOut = 0, unposed = 0;
  for (uint32_t v = 0; v < count; ++v) {
    TInfluences& out = mInfluences[v];
    out.mCount = 0;
    if (v >= mSkinInfo.size()) {
      out.mCount = TInfluences::kUnposed;
      continue;
    }
    const TVertexSkinInfo& record = mSkinInfo[v];
    int k = 0;
    // The first zero weight ends a record: weights 0.6, 0.4, 0, 0 give two influences, but 0.6, 0,
    // 0.4, 0 only one.
    for (; k < kMaxInfluences && record.mWeights[k] != 0; ++k) {
      if (record.mBoneSlots[k] >= slots) {
        ++leftOut;
        continue;
      }
      // Kept influences are packed together, so the output index can fall behind k. With 4 slots,
      // a record naming slots 1, 9 and 2 keeps 1 and 2; their weights stay as they were and are
      // not rescaled.
      out.mSlots[out.mCount] = record.mBoneSlots[k];
      out.mWeights[out.mCount] = record.mWeights[k];
      ++out.mCount;
    }
    // This is for records whose influences were all left out. When the first weight is 0, k stays
    // 0 and the count remains 0 instead of kUnposed.
    if (k > 0 && out.mCount == 0) {
      out.mCount = TInfluences::kUnposed;
      ++unposed;
    }
  }
  if (mSkinInfo.size() < count) {
    zvWriteWarning(str::getFormatted(
        "TSkinMesh: skin %s has %u skin records for its %u vertices; the others keep their unposed places", GetName(),
        unsigned(mSkinInfo.size()), unsigned(count)));
  }
  if (leftOut) {
    zvWriteWarning(str::getFormatted(
        "TSkinMesh: skin %s: %u influences name slots beyond its %u slots and are left out; %u vertices keep their "
        "unposed places",
        GetName(), unsigned(leftOut), unsigned(slots), unsigned(unposed)));
  }
}

boost::shared_ptr<TSkinMesh> TSkinMesh::Create(const str& containerName, const QlProtoBuf::Skin& message) {
  const str name = message.skinname().c_str();
  std::vector<TVertexSkinInfo> skinInfo(size_t(message.vertexskindata_size()));
  uint32_t tooMany = 0, unpaired = 0;
  for (int v = 0; v < message.vertexskindata_size(); ++v) {
    const QlProtoBuf::Skin_VertexSkinData& data = message.vertexskindata(v);
    // The usable pairs are the smaller of the two counts, then at most kMaxInfluences: 3 indices
    // with 2 weights give 2 pairs, and 6 of each give 4.
    int pairs = data.boneindices_size();
    if (data.weights_size() < pairs) {
      ++unpaired;
      pairs = data.weights_size();
    }
    if (pairs > kMaxInfluences) {
      ++tooMany;
      pairs = kMaxInfluences;
    }
    for (int k = 0; k < pairs; ++k) {
      // Slots are held in 16 bits. Whether a slot exists is checked later, in PrepareInfluences,
      // when the number of bone matrices is known.
      skinInfo[v].mBoneSlots[k] = uint16_t(data.boneindices(k) & 0xFFFF);
      skinInfo[v].mWeights[k] = data.weights(k);
    }
  }
  if (unpaired) {
    zvWriteWarning(str::getFormatted(
        "TSkinMesh: skin %s: %u vertex records have fewer weights than bone indices; only the pairs are read", name,
        unsigned(unpaired)));
  }
  if (tooMany) {
    zvWriteWarning(str::getFormatted(
        "TSkinMesh: skin %s: %u vertex records have more than four influences; the first four are kept", name,
        unsigned(tooMany)));
  }
  const boost::shared_ptr<TMeshImpl> unskinned = TMeshImpl::Create(containerName, message.unskinnedmesh());
  // Without its source mesh there is nothing to deform, so the caller gets null and no skin is
  // registered.
  if (!unskinned) {
    zvWriteError(str::getFormatted("TSkinMesh: skin %s refused: its unskinned mesh %s was not made", name,
                                   message.unskinnedmesh().meshname().c_str()));
    return boost::shared_ptr<TSkinMesh>();
  }
  // Names and matrices belong together by position: entry i of each describes slot i, the number
  // the vertex records refer to.
  std::vector<str> boneNames;
  boneNames.reserve(size_t(message.bones_size()));
  for (const std::string& bone : message.bones()) boneNames.emplace_back(bone.c_str());
  std::vector<TMat4> boneMatrices(size_t(message.bonematrices_size()));
  for (int i = 0; i < message.bonematrices_size(); ++i) ReadMatFromProto(message.bonematrices(i), boneMatrices[i]);
  const boost::shared_ptr<TSkinMesh> skin =
      boost::make_shared<TSkinMesh>(name, unskinned, skinInfo, boneMatrices, boneNames);
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->AddAsset(containerName + "<" + name + ">", skin, false);
  }
  return skin;
}

const std::vector<uint32_t>& TSkinMesh::BoneIndicesFor(const TSkeleton& skeleton) {
  // The cache is keyed by skeleton name, so the private copies that models hold of one skeleton
  // share a single lookup. It also keeps missing bones from being reported on each pose. A name
  // seen for the first time gets an empty list, whose size sends it to the lookup below unless the
  // skin has no slots.
  std::vector<uint32_t>& indices = mBoneIndices[skeleton.GetName()];
  if (indices.size() == mSlots.size()) {
    // Another skeleton may carry the same name but fewer bones; an index kept from the larger one
    // would then read past the end of its bone list.
    const bool fits = std::all_of(indices.begin(), indices.end(), [&](uint32_t index) {
      return index == TSkeleton::kNoBone || index < skeleton.GetNumBones();
    });
    if (fits) return indices;
    zvWriteWarning(str::getFormatted(
        "TSkinMesh: skin %s: skeleton %s lacks bones its cached bone indices name; they are looked up again",
        GetName(), skeleton.GetName()));
  }
  // Filling with kNoBone first covers the slots that have no name, which the loop does not reach.
  indices.assign(mSlots.size(), TSkeleton::kNoBone);
  for (size_t i = 0; i < mSlots.size() && i < mBoneNames.size(); ++i) {
    indices[i] = skeleton.GetBoneIdxByName(mBoneNames[i]);
  }
  return indices;
}

void TSkinMesh::UpdateSkinMatrices(const TSkeleton* skeleton) {
  if (!skeleton || GetLoadState() != kLoaded) return;
  const std::vector<uint32_t>& indices = BoneIndicesFor(*skeleton);
  const std::vector<TBone>& bones = skeleton->GetBones();
  for (size_t i = 0; i < mSlots.size(); ++i) {
    TSkinMatrices& slot = mSlots[i];
    if (indices[i] == TSkeleton::kNoBone) {
      // A slot whose bone the skeleton lacks leaves its vertices unposed.
      slot.mSkinningMatrix = slot.mNormalMatrix = TMat4();
      continue;
    }
    // The slot's own matrix acts first, then the bone's current one. Where the slot's matrix is
    // the inverse of the bone's rest matrix, the product at rest is the identity and vertices stay
    // where they are.
    slot.mSkinningMatrix = bones[indices[i]].GetBoneToSkinMatrix() * slot.mBoneMatrix;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
    // of (2, 1, 1) becomes (0.5, 1, 1) for normals.
    slot.mNormalMatrix = slot.mSkinningMatrix.Inverse().Transpose();
  }
}

void TSkinMesh::InitializeArrays() {
  // The copy is made once, on first need, and reused by later poses.
  if (mPosedVerts || mPosedLitVerts || !mUnskinned) return;
  const uint32_t count = mUnskinned->GetNumVerts();
  if (const TVert* source = mUnskinned->GetVerts()) {
    mPosedVerts.reset(new TVert[count]);
    // Whole vertices are copied because posing rewrites only the position and normal; anything
    // else a vertex holds has to come from here. At most one of the two arrays is made, according
    // to the kind of vertex the mesh has.
    std::copy(source, source + count, mPosedVerts.get());
  } else if (const TLitVert* source = mUnskinned->GetLitVerts()) {
    mPosedLitVerts.reset(new TLitVert[count]);
    std::copy(source, source + count, mPosedLitVerts.get());
  }
}

void TSkinMesh::Pose(const boost::shared_ptr<TSkeleton>& skeleton) {
  if (skeleton) Pose(*skeleton);
}

inline void TSkinMesh::PoseVertex(const TVert& source, const TInfluences& influences, TVert& posed) const {
  if (influences.mCount == TInfluences::kUnposed) {
    posed.mPos = source.mPos;
    posed.mNormal = source.mNormal;
    return;
  }
  TVec3 position, normal;
  // The sum is not divided by the total weight, so the weights of a vertex need to add up to 1.
  // With weights 0.75 and 0.25 and slots that carry its x to 2 and 6, the vertex lands at 1.5 +
  // 1.5 = 3.
  for (int k = 0; k < influences.mCount; ++k) {
    const TSkinMatrices& slot = mSlots[influences.mSlots[k]];
    AddTransformed(slot.mSkinningMatrix, source.mPos, influences.mWeights[k], position);
    AddNormal(slot.mNormalMatrix, source.mNormal, influences.mWeights[k], normal);
  }
  posed.mPos = position;
  // Blending shortens normals: two perpendicular ones at weight 0.5 each sum to a length of about
  // 0.71, so the result is brought back to unit length.
  posed.mNormal = normal.Normalize();
}

inline void TSkinMesh::PoseVertex(const TLitVert& source, const TInfluences& influences, TLitVert& posed) const {
  if (influences.mCount == TInfluences::kUnposed) {
    // This vertex kind is posed by position alone, so the normal matrices play no part here.
    posed.mPos = source.mPos;
    return;
  }
  TVec3 position;
  for (int k = 0; k < influences.mCount; ++k) {
    AddTransformed(mSlots[influences.mSlots[k]].mSkinningMatrix, source.mPos, influences.mWeights[k], position);
  }
  posed.mPos = position;
}

void TSkinMesh::PoseTVert(uint32_t index) {
  // Uses the slot matrices as the last UpdateSkinMatrices left them and does nothing until the
  // posed copy exists, so InitializeArrays and UpdateSkinMatrices have to come first.
  if (mPosedVerts && index < GetNumVerts()) {
    PoseVertex(mUnskinned->GetVerts()[index], mInfluences[index], mPosedVerts[index]);
  }
}

void TSkinMesh::PoseTLitVert(uint32_t index) {
  if (mPosedLitVerts && index < GetNumVerts()) {
    PoseVertex(mUnskinned->GetLitVerts()[index], mInfluences[index], mPosedLitVerts[index]);
  }
}

void TSkinMesh::Pose(const TSkeleton& skeleton) {
  if (GetLoadState() != kLoaded) return;
  // The copy must exist before the branches below choose by it, and the slot matrices must be
  // current before any vertex is computed.
  InitializeArrays();
  UpdateSkinMatrices(&skeleton);
  const uint32_t count = GetNumVerts();
  if (mPosedVerts) {
    const TVert* source = mUnskinned->GetVerts();
    for (uint32_t i = 0; i < count; ++i) PoseVertex(source[i], mInfluences[i], mPosedVerts[i]);
  } else if (mPosedLitVerts) {
    const TLitVert* source = mUnskinned->GetLitVerts();
    for (uint32_t i = 0; i < count; ++i) PoseVertex(source[i], mInfluences[i], mPosedLitVerts[i]);
  }
}

void TSkinMesh::Draw() {
  if (GetLoadState() != kLoaded) return;
  const uint32_t count = mUnskinned->GetNumVerts();
  // Draws whatever pose was computed last, with the indices and draw type of the unskinned mesh,
  // which posing leaves alone. Until a copy exists, the unskinned mesh is drawn itself.
  if (mPosedVerts) {
    TMeshImpl::DrawMesh(TVertexSet(mPosedVerts.get(), count), mUnskinned->GetIndexList(), mUnskinned->GetDrawType());
  } else if (mPosedLitVerts) {
    TMeshImpl::DrawMesh(TVertexSet(mPosedLitVerts.get(), count), mUnskinned->GetIndexList(),
                        mUnskinned->GetDrawType());
  } else {
    mUnskinned->Draw();
  }
}

const unsigned short* TSkinMesh::GetIndices() const { return mUnskinned ? mUnskinned->GetIndices() : nullptr; }

unsigned int TSkinMesh::GetNumIndices() const { return mUnskinned ? mUnskinned->GetNumIndices() : 0; }

unsigned int TSkinMesh::GetNumVerts() const { return mUnskinned ? mUnskinned->GetNumVerts() : 0; }

TVert* TSkinMesh::GetVerts() {
  // Asking for vertices before any pose makes the copy, which then equals the source. Changes a
  // caller makes to positions or normals last until the next Pose; the result is null for a mesh
  // of the other vertex kind or a refused skin.
  InitializeArrays();
  return mPosedVerts.get();
}

TLitVert* TSkinMesh::GetLitVerts() {
  InitializeArrays();
  return mPosedLitVerts.get();
}

void TSkinMesh::CopyToP3dSkin(QlProtoBuf::Skin& message) const {
  message.set_skinname(GetName().get_utf8());
  for (uint32_t v = 0; v < GetNumVerts(); ++v) {
    QlProtoBuf::Skin_VertexSkinData* data = message.add_vertexskindata();
    // Taken from the original records rather than the prepared influences, so influences left out
    // for posing are still written. A vertex without a record gets a default one.
    const TVertexSkinInfo record = v < mSkinInfo.size() ? mSkinInfo[v] : TVertexSkinInfo();
    for (int k = 0; k < kMaxInfluences && record.mWeights[k] != 0; ++k) {
      data->add_boneindices(record.mBoneSlots[k]);
      data->add_weights(record.mWeights[k]);
    }
  }
  if (mUnskinned) mUnskinned->CopyToP3dMesh(*message.mutable_unskinnedmesh());
  for (const str& bone : mBoneNames) message.add_bones(bone.get_utf8());
  // Writes the fixed matrix of each slot, not the skinning matrix of the current pose, so the
  // output does not depend on what was posed last.
  for (const TSkinMatrices& slot : mSlots) WriteMatToProto(slot.mBoneMatrix, *message.add_bonematrices());
}

}  // namespace QL51
