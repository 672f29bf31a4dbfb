/*
 * Works out how long keyframes last and prepares a timeline for playback. ProcessFrames has to run
 * once the keyframes are in place: it resolves jump names to indices and then has CalcDuration add
 * up the times. A new default frame time recomputes the duration too, since keyframes may rely on
 * it.
 */
#include "zv/keyframed_animation.h"

#include <cctype>

#include "zv/debug.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(T2dAnimation, TAnimation, ZV_OWN_CLASS_ID(T2dAnimation))
ZV_IMPLEMENT_IDENTITY(TKeyFramedAnimation, T2dAnimation, ZV_OWN_CLASS_ID(TKeyFramedAnimation))

int T2dAnimation::GetFrameTime(int time, int def) const {
  if (time == T2dKeyFrame::kPause) return 0;
  if (time != T2dKeyFrame::kDefaultTime) return time;
  // The keyframe's own time comes first, then the caller's default, then the timeline's.
  if (def != T2dKeyFrame::kDefaultTime) return def;
  return int(GetDefaultFrameTime());
}

int T2dAnimation::GetFrameTime(const T2dKeyFrame& keyframe, int def) const {
  switch (keyframe.mAction) {
    case T2dKeyFrame::kJumpTo:
    case T2dKeyFrame::kSwitchTimeline:
    case T2dKeyFrame::kLua:
      // These set the next keyframe themselves, so Update must not step past them.
      return 0;
    default:
      return GetFrameTime(keyframe.mTime, def);
  }
}

int TKeyFramedAnimation::GetKeyFrameByName(const str& name) const {
  for (size_t i = 0; i < mKeyFrames.size(); ++i) {
    if (mKeyFrames[i].mName == name) return int(i);
  }
  return -1;
}

void TKeyFramedAnimation::SetDefaultFrameTime(unsigned ms) {
  mDefaultFrameTime = ms;
  CalcDuration();
}

void TKeyFramedAnimation::ProcessFrames() {
  for (T2dKeyFrame& keyframe : mKeyFrames) {
    if (keyframe.mAction != T2dKeyFrame::kJumpTo) continue;
    const char* text = keyframe.mArgument.get_utf8();
    // Text that starts with a digit counts as an index, so a second run leaves "2;loop" alone.
    if (text && std::isdigit(static_cast<unsigned char>(text[0]))) continue;
    int index = GetKeyFrameByName(keyframe.mArgument);
    if (index == -1) {
      zvWriteDbg(str::getFormatted("Frame name not found: %s", keyframe.mArgument));
      index = 0;
    }
    // A jump to "loop", the third keyframe, becomes "2;loop".
    keyframe.mArgument = str::getFormatted("%d;%s", index, keyframe.mArgument);
  }
  CalcDuration();
}

void TKeyFramedAnimation::CalcDuration() {
  float seconds = 0;
  for (const T2dKeyFrame& keyframe : mKeyFrames) {
    // Jumps are not followed, so a looping timeline counts its keyframes once.
    if (keyframe.mAction == T2dKeyFrame::kShowFrame || keyframe.mAction == T2dKeyFrame::kNone) {
      seconds += float(GetFrameTime(keyframe, T2dKeyFrame::kDefaultTime)) / 1000.0f;
    }
  }
  mDuration = seconds;
}

}  // namespace QL51
