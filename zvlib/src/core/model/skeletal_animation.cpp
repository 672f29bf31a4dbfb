/*
 * Holds keyed bone motion and samples it by time. The constructor evens out the channels, so each
 * one kept has at least one key and three lists of equal length; sampling and writing rely on that
 * and index all three lists by the rotation count. A time becomes a fractional key index through
 * one rate shared by all channels, and the two neighbouring keys are blended. Create fills
 * channels from a message and leaves the mending to the constructor.
 */
#include "core/model/skeletal_animation.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "core/p3d/p3d_conversions.h"
#include "skeletalanimation.pb.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"

namespace QL51 {

// The animation base answers IsKindOf through the object's _IsKindOf, so the
// chain test here stays the chain's own; with no proxy of its own, the two
// tests give the same answers.
TClassId TSkeletalAnimation::ClassId() { return ZV_OWN_CLASS_ID(TSkeletalAnimation); }
str TSkeletalAnimation::GetTypeName() const { return "TSkeletalAnimation"; }
bool TSkeletalAnimation::IsKindOf(TClassId id) const { return id == ClassId() || T3dAnimation::IsKindOf(id); }
bool TSkeletalAnimation::_IsKindOf(TClassId id) const { return id == ClassId() || T3dAnimation::_IsKindOf(id); }

TSkeletalAnimation::TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels, float duration)
    : T3dAnimation(name), mDuration(duration) {
  mChannels.reserve(channels.size());
  for (const TAnimationChannel& channel : channels) {
    const size_t keys = channel.mRotations.size();
    // The shortest list sets the usable length: 10 rotations, 8 translations and 9 scales keep 8
    // keys. One empty list gives 0, and the channel is dropped, since sampling reads key 0 without
    // asking.
    const size_t complete = std::min({keys, channel.mTranslations.size(), channel.mScales.size()});
    if (complete == 0) {
      zvWriteWarning(str::getFormatted(
          "TSkeletalAnimation: animation %s: the channel of bone %s has no complete key and is left out", name,
          channel.mBoneName));
      continue;
    }
    if (complete < keys) {
      zvWriteWarning(str::getFormatted(
          "TSkeletalAnimation: animation %s: the channel of bone %s has %u rotation keys but %u translation and %u "
          "scale keys; it keeps %u",
          name, channel.mBoneName, unsigned(keys), unsigned(channel.mTranslations.size()),
          unsigned(channel.mScales.size()), unsigned(complete)));
    }
    mChannels.push_back(channel);
    mChannels.back().mRotations.resize(complete);
    mChannels.back().mTranslations.resize(complete);
    mChannels.back().mScales.resize(complete);
  }
  mNumFrames = 0;
  // The first channel with several keys sets the frame count, and so the rate, for the whole
  // animation. Single-key channels are constant and say nothing about timing, so they are passed
  // over.
  for (const TAnimationChannel& channel : mChannels) {
    if (channel.mRotations.size() > 1) {
      mNumFrames = uint32_t(channel.mRotations.size());
      break;
    }
  }
  // Nothing is changed here: GetFPS answers 0 for such a duration, which puts every sample at key
  // 0.
  if (mNumFrames > 1 && !(std::isfinite(mDuration) && mDuration > 0)) {
    zvWriteWarning(str::getFormatted(
        "TSkeletalAnimation: animation %s has %u keys over a duration of %g seconds; it holds its first keys", name,
        unsigned(mNumFrames), double(mDuration)));
  }
  mLoadState = kLoaded;
}

TSkeletalAnimation::~TSkeletalAnimation() {}

boost::shared_ptr<TSkeletalAnimation> TSkeletalAnimation::Create(const str& containerName,
                                                                 const QlProtoBuf::SkeletalAnimation& message) {
  std::vector<TAnimationChannel> channels;
  channels.reserve(size_t(message.channels_size()));
  for (const QlProtoBuf::SkeletalAnimation_AnimationChannel& keys : message.channels()) {
    channels.emplace_back(keys.bonename().c_str());
    TAnimationChannel& channel = channels.back();
    // Each list takes its own count from the message, so the three may differ in length until the
    // constructor cuts them.
    channel.mRotations.resize(size_t(keys.rotations_size()));
    channel.mTranslations.resize(size_t(keys.translations_size()));
    channel.mScales.resize(size_t(keys.scales_size()));
    for (int k = 0; k < keys.rotations_size(); ++k) ReadVecFromProto(keys.rotations(k).rot(), channel.mRotations[k]);
    for (int k = 0; k < keys.translations_size(); ++k) ReadVecFromProto(keys.translations(k), channel.mTranslations[k]);
    for (int k = 0; k < keys.scales_size(); ++k) ReadVecFromProto(keys.scales(k), channel.mScales[k]);
  }
  const str name = message.animname().c_str();
  const boost::shared_ptr<TSkeletalAnimation> animation =
      boost::make_shared<TSkeletalAnimation>(name, channels, message.duration());
  // Without an asset manager the animation is still returned, only unregistered. Container "hero"
  // and animation "run" give the asset name "hero<run>".
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->AddAsset(containerName + "<" + name + ">", animation, false);
  }
  return animation;
}

