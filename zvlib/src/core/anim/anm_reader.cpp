// The older chunked binary form: "ANIM" (version, name, source), "IMGN"
// (the image record), "FRMS" (the frames) and an optional "SCRP" (the
// script). It has no timelines: without a script the default one is made.
#include <algorithm>

#include "core/anim/anim_bytes.h"
#include "core/anim/animation_files.h"
#include "zv/diagnostic.h"

namespace QL51 {

namespace {
// The smallest anchor: two 4-byte coordinates and the 4-byte length of a name that may be empty.
const size_t kAnmAnchorBytes = 2 * 4 + 4;

bool ReadAnmString(TAnimBytes& in, str* out) {
  int32_t n;
  if (!in.ReadI32(&n)) return false;
  // A negative length is caught here as an empty string; cast to size_t it would become a huge
  // one.
  if (n <= 0) {
    *out = str();
    return true;
  }
  return in.ReadText(size_t(n), out);
}

// Uses up the four bytes even when they do not match, so a caller cannot try another tag at the
// same place.
bool Tag(TAnimBytes& in, const char* tag) {
  char bytes[4];
  return in.ReadRaw(bytes, 4) && std::memcmp(bytes, tag, 4) == 0;
}

bool ReadFrame(TAnimBytes& in, int32_t version, TAnimationFrame& frame) {
  if (!in.ReadI32(&frame.mRegX) || !in.ReadI32(&frame.mRegY) || !in.ReadI32(&frame.mX) || !in.ReadI32(&frame.mY) ||
      !in.ReadI32(&frame.mW) || !in.ReadI32(&frame.mH)) {
    return false;
  }
  frame.mAlpha = 1.0f;
  // Version 1 frames carry no alpha and keep the 1.0 set above.
  if (version >= 2 && !in.ReadF32(&frame.mAlpha)) return false;
  for (float& v : frame.mTransform) {
    if (!in.ReadF32(&v)) return false;
  }
  int32_t anchors;
  // The count is checked against the smallest anchor size before the resize, so a damaged count
  // cannot cause a huge allocation.
  if (!ReadAnmString(in, &frame.mName) || !in.ReadI32(&anchors) || !in.CountFits(anchors, kAnmAnchorBytes)) {
    return false;
  }
  frame.mAnchors.resize(size_t(anchors));
  for (TAnimationAnchor& anchor : frame.mAnchors) {
    if (!in.ReadI32(&anchor.mX) || !in.ReadI32(&anchor.mY) || !ReadAnmString(in, &anchor.mName)) return false;
  }
  return true;
}

bool DamagedAnm(const str& path) {
  zvWriteError(str::getFormatted("Damaged .anm file %s -- a chunk, count or length runs past the data", path));
  return false;
}
}  // namespace

bool zvParseAnmFile(const str& path, TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner) {
  TAnimBytes in;
  if (!in.Load(path)) return false;
  int32_t skipped, version;
  if (!Tag(in, "ANIM") || !in.ReadI32(&skipped) || !in.ReadI32(&version) || !ReadAnmString(in, &data.mAnimName) ||
      !ReadAnmString(in, &data.mSource) || !Tag(in, "IMGN") || !in.ReadI32(&data.mImageRegX) ||
      !in.ReadI32(&data.mImageRegY) || !in.ReadI32(&data.mImageWidth) || !in.ReadI32(&data.mImageHeight)) {
    return DamagedAnm(path);
  }
  // Version 1 has four more floats here. They go unused but must be read to reach the image name.
  if (version == 1) {
    float ignored;
    for (int i = 0; i < 4; ++i) {
      if (!in.ReadF32(&ignored)) return DamagedAnm(path);
    }
  }
  int32_t frames;
  if (!ReadAnmString(in, &data.mImageName) || !ReadAnmString(in, &data.mMaskName) || !Tag(in, "FRMS") ||
      !in.ReadI32(&frames)) {
    return DamagedAnm(path);
  }
  data.mFrames.clear();
  // The smallest frame, with an empty name and no anchors: 24 bytes of integers, 24 of transform,
  // 4 of name length and 4 of anchor count make 56, or 60 with the alpha.
  const size_t frameBytes = 6 * 4 + (version >= 2 ? 4 : 0) + 6 * 4 + 4 + 4;
  // A zero or negative count reads nothing and ends in the error about missing frames below.
  if (frames > 0) {
    if (!in.CountFits(frames, frameBytes)) return DamagedAnm(path);
    data.mFrames.resize(size_t(frames));
    data.mMaxFrameWidth = data.mMaxFrameHeight = 0;
    for (TAnimationFrame& frame : data.mFrames) {
      if (!ReadFrame(in, version, frame)) {
        // Frames read so far are dropped, so a failed read leaves no partial list.
        data.mFrames.clear();
        return DamagedAnm(path);
      }
      // Returns plain false because zvFrameRectFits has already written the diagnostic line.
      if (!zvFrameRectFits(frame, path)) {
        data.mFrames.clear();
        return false;
      }
      data.mMaxFrameWidth = std::max(data.mMaxFrameWidth, frame.mW);
      data.mMaxFrameHeight = std::max(data.mMaxFrameHeight, frame.mH);
    }
  }
  if (data.mFrames.empty()) {
    zvWriteError(str::getFormatted("Animation %s has no frames", path));
    return false;
  }
  // The script is optional: a file that ends here, or goes on with another tag, gets the default
  // timeline.
  if (in.Remaining() >= 4 && Tag(in, "SCRP")) {
    if (!ReadAnmString(in, &data.mScript)) return DamagedAnm(path);
  } else {
    TAnimatedTexture::SetDefaultTimeline(data, owner);
  }
  return true;
}

}  // namespace QL51
