// The XML form: a root element (any tag) with "img", "framelist" of "frame"
// elements (with "anchor" children), any number of "timeline" elements of
// "keyframe" elements, and an optional "script".
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/anim/animation_files.h"
#include "zv/tinyxml_loader.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

namespace {
// An attribute that is present but empty counts as missing.
bool Has(const TiXmlElement* e, const char* attribute) {
  const char* v = e->Attribute(attribute);
  return v && *v;
}

str Text(const TiXmlElement* e, const char* attribute) {
  const char* v = e->Attribute(attribute);
  return v ? str(v) : str();
}

// Up to six numbers, each after the next blank following the previous one.
void ReadTransform(const char* text, float* out) {
  out[0] = TAnimationFrame::kNoTransform;
  for (int i = 1; i < 6; ++i) out[i] = 0;
  const char* p = text;
  // Numbers that are missing stay 0: "1 0 0 1" gives 1, 0, 0, 1, 0, 0.
  for (int i = 0; i < 6; ++i) {
    out[i] = std::strtof(p, nullptr);
    p = std::strchr(p, ' ');
    if (!p) break;
    ++p;
  }
}

// The leading integer of the text, held inside the 32-bit range (one above
// its lowest value, so that counting from 1 cannot overflow).
int64_t ClampedInt(const char* text) {
  // strtoll itself stops at the 64-bit limits, so longer digit runs are held in range too:
  // "99999999999" becomes 2147483647.
  const long long v = std::strtoll(text, nullptr, 10);
  return v < -2147483647LL ? -2147483647LL : v > 2147483647LL ? 2147483647LL : v;
}

T2dKeyFrame ReadKeyFrame(const TiXmlElement* e) {
  T2dKeyFrame keyframe(T2dKeyFrame::kPause, 0, T2dKeyFrame::kNone);
  if (Has(e, "frame")) {
    // The file counts frames from 1 and mFrame from 0, so "3" becomes 2. The lowest clamped value,
    // -2147483647, still fits after the subtraction.
    keyframe.mFrame = int32_t(ClampedInt(e->Attribute("frame")) - 1);
    keyframe.mAction = T2dKeyFrame::kShowFrame;
  }
  keyframe.mName = Text(e, "name");
  // One action wins, in the order jumpto, switchtotimeline, lua, comment, and it replaces the
  // show-frame action set by "frame".
  if (Has(e, "jumpto")) {
    keyframe.mAction = T2dKeyFrame::kJumpTo;
    keyframe.mArgument = Text(e, "jumpto");
    keyframe.mFrame = 0;
  } else if (Has(e, "switchtotimeline")) {
    keyframe.mAction = T2dKeyFrame::kSwitchTimeline;
    keyframe.mArgument = Text(e, "switchtotimeline");
    keyframe.mFrame = 0;
  } else if (Has(e, "lua")) {
    keyframe.mAction = T2dKeyFrame::kLua;
    keyframe.mArgument = Text(e, "lua");
  } else if (Has(e, "comment")) {
    keyframe.mAction = T2dKeyFrame::kComment;
    keyframe.mArgument = Text(e, "comment");
  }
  // A missing or empty time means the default time, which is looked up during playback; it is not
  // the same as "pause" or 0.
  if (!Has(e, "time")) {
    keyframe.mTime = T2dKeyFrame::kDefaultTime;
  } else if (std::strcmp(e->Attribute("time"), "pause") == 0) {
    keyframe.mTime = T2dKeyFrame::kPause;
  } else {
    keyframe.mTime = int32_t(ClampedInt(e->Attribute("time")));
  }
  return keyframe;
}

// Writes a debug line, for a document that lacks a needed part, while RefuseDamaged writes an
// error for bad values. Both return false so that the caller can refuse in one statement, and both
// need a format with a single %s.
bool Refuse(const char* format, const str& name) {
  zvWriteDbg(str::getFormatted(format, name));
  return false;
}

bool RefuseDamaged(const char* format, const str& name) {
  zvWriteError(str::getFormatted(format, name));
  return false;
}
}  // namespace

