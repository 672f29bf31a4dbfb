// The skinned model: a rigid model that owns a skeleton. Drawing it with a
// list of playing 3D animations blends them into the skeleton and draws
// every entry on it, so that skinned meshes follow the bones and rigid
// meshes hang from theirs. Without a skeleton it draws as a rigid model.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/model/model_impl.h"
#include "zv/str.h"

namespace QL51 {

class TSkeleton;

class TSkinnedModel : public TModelImpl {
  ZV_CLASS_IDENTITY(TSkinnedModel)

 public:
  // Holds a copy of the skeleton (none for an empty one), never the given
  // object, and is loaded.
  TSkinnedModel(const str& name, const boost::shared_ptr<TSkeleton>& skeleton, const TMeshDataList& entries,
                const TMat4& modelingMatrix);
  ~TSkinnedModel() override;

  // A message without a skeleton goes to the rigid model's Create. Else
  // the model with its skeleton, entries and modelling matrix (zeros when
  // absent), registered under the container's base name "<" its name ">".
  static boost::shared_ptr<TModel> Create(const str& containerName, const QlProtoBuf::Model& message);

  // Poses the skeleton on the animations and draws the entries on it.
  void Draw(const TMeshDataList& meshes, const TAnimationInstanceList& animations, const TMat4& world) override;
  // The identity, whatever the pose.
  TMat4 GetBoneMatrix(const str& bone, const TAnimationInstanceList& animations) override;
  // The skeleton first, then what the rigid model writes.
  void CopyToP3dModel(QlProtoBuf::Model& message) const override;

  // The model's own skeleton; empty for none.
  const boost::shared_ptr<TSkeleton>& GetSkeleton() const { return mSkeleton; }

 private:
  boost::shared_ptr<TSkeleton> mSkeleton;
};

}  // namespace QL51
