// Animations: every animation library becomes one skeletal animation named
// "animation" holding the channels of all its animations. Only channels that
// animate a node's whole matrix are read; each key matrix is decomposed into
// rotation, translation and scale once, here.
//
// The engine plays a channel's keys at even times (key k at k * duration /
// keys), while a document keys each channel at times of its own. So the
// channels of a library are resampled at even times fine enough for the
// document's closest keys, so that a key of the document plays at its own
// time, as far as a bound on the keys of the whole document allows.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "core/model/skeletal_animation.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

namespace {

// Keys per second the resampling gives at least.
const float kKeysPerSecond = 60.0f;
// The most keys the channels of one document hold, as read and as
// resampled: channels may share one source, and libraries the same
// channels' sources, so neither the text's size nor a bound per library
// limits them.
const size_t kMaxDocumentKeys = size_t(1) << 20;
// Resampling gives a document at most this many keys for each of its own.
const size_t kResampledKeysPerOwnKey = 64;

// The channel's pose at `time`, between the document's keys.
void Sample(const TAnimationChannel& channel, const std::vector<float>& times, float time, TQuat& rotation,
            TVec3& translation, TVec3& scale) {
  const size_t next = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const size_t a = next == 0 ? 0 : next - 1;
  const size_t b = std::min(next, times.size() - 1);
  const float span = times[b] - times[a];
  const float t = b > a && span > 0 ? (time - times[a]) / span : 0.0f;
  rotation.Slerp(channel.mRotations[a], channel.mRotations[b], t);
  translation = channel.mTranslations[a] * (1 - t) + channel.mTranslations[b] * t;
  scale = channel.mScales[a] * (1 - t) + channel.mScales[b] * t;
}

// Every channel of more than one key gets the same number of keys (the
// animation plays all its channels at one key rate), key k at k * duration
// / keys, the last one the channel's pose at the end: as many as the
// closest keys and the rate ask for, and at most `share` in all.
void Resample(std::vector<TAnimationChannel>& channels, const std::vector<std::vector<float>>& times, float duration,
              size_t share) {
  size_t animated = 0;
  float closest = duration;
  for (const std::vector<float>& keys : times) {
    if (keys.size() > 1) ++animated;
    for (size_t k = 1; k < keys.size(); ++k) {
      if (keys[k] > keys[k - 1]) closest = std::min(closest, keys[k] - keys[k - 1]);
    }
  }
  if (animated == 0) return;
  if (!(duration > 0)) {
    // Every key at one moment: the channels hold their first key.
    for (TAnimationChannel& channel : channels) {
      channel.mRotations.resize(1);
      channel.mTranslations.resize(1);
      channel.mScales.resize(1);
    }
    return;
  }
  const double wanted = std::max<double>(std::ceil(double(duration) * kKeysPerSecond),
                                         std::ceil(double(duration) / closest) + 1);
  const size_t keys = std::max<size_t>(2, size_t(std::min<double>(wanted, double(share / animated))));
  for (size_t c = 0; c < channels.size(); ++c) {
    TAnimationChannel& channel = channels[c];
    if (times[c].size() < 2) continue;
    TAnimationChannel even(channel.mBoneName);
    even.mRotations.resize(keys);
    even.mTranslations.resize(keys);
    even.mScales.resize(keys);
    for (size_t k = 0; k < keys; ++k) {
      const float time = k + 1 == keys ? duration : float(double(k) * duration / double(keys));
      Sample(channel, times[c], time, even.mRotations[k], even.mTranslations[k], even.mScales[k]);
    }
    channel = std::move(even);
  }
}

size_t KeysOf(const std::vector<std::vector<float>>& times) {
  size_t keys = 0;
  for (const std::vector<float>& channel : times) keys += channel.size();
  return keys;
}

}  // namespace

// One library's channels as read, with each channel's key times.
struct TDAEModelParser::TAnimationLibrary {
  std::vector<TAnimationChannel> channels;
  std::vector<std::vector<float>> times;
  float duration = 0;
};

bool TDAEModelParser::ReadAllAnimations() {
  std::vector<TAnimationLibrary> libraries;
  bool ok = true;
  for (const TiXmlElement* library = zvIterateChildrenElement(mRoot, "library_animations", nullptr); library;
       library = zvIterateChildrenElement(mRoot, "library_animations", library)) {
    libraries.emplace_back();
    ok = ParseLibraryAnimations(library, libraries.back()) && ok;
  }
  // The document's resampled keys are shared out among its libraries by the
  // keys each holds of its own.
  const size_t own = mAnimationKeys;
  const size_t budget = std::min(kMaxDocumentKeys, kResampledKeysPerOwnKey * own);
  for (TAnimationLibrary& library : libraries) {
    if (library.channels.empty()) continue;
    Resample(library.channels, library.times, library.duration, size_t(double(budget) * KeysOf(library.times) / own));
    animations.Add(
        boost::shared_ptr<TAnimation>(new TSkeletalAnimation("animation", library.channels, library.duration)));
  }
  return ok;
}