bool zvParseXmlAnimation(const str& path, TAnimatedTextureData& data,
                         const boost::weak_ptr<TAnimatedTexture>& owner) {
  TiXmlDocument document;
  const bool loaded = zvLoadXmlFile(document, path);
  // Cleared before the checks, so a refused file leaves no timelines of an earlier read behind.
  data.mTimelines.clear();
  const str& name = data.mAssetName.empty() ? path : data.mAssetName;
  const TiXmlElement* root = loaded ? document.RootElement() : nullptr;
  if (!root) return Refuse("Animation %s does not contain a sequence node", name);
  const TiXmlElement* img = root->FirstChildElement("img");
  if (!img) return Refuse("Animation %s does not contain an img node", name);
  const TiXmlElement* framelist = root->FirstChildElement("framelist");
  if (!framelist) return Refuse("Animation %s does not contain a framelist node", name);
  // Counted first so that mFrames gets its full size at once; the loop below can then hold a
  // reference into it and look back at the previous frame.
  size_t count = 0;
  for (const TiXmlElement* f = framelist->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) ++count;
  if (count == 0) return Refuse("Animation %s does not contain any frames!", name);

  data.mAnimName = Text(root, "name");
  data.mSource = Text(root, "source");
  // Without regx the image keeps the registration point already in the data; with it, regy is
  // required as well.
  if (img->Attribute("regx")) {
    if (img->QueryIntAttribute("regx", &data.mImageRegX) != TIXML_SUCCESS ||
        img->QueryIntAttribute("regy", &data.mImageRegY) != TIXML_SUCCESS) {
      return RefuseDamaged("Animation %s has an img node without a whole regx and regy", name);
    }
  }
  // The results are ignored on purpose: a missing size leaves the value in the data as it was.
  img->QueryIntAttribute("w", &data.mImageWidth);
  img->QueryIntAttribute("h", &data.mImageHeight);
  data.mImageName = Text(img, "name");
  data.mMaskName = Text(img, "mask");

  data.mFrames.assign(count, TAnimationFrame());
  data.mMaxFrameWidth = data.mMaxFrameHeight = 0;
  size_t i = 0;
  for (const TiXmlElement* f = framelist->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame"), ++i) {
    TAnimationFrame& frame = data.mFrames[i];
    // The rectangle has no defaults: a frame that lacks one of the four numbers makes the whole
    // file fail.
    if (f->QueryIntAttribute("x", &frame.mX) != TIXML_SUCCESS || f->QueryIntAttribute("y", &frame.mY) != TIXML_SUCCESS ||
        f->QueryIntAttribute("w", &frame.mW) != TIXML_SUCCESS || f->QueryIntAttribute("h", &frame.mH) != TIXML_SUCCESS) {
      data.mFrames.clear();
      return RefuseDamaged("Animation %s has a frame without a whole x, y, w or h", name);
    }
    // The message is already written by the check, so this returns without another one.
    if (!zvFrameRectFits(frame, name)) {
      data.mFrames.clear();
      return false;
    }
    frame.mName = Text(f, "name");
    // Alpha is not inherited from the previous frame: without the attribute it is 1.
    frame.mAlpha = Has(f, "alpha") ? float(std::atof(f->Attribute("alpha"))) : 1.0f;
    if (f->Attribute("regx")) {
      f->QueryIntAttribute("regx", &frame.mRegX);
      f->QueryIntAttribute("regy", &frame.mRegY);
    } else if (i > 0) {
      frame.mRegX = data.mFrames[i - 1].mRegX;
      frame.mRegY = data.mFrames[i - 1].mRegY;
    }
    if (f->Attribute("xform")) {
      ReadTransform(f->Attribute("xform"), frame.mTransform);
    } else if (i > 0) {
      // The transform is inherited in the same way, all six values together.
      std::copy(data.mFrames[i - 1].mTransform, data.mFrames[i - 1].mTransform + 6, frame.mTransform);
    }
    for (const TiXmlElement* a = f->FirstChildElement("anchor"); a; a = a->NextSiblingElement("anchor")) {
      TAnimationAnchor anchor;
      anchor.mName = Text(a, "name");
      if (a->QueryIntAttribute("x", &anchor.mX) != TIXML_SUCCESS ||
          a->QueryIntAttribute("y", &anchor.mY) != TIXML_SUCCESS) {
        // Frames already read are dropped as well, so no partial list stays in the data.
        data.mFrames.clear();
        return RefuseDamaged("Animation %s has an anchor without a whole x or y", name);
      }
      frame.mAnchors.push_back(anchor);
    }
    data.mMaxFrameWidth = std::max(data.mMaxFrameWidth, frame.mW);
    data.mMaxFrameHeight = std::max(data.mMaxFrameHeight, frame.mH);
  }

  bool anyTimeline = false;
  for (const TiXmlElement* t = root->FirstChildElement("timeline"); t; t = t->NextSiblingElement("timeline")) {
    anyTimeline = true;
    // Unnamed timelines share the name "main", so a later one replaces an earlier one when it is
    // stored.
    const str timelineName = Has(t, "name") ? Text(t, "name") : str("main");
    const int64_t frameTime = t->Attribute("frametime") ? ClampedInt(t->Attribute("frametime")) : 0;
    boost::shared_ptr<TKeyFramedAnimation> timeline(new TKeyFramedAnimation(timelineName, unsigned(frameTime)));
    for (const TiXmlElement* k = t->FirstChildElement("keyframe"); k; k = k->NextSiblingElement("keyframe")) {
      timeline->GetKeyFrames().push_back(ReadKeyFrame(k));
    }
    // Stored after the last keyframe is added, because a jump may name a keyframe further down and
    // names are resolved here.
    zvStoreTimeline(data, timeline, owner);
  }
  // Depends on the elements found, not on their content: a timeline without keyframes still
  // prevents the default one.
  if (!anyTimeline) TAnimatedTexture::SetDefaultTimeline(data, owner);

  if (zvAnimReadOldScript()) {
    if (const TiXmlElement* script = root->FirstChildElement("script")) {
      // The attribute wins over the text inside the element.
      if (Has(script, "luascript")) {
        data.mScript = Text(script, "luascript");
      } else {
        // GetText gives null for an element without text, which becomes an empty script.
        data.mScript = script->GetText() ? str(script->GetText()) : str();
      }
    }
  }
  return true;
}

}  // namespace QL51
