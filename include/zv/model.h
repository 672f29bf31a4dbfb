// The abstract base of 3D models: a named asset made of mesh entries, each
// drawn with its own effect and possibly hanging from a bone of a skeleton,
// under a world matrix the caller gives.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/list.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QlProtoBuf {
class Model;
}  // namespace QlProtoBuf

namespace QL51 {

class TEffect;
class TMesh;
class T3dAnimationInstance;

class TModel : public TAsset {
  ZV_CLASS_IDENTITY(TModel)

 public:
  // One mesh of a model, with the effect it is drawn with and the id of the
  // bone it hangs from (empty for none).
  struct TModelMeshData {
    explicit TModelMeshData(const boost::shared_ptr<TMesh>& mesh = boost::shared_ptr<TMesh>())
        : mMesh(mesh), mFlag(true) {}
    boost::shared_ptr<TMesh> mMesh;
    str mBoneNodeId;
    boost::shared_ptr<TEffect> mEffect;
    // Kept through reading and writing; nothing else reads it.
    bool mFlag;
  };
  typedef TZvList<TModelMeshData> TMeshDataList;
  typedef TZvList<boost::shared_ptr<T3dAnimationInstance>> TAnimationInstanceList;

  // Leaves the model not loaded.
  explicit TModel(const str& name);
  ~TModel() override;

  bool Process() override = 0;
  // A model that stands in for this one; a model has none.
  virtual boost::shared_ptr<TModel> GetProxy();
  boost::shared_ptr<TModel> GetProxy() const { return const_cast<TModel*>(this)->GetProxy(); }
  virtual TMat4 GetModelingMatrix() = 0;
  virtual void Draw(const TMeshDataList& meshes, const TAnimationInstanceList& animations, const TMat4& world) = 0;
  // The matrix of a bone under the animations; the identity for every bone
  // of a model without a skeleton.
  virtual TMat4 GetBoneMatrix(const str& bone, const TAnimationInstanceList& animations);
  virtual const TMeshDataList& GetMeshDataList() const = 0;
  // The entry whose mesh bears the name, or null.
  virtual const TModelMeshData* GetMeshData(const str& name) const = 0;
  virtual void CopyToP3dModel(QlProtoBuf::Model& message) const = 0;

  const str& GetName() const { return mName; }

 private:
  str mName;
};

}  // namespace QL51