float TSkeletalAnimation::GetFPS() const {
  // For example, 30 keys over 2 seconds give 15 keys per second, so the last key, index 29, is
  // reached at about 1.93 seconds and held to the end. A zero duration divides to infinity or to
  // not-a-number, and the test below turns both into 0.
  const float fps = float(mNumFrames) / mDuration;
  return std::isfinite(fps) && fps > 0 ? fps : 0;
}

size_t TSkeletalAnimation::GetKeyCount() const {
  size_t keys = 0;
  for (const TAnimationChannel& channel : mChannels) keys += channel.mRotations.size();
  return keys;
}

bool TSkeletalAnimation::GetBoneAtTime(const str& bone, float time, TQuat& rotation, TVec3& translation,
                                       TVec3& scale) {
  // The upper limit comes first, so that a negative duration taken over as the time is then raised
  // to 0. The negated comparison on the next line also catches not-a-number, which fails every
  // ordered comparison.
  if (time > mDuration) time = mDuration;
  if (!(time >= 0)) time = 0;
  const auto channel = std::find_if(mChannels.begin(), mChannels.end(),
                                    [&](const TAnimationChannel& c) { return c.mBoneName == bone; });
  if (channel == mChannels.end()) return false;
  const uint32_t keys = uint32_t(channel->mRotations.size());
  // A single key is a constant pose. Key 0 exists because the constructor drops channels without
  // complete keys.
  if (keys < 2) {
    rotation = channel->mRotations[0];
    translation = channel->mTranslations[0];
    scale = channel->mScales[0];
    return true;
  }
  // Held within the keys before it becomes an index.
  float at = GetFPS() * time;
  if (!(at >= 0)) at = 0;
  // With 30 keys over 2 seconds, time 2 gives 30, one past the last key, and is cut to 29. A
  // channel with fewer keys than the shared frame count reaches its own last key earlier and stays
  // there.
  if (at > float(keys - 1)) at = float(keys - 1);
  const uint32_t i = uint32_t(at);
  // On the last key there is no next one, so j falls back to i and the key is copied without
  // blending.
  const uint32_t j = std::min(i + 1, keys - 1);
  if (i == j) {
    rotation = channel->mRotations[j];
    translation = channel->mTranslations[j];
    scale = channel->mScales[j];
    return true;
  }
  // A position of 7.25 gives i = 7, j = 8 and a = 0.25: three quarters of key 7 and one quarter of
  // key 8. The rotation is interpolated spherically by the same fraction.
  const float a = at - float(i);
  rotation.Slerp(channel->mRotations[i], channel->mRotations[j], a);
  translation = (1 - a) * channel->mTranslations[i] + a * channel->mTranslations[j];
  scale = (1 - a) * channel->mScales[i] + a * channel->mScales[j];
  return true;
}

void TSkeletalAnimation::CopyToP3dAnimation(QlProtoBuf::SkeletalAnimation& message) const {
  message.set_animname(GetName().get_utf8());
  message.set_duration(mDuration);
  for (const TAnimationChannel& channel : mChannels) {
    QlProtoBuf::SkeletalAnimation_AnimationChannel* keys = message.add_channels();
    keys->set_bonename(channel.mBoneName.get_utf8());
    // One index serves all three lists because the constructor made them equally long. Channels
    // are appended, so the message should arrive without any.
    for (size_t k = 0; k < channel.mRotations.size(); ++k) {
      WriteVecToProto(channel.mRotations[k], *keys->add_rotations()->mutable_rot());
      WriteVecToProto(channel.mTranslations[k], *keys->add_translations());
      WriteVecToProto(channel.mScales[k], *keys->add_scales());
    }
  }
}

}  // namespace QL51
