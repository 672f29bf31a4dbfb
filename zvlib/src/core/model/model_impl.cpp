#include "core/model/model_impl.h"

#include <boost/make_shared.hpp>

#include "core/p3d/p3d_conversions.h"
#include "model.pb.h"
#include "zv/asset_manager.h"
#include "zv/effect.h"
#include "zv/mesh.h"
#include "zv/renderer.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TModelImpl, TModel, ZV_OWN_CLASS_ID(TModelImpl))

TModelImpl::TModelImpl(const str& name, const TMeshDataList& entries, const TMat4& modelingMatrix)
    : TModel(name), mModelingMatrix(modelingMatrix) {
  for (auto it = const_cast<TMeshDataList&>(entries).GetIter(); it.HasNext();) mEntries.Add(it.GetNext());
}

TModelImpl::~TModelImpl() {}

boost::shared_ptr<TModel> TModelImpl::Create(const str& containerName, const QlProtoBuf::Model& message) {
  const str name = message.modelname().c_str();
  TMat4 modelingMatrix;
  ReadMatFromProto(message.modelingmatrix(), modelingMatrix);
  const boost::shared_ptr<TModelImpl> model =
      boost::make_shared<TModelImpl>(name, ReadMeshDataList(containerName, message), modelingMatrix);
  model->mLoadState = kLoaded;
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->AddAsset(containerName + "<" + name + ">", model, false);
  }
  return model;
}

TZvLinkList<TModel::TModelMeshData> TModelImpl::ReadMeshDataList(const str& containerName,
                                                                 const QlProtoBuf::Model& message) {
  TZvLinkList<TModelMeshData> entries;
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return entries;
  for (const QlProtoBuf::Model_MeshData& data : message.meshdata()) {
    const boost::shared_ptr<TAsset> asset = manager->GetAsset(containerName + "<" + data.meshname().c_str() + ">");
    const boost::shared_ptr<TMesh> mesh = asset ? asset->GetSharedCast<TMesh>() : boost::shared_ptr<TMesh>();
    if (!mesh) continue;
    TModelMeshData entry(mesh);
    if (data.has_effect()) entry.mEffect = TEffect::Create(containerName, data.effect());
    entry.mFlag = data.meshflag();
    entry.mBoneNodeId = data.bonenodeid().c_str();
    entries.Add(entry);
  }
  return entries;
}

void TModelImpl::LoadIfNeeded() const {
  // Processing goes through the asset manager, which needs the model held
  // by a shared pointer.
  if (GetLoadState() != kLoaded && !weak_from_this().expired()) const_cast<TModelImpl*>(this)->InternalLoadNow();
}

TMat4 TModelImpl::GetModelingMatrix() {
  LoadIfNeeded();
  return mModelingMatrix;
}

const TModel::TMeshDataList& TModelImpl::GetMeshDataList() const {
  LoadIfNeeded();
  return mEntries;
}

const TModel::TModelMeshData* TModelImpl::GetMeshData(const str& name) const {
  LoadIfNeeded();
  for (auto it = const_cast<TZvLinkList<TModelMeshData>&>(mEntries).GetIter(); it.HasNext();) {
    const TModelMeshData& entry = it.GetNext();
    if (entry.mMesh && entry.mMesh->GetName() == name) return &entry;
  }
  return nullptr;
}

void TModelImpl::DrawEntries(const TMeshDataList& meshes) {
  TRenderer* renderer = TRenderer::GetInstance();
  for (auto it = const_cast<TMeshDataList&>(meshes).GetIter(); it.HasNext();) {
    const TModelMeshData& entry = it.GetNext();
    renderer->SetEffect(entry.mEffect);
    if (entry.mMesh) entry.mMesh->Draw();
  }
}

void TModelImpl::Draw(const TMeshDataList& meshes, const TAnimationInstanceList&, const TMat4& world) {
  LoadIfNeeded();
  TRenderer* renderer = TRenderer::GetInstance();
  const TMat4 before = renderer->GetWorldMatrix();
  renderer->SetWorldMatrix(world);
  DrawEntries(meshes);
  renderer->SetWorldMatrix(before);
}

void TModelImpl::CopyToP3dModel(QlProtoBuf::Model& message) const {
  message.set_modelname(GetName().get_utf8());
  WriteMatToProto(mModelingMatrix, *message.mutable_modelingmatrix());
  for (auto it = const_cast<TZvLinkList<TModelMeshData>&>(mEntries).GetIter(); it.HasNext();) {
    const TModelMeshData& entry = it.GetNext();
    QlProtoBuf::Model_MeshData* data = message.add_meshdata();
    data->set_meshname(entry.mMesh ? entry.mMesh->GetName().get_utf8() : std::string());
    data->set_meshflag(entry.mFlag);
    data->set_bonenodeid(entry.mBoneNodeId.get_utf8());
    if (entry.mEffect) entry.mEffect->CopyToP3dEffect(*data->mutable_effect());
  }
}

}  // namespace QL51
