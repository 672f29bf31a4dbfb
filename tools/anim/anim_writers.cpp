/*
 * Turns one AnimModel into the XML, "aniF" and "ANIM" forms, and builds the walking figure that
 * serves as a sample model. Each writer walks the model once from front to back, so the order of
 * the calls is the file layout and must not be changed on its own. The forms differ in what they
 * carry: XML leaves out values that are at their default, the "aniF" form writes every field, and
 * the "ANIM" form has no timelines. WalkModel and WalkSheet share the cell size constants and the
 * hand's movement, so a change to one has to be made in the other.
 */
#include "anim/anim_writers.h"

#include <cstdio>
#include <sstream>

#include "anim/byte_writer.h"

namespace zvanim {

// Works byte by byte, so UTF-8 sequences pass through untouched. The apostrophe is left alone
// because WriteXml puts its attributes in double quotes.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string XmlFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

std::string XmlBool(bool value) { return value ? "true" : "false"; }

namespace {
// A null text becomes an empty string, since building a std::string from null is undefined. The
// text ends at its first zero byte.
std::string S(const QL51::str& s) { return s.get_utf8() ? s.get_utf8() : ""; }
}  // namespace

std::string WriteXml(const AnimModel& m) {
  std::ostringstream x;
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x << "<sequence name=\"" << XmlEscape(m.name) << "\" source=\"" << XmlEscape(m.source) << "\">\n";
  x << "  <img regx=\"" << m.regX << "\" regy=\"" << m.regY << "\" w=\"" << m.width << "\" h=\"" << m.height
    << "\" name=\"" << XmlEscape(m.image) << "\"";
  if (!m.mask.empty()) x << " mask=\"" << XmlEscape(m.mask) << "\"";
  x << "/>\n  <framelist>\n";
  for (const QL51::TAnimationFrame& f : m.frames) {
    x << "    <frame x=\"" << f.mX << "\" y=\"" << f.mY << "\" w=\"" << f.mW << "\" h=\"" << f.mH << "\" name=\""
      << XmlEscape(S(f.mName)) << "\" alpha=\"" << f.mAlpha << "\" regx=\"" << f.mRegX << "\" regy=\"" << f.mRegY
      << "\"";
    // The six transform numbers go into one attribute parted by blanks, and only when the frame
    // has a transform; the binary forms write them for each frame.
    if (f.HasTransform()) {
      x << " xform=\"";
      for (int i = 0; i < 6; ++i) x << (i ? " " : "") << f.mTransform[i];
      x << "\"";
    }
    x << ">\n";
    for (const QL51::TAnimationAnchor& a : f.mAnchors) {
      x << "      <anchor name=\"" << XmlEscape(S(a.mName)) << "\" x=\"" << a.mX << "\" y=\"" << a.mY << "\"/>\n";
    }
    x << "    </frame>\n";
  }
  x << "  </framelist>\n";
  for (const TimelineModel& t : m.timelines) {
    x << "  <timeline name=\"" << XmlEscape(t.name) << "\" frametime=\"" << t.frameTime << "\">\n";
    for (const QL51::T2dKeyFrame& k : t.keyframes) {
      x << "    <keyframe";
      // XML counts frames from one and the model from zero, so mFrame 0 is written as frame="1".
      // WriteAni writes the index as it is.
      if (k.mAction == QL51::T2dKeyFrame::kShowFrame) x << " frame=\"" << k.mFrame + 1 << "\"";
      if (!k.mName.empty()) x << " name=\"" << XmlEscape(S(k.mName)) << "\"";
      // Indexed by the action's number, so the order here has to match the action values. Entries
      // 0 and 4 are blank because those actions have no argument attribute, and the test below
      // keeps them and numbers above 5 out.
      static const char* const kActionAttribute[] = {"", "jumpto", "switchtotimeline", "lua", "", "comment"};
      if (k.mAction >= 1 && k.mAction <= 5 && k.mAction != 4) {
        x << " " << kActionAttribute[k.mAction] << "=\"" << XmlEscape(S(k.mArgument)) << "\"";
      }
      // A pause is written as a word and a default time not at all; other times are written as
      // numbers.
      if (k.mTime == QL51::T2dKeyFrame::kPause) {
        x << " time=\"pause\"";
      } else if (k.mTime != QL51::T2dKeyFrame::kDefaultTime) {
        x << " time=\"" << k.mTime << "\"";
      }
      x << "/>\n";
    }
    x << "  </timeline>\n";
  }
  x << "</sequence>\n";
  return x.str();
}

std::string WriteAni(const AnimModel& m) {
  Bytes b;
  b.Raw("aniF", 4);
  b.AniString(m.name);
  b.AniString(m.source);
  b.I32(m.regX);
  b.I32(m.regY);
  b.I32(m.width);
  b.I32(m.height);
  b.AniString(m.image);
  b.AniString(m.mask);
  // The counts of frames, anchors, timelines and keyframes go out through I16 in this form, while
  // WriteAnm uses I32 for its counts.
  b.I16(int(m.frames.size()));
  for (const QL51::TAnimationFrame& f : m.frames) {
    b.I32(f.mX);
    b.I32(f.mY);
    b.I32(f.mW);
    b.I32(f.mH);
    b.AniString(S(f.mName));
    b.F32(f.mAlpha);
    b.I32(f.mRegX);
    b.I32(f.mRegY);
    for (float v : f.mTransform) b.F32(v);
    b.I16(int(f.mAnchors.size()));
    for (const QL51::TAnimationAnchor& a : f.mAnchors) {
      b.AniString(S(a.mName));
      b.I32(a.mX);
      b.I32(a.mY);
    }
  }
  b.I16(int(m.timelines.size()));
  for (const TimelineModel& t : m.timelines) {
    b.AniString(t.name);
    b.I32(t.frameTime);
    b.I16(int(t.keyframes.size()));
    for (const QL51::T2dKeyFrame& k : t.keyframes) {
      // All five fields are written whatever the action is, so a jump also carries its mFrame, and
      // the special times go out as their raw numbers.
      b.I32(k.mFrame);
      b.I8(k.mAction);
      b.AniString(S(k.mName));
      b.AniString(S(k.mArgument));
      b.I32(k.mTime);
    }
  }
  return b.Out();
}

// Each section starts with a four-letter tag. The field order is not that of WriteAni: the
// registration point comes before the frame's rectangle, the frame's name follows the transform,
// and an anchor's name follows its position.
std::string WriteAnm(const AnimModel& m, int version, bool withScript) {
  Bytes b;
  b.Raw("ANIM", 4);
  b.I32(0);
  b.I32(version);
  b.AnmString(m.name);
  b.AnmString(m.source);
  b.Raw("IMGN", 4);
  b.I32(m.regX);
  b.I32(m.regY);
  b.I32(m.width);
  b.I32(m.height);
  // Only version 1 has these four floats; later versions go straight from the size to the image
  // name.
  if (version == 1) {
    for (int i = 0; i < 4; ++i) b.F32(0);
  }
  b.AnmString(m.image);
  b.AnmString(m.mask);
  b.Raw("FRMS", 4);
  b.I32(int32_t(m.frames.size()));
  for (const QL51::TAnimationFrame& f : m.frames) {
    b.I32(f.mRegX);
    b.I32(f.mRegY);
    b.I32(f.mX);
    b.I32(f.mY);
    b.I32(f.mW);
    b.I32(f.mH);
    if (version >= 2) b.F32(f.mAlpha);
    for (float v : f.mTransform) b.F32(v);
    b.AnmString(S(f.mName));
    b.I32(int32_t(f.mAnchors.size()));
    for (const QL51::TAnimationAnchor& a : f.mAnchors) {
      b.I32(a.mX);
      b.I32(a.mY);
      b.AnmString(S(a.mName));
    }
  }
  if (withScript) {
    b.Raw("SCRP", 4);
    b.AnmString("-- walking");
  }
  return b.Out();
}

namespace {
const int kFrames = 4, kW = 32, kH = 48;
}

uint32_t WalkHeadColour(int frame) {
  // The frame number wraps, so frame 5 gets the colour of frame 1, green. It must not be negative,
  // because the remainder would then be a negative index.
  static const uint32_t kHeads[kFrames] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  return kHeads[frame % kFrames];
}

AnimModel WalkModel(const std::string& imageName) {
  AnimModel m;
  m.name = "walk";
  m.source = "walk_anim_gen";
  m.image = imageName;
  m.width = kFrames * kW;
  m.height = kH;
  for (int i = 0; i < kFrames; ++i) {
    QL51::TAnimationFrame f;
    f.mName = QL51::str::getFormatted("walk%d", i + 1);
    f.mX = i * kW;
    f.mY = 0;
    f.mW = kW;
    f.mH = kH;
    // The registration point is (16, 47): the middle of the cell and its bottom row, where the
    // legs end.
    f.mRegX = kW / 2;
    f.mRegY = kH - 1;
    QL51::TAnimationAnchor hand;
    hand.mName = "hand";
    hand.mX = 24;
    // The anchor is at y 24 in even frames and 26 in odd ones, which is the middle of the hand's
    // rows in WalkSheet (22 to 26, then 24 to 28).
    hand.mY = 24 + (i % 2) * 2;
    f.mAnchors.push_back(hand);
    m.frames.push_back(f);
  }
  TimelineModel walk;
  walk.name = "walk";
  walk.frameTime = 125;
  for (int i = 0; i < kFrames; ++i) {
    // Only the first keyframe is named "step", which gives the jump below its target.
    walk.keyframes.push_back(QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, i, QL51::T2dKeyFrame::kShowFrame,
                                               i == 0 ? "step" : ""));
  }
  // The jump names its target instead of giving an index, and closes the loop after the fourth
  // frame.
  walk.keyframes.push_back(QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, 0, QL51::T2dKeyFrame::kJumpTo, "", "step"));
  TimelineModel stand;
  stand.name = "stand";
  stand.frameTime = 0;
  stand.keyframes.push_back(QL51::T2dKeyFrame(QL51::T2dKeyFrame::kPause, 0, QL51::T2dKeyFrame::kShowFrame));
  m.timelines.push_back(walk);
  m.timelines.push_back(stand);
  return m;
}

