/*
 * Builds and draws models whose entries are posed by a skeleton that the model holds itself.
 * Create chooses between this class and the rigid model by whether the message has a skeleton.
 * Each Draw puts the animations into that one skeleton, refreshes its bone matrices and only then
 * draws the entries, so calls must not overlap on one model.
 */
#include "core/model/skinned_model.h"

#include <boost/make_shared.hpp>

#include "core/model/skeleton.h"
#include "core/p3d/p3d_conversions.h"
#include "model.pb.h"
#include "zv/asset_manager.h"
#include "zv/renderer.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TSkinnedModel, TModelImpl, ZV_OWN_CLASS_ID(TSkinnedModel))

TSkinnedModel::TSkinnedModel(const str& name, const boost::shared_ptr<TSkeleton>& skeleton,
                             const TMeshDataList& entries, const TMat4& modelingMatrix)
    : TModelImpl(name, entries, modelingMatrix) {
  if (skeleton) mSkeleton = boost::make_shared<TSkeleton>(*skeleton);
  mLoadState = kLoaded;
}

TSkinnedModel::~TSkinnedModel() {}

boost::shared_ptr<TModel> TSkinnedModel::Create(const str& containerName, const QlProtoBuf::Model& message) {
  if (!message.has_skeleton()) return TModelImpl::Create(containerName, message);
  const str name = message.modelname().c_str();
  TMat4 modelingMatrix;
  ReadMatFromProto(message.modelingmatrix(), modelingMatrix);
  const boost::shared_ptr<TSkinnedModel> model =
      boost::make_shared<TSkinnedModel>(name, TSkeleton::Create(containerName, message.skeleton()),
                                        ReadMeshDataList(containerName, message), modelingMatrix);
  // Without an asset manager the model is still returned, only unregistered. Container "a" and
  // name "b" give the key "a<b>".
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->AddAsset(containerName + "<" + name + ">", model, false);
  }
  return model;
}

void TSkinnedModel::Draw(const TMeshDataList& meshes, const TAnimationInstanceList& animations, const TMat4& world) {
  LoadIfNeeded();
  if (!mSkeleton) {
    TModelImpl::Draw(meshes, animations, world);
    return;
  }
  mSkeleton->SetToAnimatedState(animations);
  // Has to follow the animated state and precede the entries, which would otherwise be drawn in
  // the previous pose.
  mSkeleton->UpdateBoneMatrices();
  TRenderer* renderer = TRenderer::GetInstance();
  // The world matrix is shared renderer state, so it is put back after the last entry.
  const TMat4 before = renderer->GetWorldMatrix();
  renderer->SetWorldMatrix(world);
  for (auto it = const_cast<TMeshDataList&>(meshes).GetIter(); it.HasNext();) {
    const TModelMeshData& entry = it.GetNext();
    renderer->SetEffect(entry.mEffect);
    mSkeleton->Draw(entry.mMesh, entry.mBoneNodeId);
  }
  renderer->SetWorldMatrix(before);
}

TMat4 TSkinnedModel::GetBoneMatrix(const str&, const TAnimationInstanceList&) {
  LoadIfNeeded();
  return TMat4();
}

void TSkinnedModel::CopyToP3dModel(QlProtoBuf::Model& message) const {
  // Asking for the mutable skeleton creates the field, and Create tells skinned from rigid by its
  // presence, so a model without a skeleton must not get here.
  if (mSkeleton) mSkeleton->CopyToP3dSkeleton(*message.mutable_skeleton());
  TModelImpl::CopyToP3dModel(message);
}

}  // namespace QL51
