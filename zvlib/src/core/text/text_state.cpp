/*
 * Reads markup tags out of running text and keeps the style they leave in force: font, alignment,
 * bold, italic, underline, link and outline. ParseTag is the way in: it has GetTag cut one
 * normalised tag at a position, picks the branch with IsTag, reads values with GetAttribute and
 * changes the state. Fonts and alignments are stacks of kLevels slots, whose level counters may
 * run past the last slot so that opening and closing tags still pair up.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "zv/diagnostic.h"
#include "zv/text_graphic.h"

namespace QL51 {

namespace {

// Tags are cut at this many characters.
const int kMaxTagLength = 128;

// Turns a level counter that may have run past the stack into a valid slot: level kLevels + 1
// reads slot kLevels - 1.
int Bounded(int level) {
  if (level < 0) return 0;
  return level < TTextState::kLevels ? level : TTextState::kLevels - 1;
}

// "#RRGGBB" or "RRGGBB"; with allowAlpha, exactly eight digits are RRGGBBAA.
TColor ParseColor(const str& value, bool allowAlpha) {
  const char* digits = value.get_utf8();
  if (*digits == '#') ++digits;
  // "#FF8000" gives 255, 128, 0 with alpha 255. With allowAlpha, "FF800040" gives alpha 64, and
  // the shift below leaves the same FF8000 for the other three channels.
  unsigned long v = std::strtoul(digits, nullptr, 16);
  unsigned alpha = 255;
  if (allowAlpha && std::strlen(digits) == 8) {
    alpha = unsigned(v & 0xFF);
    v >>= 8;
  }
  TColor c;
  c.Init(unsigned(v >> 16 & 0xFF), unsigned(v >> 8 & 0xFF), unsigned(v & 0xFF), alpha);
  return c;
}

}  // namespace

// Clamps to -kMaxSize..kMaxSize with a warning that names `what`. The wide parameter lets a value
// be judged before it is narrowed to 32 bits.
int32_t TTextState::BoundSize(long long pixels, const char* what) {
  if (pixels >= -kMaxSize && pixels <= kMaxSize) return int32_t(pixels);
  const int32_t bounded = pixels < 0 ? -kMaxSize : kMaxSize;
  zvWriteWarning(str::getFormatted("Text %s %s is beyond %d pixels; %d is used", what,
                                   std::to_string(pixels).c_str(), kMaxSize, bounded));
  return bounded;
}

TTextState::TTextState() {
  for (auto& j : mJustify) j = 0;
  Reset();
}

void TTextState::Reset() {
  // The bottom slot holds -1, which no tag pushes (they push 0, 1 or 2), so it tells that no
  // alignment tag is open. Higher slots may stay stale, since PushJustify writes a slot before it
  // is read.
  mJustify[0] = -1;
  mFontLevel = 0;
  mJustifyLevel = 0;
  mBold = mItalic = mUnderline = false;
  mLinkId = "";
  mLinkColor = TColor();
  mOutlineSize = 0;
  mOutlineColor = TColor();
  mOutlineTrack = 0;
}

void TTextState::PushJustify(int alignment) {
  ++mJustifyLevel;
  // Beyond the last slot only the level is counted, and the alignment is not stored; the matching
  // PopJustify then still returns to the right level.
  if (mJustifyLevel < kLevels) mJustify[mJustifyLevel] = alignment;
}

void TTextState::PopJustify() {
  if (mJustifyLevel > 0) --mJustifyLevel;
}

int TTextState::GetJustify() const { return mJustify[Bounded(mJustifyLevel)]; }

TFont& TTextState::GetCurrentFont() { return mFonts[Bounded(mFontLevel)]; }

// Copies the tag at pos into out in normal form and returns the position after it, or 0 when no
// tag starts there or the text ends first. Spaces outside quotes go and letters before a '='
// become lower case, so <FONT Size="12"> comes out as <fontsize="12">.
int TTextState::GetTag(const str& text, int pos, str* out) {
  *out = "";
  const int n = text.length_u();
  if (pos < 0 || pos >= n || text[pos] != '<') return 0;
  bool quoted = false;
  bool keepCase = false;
  int length = 0;
  for (int i = pos; i < n; ++i) {
    unsigned c = text[i];
    if (c == ' ') {
      keepCase = false;
      if (!quoted) continue;
    } else if (c == '=') {
      keepCase = true;
    }
    if (!keepCase && c >= 'A' && c <= 'Z') c += 'a' - 'A';
    *out += str(int(c));
    ++length;
    if (c == '"' || c == '\'') quoted = !quoted;
    // A tag that reaches the limit is handed over as it stands, without its '>', and the text
    // after the cut is no longer part of it.
    if (c == '>' || length >= kMaxTagLength) return i + 1;
  }
  return 0;
}

// Compares only the start of the tag, because GetTag has removed the space that would end the
// name. ParseTag must therefore test a longer name before a shorter one that begins it, as "br"
// before "b".
bool TTextState::IsTag(const str& tag, const char* name) {
  const char* t = tag.get_utf8();
  return t[0] == '<' && std::strncmp(t + 1, name, std::strlen(name)) == 0;
}

// Gives the text between the first quote after the name and the next one. Without the name or
// either quote it returns false and leaves out untouched.
bool TTextState::GetAttribute(const str& tag, const char* name, str* out) {
  const std::string t = tag.get_utf8();
  const size_t at = t.find(name);
  if (at == std::string::npos) return false;
  size_t open = t.find('"', at);
  if (open == std::string::npos) open = t.find('\'', at);
  if (open == std::string::npos) return false;
  size_t close = t.find('"', open + 1);
  if (close == std::string::npos) close = t.find('\'', open + 1);
  if (close == std::string::npos) return false;
  *out = str(t.c_str() + open + 1, close - open - 1);
  return true;
}

// Returns true for an unknown tag too, so that the caller can skip its length. Apart from tab,
// which is zeroed at once, the outputs are written only when a tag sets them, so the caller must
// initialise them.
bool TTextState::ParseTag(const str& text, int pos, int* length, bool* lineBreak, int* pad,
                          bool* cursor, bool* alignmentChanged, int* tab) {
  *tab = 0;
  str tag;
  const int end = GetTag(text, pos, &tag);
  if (end == 0) return false;
  *length = end - pos;
  str value;
  if (IsTag(tag, "br")) {
    *lineBreak = true;
    if (GetAttribute(tag, "pad", &value)) *pad = value.to_int();
  } else if (IsTag(tag, "/p")) {
    *lineBreak = true;
  } else if (IsTag(tag, "a")) {
    if (GetAttribute(tag, "id", &value)) mLinkId = value;
    mLinkColor = GetAttribute(tag, "color", &value) ? ParseColor(value, false) : GetCurrentFont().color;
  } else if (IsTag(tag, "/a")) {
    mLinkId = "";
    mLinkColor = GetCurrentFont().color;
  } else if (IsTag(tag, "b")) {
    mBold = true;
  } else if (IsTag(tag, "/b")) {
    mBold = false;
  } else if (IsTag(tag, "i")) {
    mItalic = true;
  } else if (IsTag(tag, "/i")) {
    mItalic = false;
  } else if (IsTag(tag, "u")) {
    mUnderline = true;
  } else if (IsTag(tag, "/u")) {
    mUnderline = false;
  } else if (IsTag(tag, "cursor")) {
    *cursor = true;
  } else if (IsTag(tag, "center")) {
    PushJustify(1);
    *alignmentChanged = true;
  } else if (IsTag(tag, "/center") || IsTag(tag, "/left") || IsTag(tag, "/right")) {
    PopJustify();
    *alignmentChanged = true;
  } else if (IsTag(tag, "left")) {
    PushJustify(0);
    *alignmentChanged = true;
  } else if (IsTag(tag, "right")) {
    PushJustify(2);
    *alignmentChanged = true;
  } else if (IsTag(tag, "font")) {
    ++mFontLevel;
    if (mFontLevel < kLevels) {
      TFont& font = mFonts[mFontLevel];
      // A nested font starts as a copy of the one around it, so attributes it leaves out are
      // inherited. Past the last slot the tag's attributes are ignored.
      font = mFonts[mFontLevel - 1];
      if (GetAttribute(tag, "size", &value)) font.size = BoundSize(value.to_int(), "font size");
      if (GetAttribute(tag, "color", &value)) font.color = ParseColor(value, true);
      if (GetAttribute(tag, "face", &value)) font.face = value;
    }
  } else if (IsTag(tag, "/font")) {
    if (mFontLevel > 0) --mFontLevel;
  } else if (IsTag(tag, "outline")) {
    if (GetAttribute(tag, "color", &value)) mOutlineColor = ParseColor(value, false);
    if (GetAttribute(tag, "track", &value)) {
      if (value == "wide") mOutlineTrack = 1;
      else if (value == "narrow") mOutlineTrack = 0;
    } else {
      // No track attribute means 0, while a value other than the two known words keeps the track
      // in force.
      mOutlineTrack = 0;
    }
    mOutlineSize = GetAttribute(tag, "size", &value) ? float(BoundSize(value.to_int(), "outline size")) : 2.0f;
  } else if (IsTag(tag, "/outline")) {
    mOutlineSize = 0;
    mOutlineColor = TColor();
    mOutlineTrack = 0;
  } else if (IsTag(tag, "tab")) {
    // Bounded before the multiplication, so the result stays within four times kMaxSize.
    if (GetAttribute(tag, "pos", &value)) *tab = BoundSize(value.to_int(), "tab position") * 4;
  }
  return true;
}

}  // namespace QL51
