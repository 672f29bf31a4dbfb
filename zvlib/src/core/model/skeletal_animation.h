// The skeletal animation: per animated bone a channel of keys (rotation,
// translation, scale) spaced evenly over the animation's duration, sampled
// for one bone at a time while a skeleton blends a model's animations.
// Made from a model container's animation message or from channels a
// reader built itself.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/animation_3d.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QlProtoBuf {
class SkeletalAnimation;
}  // namespace QlProtoBuf

namespace QL51 {

// The keys of one bone, read in step by key index; the number of rotation
// keys is the channel's key count.
struct TAnimationChannel {
  explicit TAnimationChannel(const str& boneName = str()) : mBoneName(boneName) {}

  // Matched against the ids of a skeleton's bones.
  str mBoneName;
  std::vector<TQuat> mRotations;
  std::vector<TVec3> mTranslations;
  std::vector<TVec3> mScales;
};

class TSkeletalAnimation : public T3dAnimation {
  ZV_CLASS_IDENTITY(TSkeletalAnimation)

 public:
  // Copies the channels and marks the animation loaded. What sampling
  // could not read is mended here, each with a diagnostic line: a channel
  // without keys is left out, a channel's key lists are cut to the shortest
  // of the three, and keys whose rate is not a finite number (a duration
  // that is not positive) hold every channel at its first key.
  TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels, float duration);
  ~TSkeletalAnimation() override;

  // The animation the message describes, registered under the container's
  // base name "<" its name ">".
  static boost::shared_ptr<TSkeletalAnimation> Create(const str& containerName,
                                                      const QlProtoBuf::SkeletalAnimation& message);

  bool Process() override { return GetLoadState() == kLoaded; }
  float GetDuration() const override { return mDuration; }
  void CopyToP3dAnimation(QlProtoBuf::SkeletalAnimation& message) const override;
  // The pose of the bone at `time` (held between 0 and the duration; not a
  // number reads 0) from the first channel for it; false, with the outputs
  // untouched, when there is none.
  bool GetBoneAtTime(const str& bone, float time, TQuat& rotation, TVec3& translation, TVec3& scale) override;
  // Keys per second; 0 when no channel has several keys.
  virtual float GetFPS() const;

  // The key count of the first channel with more than one key, 0 for none.
  uint32_t NumFrames() const { return mNumFrames; }
  const std::vector<TAnimationChannel>& GetChannels() const { return mChannels; }
  // The keys its channels hold in all.
  size_t GetKeyCount() const;

 private:
  std::vector<TAnimationChannel> mChannels;
  float mDuration;
  uint32_t mNumFrames;
};

}  // namespace QL51
