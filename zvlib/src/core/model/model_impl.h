// The rigid model: mesh entries, each drawn with its own effect and maybe
// hanging from a bone, and a modelling matrix, read from a model
// container's model message and written back into one. It is the base of
// the skinned model, which is what the readers make of a model with a
// skeleton.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/link_list.h"
#include "zv/model.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TModelImpl : public TModel {
  ZV_CLASS_IDENTITY(TModelImpl)

 public:
  // Copies the entries in order and the matrix; the model is not loaded
  // (its first use processes it, which fails unless its maker marked it
  // loaded).
  TModelImpl(const str& name, const TMeshDataList& entries, const TMat4& modelingMatrix);
  ~TModelImpl() override;

  // The model the message describes (its entries and its modelling matrix,
  // zeros when absent), loaded and registered under the container's base
  // name "<" its name ">".
  static boost::shared_ptr<TModel> Create(const str& containerName, const QlProtoBuf::Model& message);
  // One entry per meshdata element whose mesh the asset manager holds under
  // the container's name, in order; the others are left out silently.
  static TZvLinkList<TModelMeshData> ReadMeshDataList(const str& containerName, const QlProtoBuf::Model& message);

  bool Process() override { return GetLoadState() == kLoaded; }
  TMat4 GetModelingMatrix() override;
  // Draws the entries under the world matrix with their effects, and puts
  // the renderer's world matrix back. The animations and the modelling
  // matrix are not used.
  void Draw(const TMeshDataList& meshes, const TAnimationInstanceList& animations, const TMat4& world) override;
  const TMeshDataList& GetMeshDataList() const override;
  const TModelMeshData* GetMeshData(const str& name) const override;
  void CopyToP3dModel(QlProtoBuf::Model& message) const override;

 protected:
  // Processes the model when it is not loaded (once held by a shared
  // pointer).
  void LoadIfNeeded() const;
  // Each entry after its effect, under the renderer's current world matrix.
  static void DrawEntries(const TMeshDataList& meshes);

 private:
  TZvLinkList<TModelMeshData> mEntries;
  TMat4 mModelingMatrix;
};

}  // namespace QL51