bool TDAEModelParser::ParseLibraryAnimations(const TiXmlElement* library, TAnimationLibrary& out) {
  bool ok = true;
  for (const TiXmlElement* animation = zvIterateChildrenElement(library, "animation", nullptr); animation;
       animation = zvIterateChildrenElement(library, "animation", animation)) {
    ok = ParseAnimations(animation, out.channels, out.times, out.duration) && ok;
  }
  return ok;
}

bool TDAEModelParser::ParseAnimations(const TiXmlElement* animation, std::vector<TAnimationChannel>& channels,
                                      std::vector<std::vector<float>>& times, float& duration) {
  bool ok = true;
  for (const TiXmlElement* source = zvIterateChildrenElement(animation, "source", nullptr); source;
       source = zvIterateChildrenElement(animation, "source", source)) {
    ok = ParseSource(source) && ok;
  }
  for (const TiXmlElement* channel = zvIterateChildrenElement(animation, "channel", nullptr); channel;
       channel = zvIterateChildrenElement(animation, "channel", channel)) {
    const str samplerId = WithoutFirst(Attribute(channel, "source"));
    const std::string target = Attribute(channel, "target").get_utf8();
    size_t p = target.find("/transform");
    if (p == std::string::npos) p = target.find("/matrix");
    if (p == std::string::npos || target.find('(', p) != std::string::npos) continue;
    const str bone(target.substr(0, p).c_str());

    const TiXmlElement* sampler = nullptr;
    for (const TiXmlElement* s = zvIterateChildrenElement(animation, "sampler", nullptr); s && !sampler;
         s = zvIterateChildrenElement(animation, "sampler", s)) {
      if (Attribute(s, "id") == samplerId) sampler = s;
    }
    if (!sampler) continue;
    const ArrayAccessor<float>* input = nullptr;
    const ArrayAccessor<float>* output = nullptr;
    for (const TiXmlElement* in = zvIterateChildrenElement(sampler, "input", nullptr); in;
         in = zvIterateChildrenElement(sampler, "input", in)) {
      const str semantic = Attribute(in, "semantic");
      if (semantic == "INPUT") input = GetFloatSourceFromInput(in);
      if (semantic == "OUTPUT") output = GetFloatSourceFromInput(in);
    }
    if (!input || !output) continue;
    const uint32_t n = input->count;
    if (n == 0) {
      dae::ReportRefused(mBaseName, str::getFormatted("channel of %s has no key times; left out", bone));
      ok = false;
      continue;
    }
    if (n > kMaxDocumentKeys - mAnimationKeys) {
      dae::ReportRefused(mBaseName, str::getFormatted("channel of %s: the document's channels would hold more than "
                                                      "%u keys; left out",
                                                      bone, unsigned(kMaxDocumentKeys)));
      ok = false;
      continue;
    }
    std::vector<TMat4> matrices;
    if (!ReadMat4s(matrices, *output, mUnitScale, str::getFormatted("keys of channel %s", bone))) {
      ok = false;
      continue;
    }
    if (matrices.size() < n) {
      dae::ReportRefused(mBaseName, str::getFormatted("channel of %s has %u key times and %u matrices; left out", bone,
                                                      unsigned(n), unsigned(matrices.size())));
      ok = false;
      continue;
    }
    // Key times that go back in time (or are not numbers) are held at the
    // time before them.
    std::vector<float> keyTimes(n);
    for (uint32_t t = 0; t < n; ++t) {
      const float time = (*input)(t, 0);
      keyTimes[t] = t == 0 ? (std::isfinite(time) ? time : 0.0f)
                           : (std::isfinite(time) && time > keyTimes[t - 1] ? time : keyTimes[t - 1]);
    }
    duration = std::max(duration, keyTimes.back());

    TAnimationChannel keys(bone);
    keys.mRotations.resize(n);
    keys.mTranslations.resize(n);
    keys.mScales.resize(n);
    for (uint32_t t = 0; t < n; ++t) {
      TMat4 m = matrices[t];
      keys.mTranslations[t] = TVec3(m(0, 3), m(1, 3), m(2, 3));
      m(0, 3) = m(1, 3) = m(2, 3) = 0;
      float lengths[3];
      for (int c = 0; c < 3; ++c) {
        lengths[c] = std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c) + m(3, c) * m(3, c));
        if (lengths[c] != 0) {
          for (int r = 0; r < 4; ++r) m(r, c) /= lengths[c];
        }
      }
      keys.mScales[t] = TVec3(lengths[0], lengths[1], lengths[2]);
      TQuat rotation;
      rotation.FromMatrix(m);
      rotation.Normalize();
      keys.mRotations[t] = rotation;
    }
    channels.push_back(std::move(keys));
    times.push_back(std::move(keyTimes));
    mAnimationKeys += n;
  }
  return ok;
}

}  // namespace QL51