std::vector<uint32_t> WalkSheet(int* width, int* height) {
  *width = kFrames * kW;
  *height = kH;
  // Pixels start as zero, fully transparent, so whatever the fills leave alone is see-through.
  std::vector<uint32_t> px(size_t(*width) * kH, 0u);
  // Fills from x0, y0 up to but not including x1, y1. It clips to the whole sheet and not to one
  // cell, so the shapes below must stay within their 32 columns.
  auto fill = [&](int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (x >= 0 && x < *width && y >= 0 && y < kH) px[size_t(y) * *width + x] = c;
      }
    }
  };
  for (int i = 0; i < kFrames; ++i) {
    const int o = i * kW;
    fill(o + 10, 2, o + 22, 14, WalkHeadColour(i));        // head
    fill(o + 12, 14, o + 20, 32, 0xFF808080u);            // body
    // Only the first two frames use the swing. The legs start at columns 16 and 13 in frame 0, at
    // 8 and 21 in frame 1, and at 12 and 17 in frames 2 and 3.
    const int swing = (i % 2 == 0) ? 4 : -4;              // legs apart or crossed
    fill(o + 12 + (i < 2 ? swing : 0), 32, o + 15 + (i < 2 ? swing : 0), 48, 0xFF404040u);
    fill(o + 17 - (i < 2 ? swing : 0), 32, o + 20 - (i < 2 ? swing : 0), 48, 0xFF404040u);
    fill(o + 20, 22 + (i % 2) * 2, o + 26, 26 + (i % 2) * 2, 0xFFFFC080u);  // hand
  }
  return px;
}

}  // namespace zvanim
