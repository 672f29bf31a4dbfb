// Rich text: a string with markup laid out into lines of styled runs for a
// box, with the questions asked of the result (the link under a point, the
// bounds, how far the text scrolls). TTextState reads the markup's tags and
// holds the style stacks while a layout runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TMvecFont;
class TTexture;
class TTextGraphic_DrawContext;

// Alignment and wrap flags of a text box.
enum : uint32_t {
  kHAlignLeft = 0,
  kHAlignCenter = 1,
  kHAlignRight = 2,
  kVAlignTop = 0,
  kVAlignCenter = 4,
  kVAlignBottom = 8,
  kNoWrap = 16,
};

struct TFont {
  str face;
  int32_t size = 16;
  TColor color;
};

class TTextState {
 public:
  // Depth of the font and alignment stacks; deeper nesting is counted but
  // reads and writes stay on the deepest entry.
  static const int kLevels = 32;
  // Sizes and positions given to text in pixels (font sizes, outline sizes,
  // tab positions) are held within this many pixels either way, far beyond
  // any screen: glyph scales, line heights and the rasteriser's tables then
  // stay bounded.
  static constexpr int32_t kMaxSize = 2048;

  // The pixels, or the bound nearer to them with a Warning naming `what`.
  static int32_t BoundSize(long long pixels, const char* what);

  TTextState();

  void Reset();
  void PushJustify(int alignment);
  void PopJustify();
  // The alignment entry for the current level (-1: the graphic's flags).
  int GetJustify() const;
  // The font entry for the current level.
  TFont& GetCurrentFont();

  // Reads the tag starting at pos into out (lower-cased outside attribute
  // values, blanks outside quotes dropped); returns the index behind it, or
  // 0 when there is no complete tag there.
  static int GetTag(const str& text, int pos, str* out);
  // True when the tag's name begins with name.
  static bool IsTag(const str& tag, const char* name);
  // The quoted value following the first occurrence of name in the tag.
  static bool GetAttribute(const str& tag, const char* name, str* out);
  // Applies the tag at pos; false when there is none. A tag that is not
  // known is consumed and ignored.
  bool ParseTag(const str& text, int pos, int* length, bool* lineBreak, int* pad, bool* cursor,
                bool* alignmentChanged, int* tab);

  TFont mFonts[kLevels];
  int32_t mFontLevel = 0;
  bool mBold = false;
  bool mItalic = false;
  bool mUnderline = false;
  int32_t mJustify[kLevels];
  int32_t mJustifyLevel = 0;
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize = 0;
  TColor mOutlineColor;
  int32_t mOutlineTrack = 0;  // 1 wide, 0 narrow
};

// One stretch of characters drawn in one style.
struct TTextRun {
  TMvecFont* mFont = nullptr;  // owned by the font cache
  float mScale = 0;            // font units to quarter pixels
  int32_t mSize = 0;           // pixels; 0 for a run without characters
  int32_t mBaseline = 0;       // quarter pixels below the line's top
  TMvecFont* mPreferredFont = nullptr;  // the styled font when drawn in the fallback
  TColor mColor;
  bool mBold = false;
  bool mItalic = false;
  bool mUnderline = false;
  bool mCursor = false;
  int32_t mStart = 0;  // first and last character, inclusive
  int32_t mEnd = -2;   // -2 while open; below mStart when empty
  int32_t mX = 0;      // pixels within the line, before alignment
  int32_t mXEnd = 0;
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize = 0;
  TColor mOutlineColor;
  int32_t mOutlineTrack = 0;
  int32_t mTab = 0;  // quarter pixels, 0 for none
  int32_t mFontLevel = 0;
};

struct TTextLine {
  int32_t mHeight = 0;  // pixels
  float mMaxOutline = 0;
  int32_t mMaxBaseline = 0;  // quarter pixels
  int32_t mAnchorX = 0;      // pixels
  float mOffsetX = 0;        // pixels
  std::vector<TTextRun> mRuns;
};

class TTextGraphic {
 public:
  TTextGraphic(const str& text, uint32_t width, uint32_t height, uint32_t flags, const str& font,
               uint32_t lineHeight, const TColor& color);
  virtual ~TTextGraphic();
  TTextGraphic(const TTextGraphic&) = delete;
  TTextGraphic& operator=(const TTextGraphic&) = delete;

  // A new cached text graphic for the box; the caller owns it.
  static TTextGraphic* Create(const str& text, uint32_t width, uint32_t height, uint32_t flags, const str& font,
                              uint32_t lineHeight, const TColor& color);

  // Draws the text with its top left at the position: into the target
  // texture's pixels (locked while the text is drawn) when one is given,
  // else on the current render target, moved by the current viewport.
  // Nothing for a negative scale; lines whose nominal bottom lies outside 0
  // to the clip height are skipped.
  virtual void Draw(const TVec2& position, unsigned clipHeight, float scale, float alpha,
                    boost::shared_ptr<TTexture> target);

  // Each setter lays the text out again when the value changes.
  void SetText(const str& text);
  void SetFont(const str& font);  // empty: the built-in font
  void SetFlags(uint32_t flags);
  void SetLineHeight(uint32_t pixels);
  void SetColor(const TColor& color);
  void SetTextRect(uint32_t width, uint32_t height);
  void SetRotation(float degrees, uint32_t originX, uint32_t originY);
  void SetLinePadding(int32_t pixels) { mLinePadding = pixels; }
  void SetAlphaBlend() {
    mAlphaBlend = true;
    mCopyPixels = false;
  }
  void SetScroll(float lines) { mScroll = lines; }

  const str& GetText() const { return mText; }
  uint32_t GetFlags() const { return mFlags; }
  int GetLineCount() const { return int(mLines.size()); }
  const str& GetFont() const { return mFontName; }
  float GetAngleOfRotation() const;
  const std::vector<std::shared_ptr<TTextLine>>& GetLines() const { return mLines; }
  int32_t GetTotalHeight() const { return mTotalHeight; }
  int32_t GetVerticalOrigin() const { return mVerticalOrigin; }
  float GetVerticalOffset() const { return mVerticalOffset; }

  // Index of the first line shown when the last line sits at the box's
  // bottom; 0 when everything fits.
  int GetMaxScroll(float scale) const;
  // Fills the rectangle that the shown lines cover; returns its top.
  int GetTextBounds(TRect* rect, float scale) const;
  // The link id of the run under the point, "" for none.
  str Pick(const TPoint& point) const;
  // Hovers the link under the point (none for null); true when that changed.
  bool Rollover(const TPoint* point);
  const str& GetHoveredLink() const { return mHoveredLink; }
  bool IsCodePointPrintable(uint32_t codePoint, bool useDefault) const;

  // One wrap rule of older layouts: a character that overflows a line
  // without blanks stays on it.
  static bool mLegacyLineWrap;

 protected:
  friend class TTextGraphic_DrawContext;
  void RenderText();

  str mText;
  TTextState mState;
  int32_t mVerticalOrigin = 0;
  int32_t mTotalHeight = 0;
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  float mCos = 1;
  float mSin = 0;
  uint32_t mOriginX = 0;
  uint32_t mOriginY = 0;
  bool mCopyPixels = false;
  bool mAlphaBlend = false;
  int32_t mLinePadding = 0;
  std::vector<std::shared_ptr<TTextLine>> mLines;
  str mFontName;
  uint32_t mLineHeight = 0;
  TColor mColor;
  float mScroll = 0;
  float mVerticalOffset = 0;
  str mHoveredLink;
  uint32_t mFlags = 0;
};

}  // namespace QL51
