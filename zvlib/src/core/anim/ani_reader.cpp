// The compact binary form: magic "aniF", then the image record, the frames,
// the timelines and (with the old-script switch) the script. Numbers are
// little-endian; a string is an int16 byte count and its bytes.
#include <algorithm>

#include "core/anim/anim_bytes.h"
#include "core/anim/animation_files.h"
#include "zv/diagnostic.h"

namespace QL51 {

namespace {
// The least bytes of one record of each kind, for checking counts.
const size_t kFrameBytes = 4 * 4 + 2 + 4 + 2 * 4 + 6 * 4 + 2;
// An empty name still takes its 2-byte length, so an anchor is at least 10 bytes; by the same sum
// a timeline is at least 8 and a key frame 13.
const size_t kAniAnchorBytes = 2 + 2 * 4;
const size_t kTimelineBytes = 2 + 4 + 2;
const size_t kKeyFrameBytes = 4 + 1 + 2 + 2 + 4;

// A negative length is refused here, before the cast to size_t would turn it into a huge one.
bool ReadAniString(TAnimBytes& in, str* out) {
  int16_t n;
  if (!in.ReadI16(&n) || n < 0) return false;
  return in.ReadText(size_t(n), out);
}

// Used only for the header message: the bytes of "aniF" come out as 0x46696e61.
uint32_t LittleEndianWord(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The reads follow the record's order in the file and stop at the first that fails, leaving the
// frame partly filled; the caller then drops all frames.
bool ReadFrame(TAnimBytes& in, TAnimationFrame& frame) {
  if (!in.ReadI32(&frame.mX) || !in.ReadI32(&frame.mY) || !in.ReadI32(&frame.mW) || !in.ReadI32(&frame.mH) ||
      !ReadAniString(in, &frame.mName) || !in.ReadF32(&frame.mAlpha) || !in.ReadI32(&frame.mRegX) ||
      !in.ReadI32(&frame.mRegY)) {
    return false;
  }
  for (float& v : frame.mTransform) {
    if (!in.ReadF32(&v)) return false;
  }
  int16_t anchors;
  // The count is checked before the resize, so a damaged one cannot cause a large allocation.
  if (!in.ReadI16(&anchors) || !in.CountFits(anchors, kAniAnchorBytes)) return false;
  frame.mAnchors.resize(size_t(anchors));
  for (TAnimationAnchor& anchor : frame.mAnchors) {
    if (!ReadAniString(in, &anchor.mName) || !in.ReadI32(&anchor.mX) || !in.ReadI32(&anchor.mY)) return false;
  }
  return true;
}

// Builds the timeline apart from the data and stores it only when every key frame has been read,
// so a damaged one is never stored.
bool ReadTimeline(TAnimBytes& in, TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner) {
  str name;
  int32_t frameTime;
  uint16_t count;
  if (!ReadAniString(in, &name) || !in.ReadI32(&frameTime) || !in.ReadU16(&count) ||
      !in.CountFits(count, kKeyFrameBytes)) {
    return false;
  }
  boost::shared_ptr<TKeyFramedAnimation> timeline(new TKeyFramedAnimation(name, unsigned(frameTime)));
  std::vector<T2dKeyFrame>& keyframes = timeline->GetKeyFrames();
  keyframes.resize(count);
  // On file a key frame is the frame number, a one-byte action, two strings and the time.
  for (T2dKeyFrame& keyframe : keyframes) {
    int8_t action;
    if (!in.ReadI32(&keyframe.mFrame) || !in.ReadI8(&action) || !ReadAniString(in, &keyframe.mName) ||
        !ReadAniString(in, &keyframe.mArgument) || !in.ReadI32(&keyframe.mTime)) {
      return false;
    }
    keyframe.mAction = action;
  }
  zvStoreTimeline(data, timeline, owner);
  return true;
}

bool DamagedAni(const str& path) {
  zvWriteError(str::getFormatted("Damaged .ani file %s -- a count or length runs past the data", path));
  return false;
}
}  // namespace

bool zvParseAniFile(const str& path, TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner) {
  TAnimBytes in;
  if (!in.Load(path)) return false;
  // Zeroed because ReadRaw writes nothing when fewer than 4 bytes are left; the message then shows
  // 0x00000000 as found.
  uint8_t magic[4] = {0, 0, 0, 0};
  const bool haveMagic = in.ReadRaw(magic, 4);
  static const uint8_t kMagic[4] = {'a', 'n', 'i', 'F'};
  if (!haveMagic || std::memcmp(magic, kMagic, 4) != 0) {
    zvWriteError(str::getFormatted("Invalid .ani file %s -- header (expected 0x%08x, found 0x%08x)", path,
                                   LittleEndianWord(kMagic), LittleEndianWord(magic)));
    return false;
  }
  // Timelines of an earlier parse must go, since the loop below adds to the map.
  data.mTimelines.clear();
  if (!ReadAniString(in, &data.mAnimName) || !ReadAniString(in, &data.mSource) || !in.ReadI32(&data.mImageRegX) ||
      !in.ReadI32(&data.mImageRegY) || !in.ReadI32(&data.mImageWidth) || !in.ReadI32(&data.mImageHeight) ||
      !ReadAniString(in, &data.mImageName) || !ReadAniString(in, &data.mMaskName)) {
    return DamagedAni(path);
  }
  int16_t frames;
  data.mFrames.clear();
  // A frame takes at least 56 bytes, so a count of 500 is refused unless 28000 bytes remain; a
  // negative count is refused too.
  if (!in.ReadI16(&frames) || !in.CountFits(frames, kFrameBytes)) return DamagedAni(path);
  if (frames == 0) {
    zvWriteError(str::getFormatted("Animation %s has no frames", path));
    return false;
  }
  data.mFrames.resize(size_t(frames));
  // Restarted from zero so that a repeated parse does not keep an older, larger maximum. Width and
  // height are tracked separately and may come from different frames: 10x40 and 30x20 give 30x40.
  data.mMaxFrameWidth = data.mMaxFrameHeight = 0;
  for (TAnimationFrame& frame : data.mFrames) {
    if (!ReadFrame(in, frame)) {
      data.mFrames.clear();
      return DamagedAni(path);
    }
    // No damage message is added here, unlike for a frame that cannot be read; in both cases no
    // frames are left behind.
    if (!zvFrameRectFits(frame, path)) {
      data.mFrames.clear();
      return false;
    }
    data.mMaxFrameWidth = std::max(data.mMaxFrameWidth, frame.mW);
    data.mMaxFrameHeight = std::max(data.mMaxFrameHeight, frame.mH);
  }
  int16_t timelines;
  if (!in.ReadI16(&timelines) || !in.CountFits(timelines, kTimelineBytes)) return DamagedAni(path);
  for (int i = 0; i < timelines; ++i) {
    if (!ReadTimeline(in, data, owner)) return DamagedAni(path);
  }
  // Runs after the frames are read because the default timeline gets one key for each of them.
  if (timelines == 0) TAnimatedTexture::SetDefaultTimeline(data, owner);
  // Files written without the switch end here: no script is no damage.
  if (zvAnimReadOldScript() && !in.AtEnd() && !ReadAniString(in, &data.mScript)) return DamagedAni(path);
  return true;
}

}  // namespace QL51
