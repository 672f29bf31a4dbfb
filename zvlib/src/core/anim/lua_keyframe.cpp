// Lua keyframes of 2D playback. They run in the UI's Lua state, the one the
// window manager's script sandboxes (base, coroutine, package, table and
// string libraries only), and steer the playback through the fields of the
// global table thisAnim, which the window library's helpers write.
#include <memory>

#include "zv/animated_texture.h"
#include "zv/animation_instance_2d.h"
#include "zv/diagnostic.h"
#include "zv/lua_table.h"
#include "zv/number_conversion.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace QL51 {

namespace {
// Marks a number field that the script did not set; a script that writes -100 itself is treated
// the same.
const double kUnset = -100;

// A Lua number as a 32-bit integer, truncated and held inside the range.
TScript* UiScript() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}
}  // namespace

str T2dAnimationInstance::LuaKey() const { return str::getFormatted("0x%08x", mLuaKey); }

// The record in gAnimData would outlive the instance, so it is removed here if one was made and
// the UI script still exists.
T2dAnimationInstance::~T2dAnimationInstance() {
  if (!mLuaRecordMade) return;
  if (TScript* script = UiScript()) script->DoLuaString(str::getFormatted("gAnimData[ '%s' ]=nil;", LuaKey()));
}

int T2dAnimationInstance::RunLuaKeyFrame(const T2dKeyFrame& keyframe) {
  // Second visit, after a hold has run out: the script is not run again, and playback goes on at
  // the index saved then.
  if (mHolding) {
    mHolding = false;
    mKeyFrameIndex = mResumeIndex;
    return 0;
  }
  TScript* script = UiScript();
  if (!script) {
    zvWriteWarning("Animation Lua keyframe skipped: there is no UI script");
    return SkipKeyFrame();
  }
  int next = mKeyFrameIndex + 1;
  if (!mLuaRecordMade) {
    script->DoLuaString("if gAnimData == nil then gAnimData = {} end");
    // The record lasts as long as the instance, so values a script stores in thisAnim are still
    // there at its next Lua keyframe.
    script->DoLuaString(str::getFormatted("gAnimData[ '%s' ] = { defaultframetime = %d; stack={}; }", LuaKey(),
                                          mDefaultTime));
    mLuaRecordMade = true;
  }
  str display = mTimeline ? mTimeline->GetName() : str();
  if (boost::shared_ptr<TAnimatedTexture> texture = mTimeline ? mTimeline->GetTexture()
                                                              : boost::shared_ptr<TAnimatedTexture>()) {
    display = str::getFormatted("%s<%s>", texture->GetName(), display);
  }
  // thisAnim is one global for all instances, so it is pointed at this instance's record right
  // before the script runs.
  script->DoLuaString(str::getFormatted("thisAnim = gAnimData[ '%s' ] ; thisAnim.current={ a='%s', kf=%d }; %s",
                                        LuaKey(), display, mKeyFrameIndex, keyframe.mArgument));

  str jumpto, target;
  double delay = kUnset, textureFrame = kUnset, defaultTime = kUnset;
  std::unique_ptr<TLuaTable> thisAnim(script->GetGlobalTable("thisAnim"));
  if (thisAnim) {
    jumpto = thisAnim->GetString("jumpto", str());
    target = thisAnim->GetString("switchtotimeline", str());
    delay = thisAnim->GetNumber("delay", kUnset);
    textureFrame = thisAnim->GetNumber("textureframe", kUnset);
    defaultTime = thisAnim->GetNumber("defaulttime", kUnset);
    thisAnim.reset();
    str clear;
    // The record persists, so a command left in it would act again at the next Lua keyframe.
    if (!jumpto.empty()) clear += "thisAnim.jumpto=nil; ";
    if (!target.empty()) clear += "thisAnim.switchtotimeline=nil; ";
    if (delay != kUnset) clear += "thisAnim.delay=nil; ";
    if (textureFrame != kUnset) clear += "thisAnim.textureframe=nil; ";
    if (defaultTime != kUnset) clear += "thisAnim.defaulttime=nil; ";
    if (!clear.empty()) script->DoLuaString(clear);
  }

  int answer = 0;
  // Set before the delay is worked out, which may fall back on it.
  if (defaultTime != kUnset) mDefaultTime = SaturateToInteger<int32_t>(defaultTime);
  if (!target.empty()) {
    if (SwitchToTimeline(target)) {
      // Keeps the -1 of SwitchToTimeline through the assignment at the end, unless a jumpto in the
      // same script picks a keyframe of the new timeline.
      next = -1;
      answer = 1;
    } else {
      zvWriteDbg(str::getFormatted(
          "Animation Lua command failed: switchtotimeline target timeline [%s] not found.", target));
    }
  }
  if (!jumpto.empty()) {
    next = jumpto.to_int();
    const char* text = jumpto.get_utf8();
    // A 0 is taken as an index if the text starts with '0'; otherwise the text is a keyframe name.
    if (next == 0 && !(text && text[0] == '0')) next = mTimeline ? mTimeline->GetKeyFrameByName(jumpto) : -1;
  }
  if (delay != kUnset) {
    // Holding keeps the index on this keyframe. With delay 500 on keyframe 3 and no jumpto, 4 is
    // saved, the answer is 500, and the next visit moves on to 4.
    mResumeIndex = next;
    mHolding = true;
    next = mKeyFrameIndex;
    // A delay of -1 waits until playback is resumed.
    if (SaturateToInteger<int32_t>(delay) == -1) {
      Pause(true);
      answer = 1;
    } else {
      answer = mTimeline ? mTimeline->GetFrameTime(SaturateToInteger<int32_t>(delay), mDefaultTime) : 0;
    }
  }
  if (textureFrame != kUnset) {
    if (!mHolding) {
      mResumeIndex = next;
      mHolding = true;
    }
    next = mKeyFrameIndex;
    mCurrentFrame = SaturateToInteger<int32_t>(textureFrame);
    // Without a delay the chosen frame stays for the default time; with one, the delay's answer
    // stands.
    if (delay == kUnset) answer = mTimeline ? mTimeline->GetFrameTime(-2, mDefaultTime) : 0;
  }
  mKeyFrameIndex = next;
  return CheckEnd() ? 1 : answer;
}

}  // namespace QL51
