// The abstract base of 3D (skeletal) animations: an animation that answers,
// for a bone and a time, the bone's rotation, translation and scale.
#pragma once

#include "zv/animation.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class T3dAnimation : public TAnimation {
  ZV_CLASS_IDENTITY(T3dAnimation)

 public:
  explicit T3dAnimation(const str& name) : TAnimation(name) {}
  ~T3dAnimation() override;

  // A 3D animation is complete when it is made; processing one fails, as
  // for any asset that does not load itself.
  bool Process() override { return TAsset::Process(); }
  // The pose of the bone at `time` seconds; false when the animation has no
  // channel for the bone.
  virtual bool GetBoneAtTime(const str& bone, float time, TQuat& rotation, TVec3& translation, TVec3& scale) = 0;
};

// A playing animation with the weight a skeleton blends it with; models are
// drawn with a list of them.
class T3dAnimationInstance : public TAnimationInstance {
 public:
  // An empty clock makes a fresh clock of the instance's own, started now.
  T3dAnimationInstance(const boost::shared_ptr<TAnimation>& animation, const boost::shared_ptr<TClock>& clock,
                       float weight = 1);
  ~T3dAnimationInstance() override;

  float GetWeight() const { return mWeight; }
  void SetWeight(float weight) { mWeight = weight; }

 private:
  float mWeight;
};

}  // namespace QL51
