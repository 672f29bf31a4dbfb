/*
 * Lays out tagged text into lines of runs, the form that drawing, bounds and link picking work
 * from. A setter that changes something calls RenderText, which throws the lines away and builds
 * them again from mText. Runs hold index ranges into mText, both ends included, along with a copy
 * of the style in force, so neither text nor style may change without a new layout. Widths add up
 * in quarter pixels and become whole pixels when stored. Hovering is the exception: it only
 * changes an id that is compared while drawing.
 */
#include "zv/text_graphic.h"

#include <algorithm>
#include <cmath>

#include "zv/diagnostic.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"
#include "zv/str_format.h"

namespace QL51 {

bool TTextGraphic::mLegacyLineWrap = false;

namespace {

const char kFallbackFont[] = "fonts/default.mvec";
const uint32_t kSoftHyphen = 0xAD;

// Quarter pixels to whole pixels, rounding half away from zero first.
int Pixel(float quarters) { return int(std::round(quarters)) / 4; }

bool HasGlyph(const TMvecFont* font, uint32_t c) { return font && font->GetGlyphIndex(c) >= 0; }

}  // namespace

TTextGraphic::TTextGraphic(const str& text, uint32_t width, uint32_t height, uint32_t flags,
                           const str& font, uint32_t lineHeight, const TColor& color)
    : mText(text),
      mWidth(width),
      mHeight(height),
      mFontName(font.empty() ? str("__DEFAULT") : font),
      mLineHeight(lineHeight),
      mColor(color),
      mFlags(flags) {
  // Every new graphic starts the next drawing with a fresh rasteriser and an
  // empty span cache.
  TZvMiniVecDraw::GetInstance();
  TZvMiniVecDraw::DestroyInstance();
  RenderText();
}

TTextGraphic::~TTextGraphic() = default;

void TTextGraphic::SetText(const str& text) {
  if (text == mText) return;
  mText = text;
  RenderText();
}

void TTextGraphic::SetFont(const str& font) {
  // The default name is put in before the comparison, so a repeated empty name causes no new
  // layout.
  const str name = font.empty() ? str("__DEFAULT") : font;
  if (name == mFontName) return;
  mFontName = name;
  RenderText();
}

void TTextGraphic::SetFlags(uint32_t flags) {
  if (flags == mFlags) return;
  mFlags = flags;
  RenderText();
}

void TTextGraphic::SetLineHeight(uint32_t pixels) {
  if (pixels == mLineHeight) return;
  mLineHeight = pixels;
  RenderText();
}

void TTextGraphic::SetColor(const TColor& color) {
  if (color == mColor) return;
  mColor = color;
  RenderText();
}

void TTextGraphic::SetTextRect(uint32_t width, uint32_t height) {
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  RenderText();
}

void TTextGraphic::SetRotation(float degrees, uint32_t originX, uint32_t originY) {
  const double radians = double(degrees) * M_PI / 180.0;
  float c = float(std::cos(radians));
  float s = float(std::sin(radians));
  // A full turn leaves a sine of about -2e-16 instead of 0. Snapping it lets the comparison below
  // see no change and lets DrawRun skip its rotation step.
  if (std::fabs(c - 1) < 0.0001f && std::fabs(s) < 0.0001f) {
    c = 1;
    s = 0;
  }
  if (c == mCos && s == mSin && originX == mOriginX && originY == mOriginY) return;
  mCos = c;
  mSin = s;
  mOriginX = originX;
  mOriginY = originY;
  RenderText();
}

// The result is in radians, although SetRotation takes degrees.
float TTextGraphic::GetAngleOfRotation() const { return std::atan2(mSin, mCos); }

// Three nested loops build lines, runs within a line and characters within a run. A tag, a font
// switch, a soft hyphen or a line break closes a run, and pos then stands where the next one
// starts. useFallback and the parsed tag state carry over from line to line.
void TTextGraphic::RenderText() {
  mLines.clear();
  mState.Reset();
  mState.mFonts[0] = TFont{mFontName, TTextState::BoundSize(mLineHeight, "line height"), mColor};
  TFontData* fonts = TFontData::GetInstance();
  TMvecFont* fallback = fonts->GetMvec(kFallbackFont);
  const int n = mText.length_u();
  int pos = 0;
  bool useFallback = false;
  int previousPos = 0;
  bool hasPending = false;
  // An alignment tag ends its line and applies from the next one on.
  int pendingAlignment = -1;
  mTotalHeight = 0;

  while (pos < n) {
    auto line = std::make_shared<TTextLine>();
    bool lineDone = false;
    int pad = 0;
    bool alignmentChanged = false;
    bool previousItalic = false;
    bool firstGlyph = true;
    float x = 0, lead = 0, overhang = 0;
    // breakPos and breakX mark the last space and the width before it; a breakX of 0 stands for no
    // usable space.
    int breakPos = pos;
    float breakX = 0;
    int hyphenPos = -1, hyphenRunEnd = -1;
    float hyphenX = 0, hyphenWidth = 0, outlineExtra = 0;

    while (pos < n && !lineDone) {
      // A new run in the current style.
      TTextRun run;
      {
        const TFont& style = mState.GetCurrentFont();
        TMvecFont* styled = fonts->GetMvec(style.face);
        run.mFont = useFallback ? fallback : styled;
        run.mPreferredFont = useFallback ? styled : nullptr;
        if (run.mFont) {
          const float height = run.mFont->GetAscent() + run.mFont->GetDescent();
          // The scale turns font units into quarter pixels. Size 20 with a line percent of 1 and a
          // font height of 40 gives 2 per unit, so 40 units come to 80 quarters, or 20 pixels.
          run.mScale = height > 0 ? style.size * run.mFont->GetLinePercent() * 4 / height : 0;
          run.mBaseline = int(run.mScale * (run.mFont->GetAscent() + run.mFont->GetLeading(true)));
        }
        run.mSize = style.size;
        run.mColor = style.color;
        run.mBold = mState.mBold;
        run.mItalic = mState.mItalic;
        run.mUnderline = mState.mUnderline;
        run.mLinkId = mState.mLinkId;
        run.mLinkColor = mState.mLinkColor;
        run.mOutlineSize = mState.mOutlineSize;
        run.mOutlineColor = mState.mOutlineColor;
        run.mOutlineTrack = mState.mOutlineTrack;
        run.mStart = pos;
        run.mFontLevel = mState.mFontLevel;
      }
      run.mX = Pixel(x);
      float italicShift = 0;
      if (run.mItalic != previousItalic && run.mFont) {
        const float d = run.mItalic ? run.mFont->GetDescent() : run.mFont->GetAscent();
        italicShift = d * run.mScale / 3;
        x += italicShift;
      }
      // A character, a cursor or a tag that ends the line makes a run count. Any other run gets no
      // height below, so a font size replaced before its first character does not raise the line.
      bool counted = false;

      // -2 marks an open run. -1 cannot serve, because an empty run at the start of the text ends
      // at pos - 1, which is -1.
      while (run.mEnd == -2) {
        int length = 0;
        bool cursor = false;
        int tab = 0;
        if (mState.ParseTag(mText, pos, &length, &lineDone, &pad, &cursor, &alignmentChanged, &tab)) {
          if (cursor) {
            x -= italicShift;
            counted = true;
          } else if (lineDone) {
            counted = true;
          }
          run.mEnd = pos - 1;
          run.mCursor = cursor;
          pos += length;
          if (alignmentChanged) lineDone = true;
          if (tab) {
            x = float(tab);
            run.mTab = tab;
          }
          italicShift = 0;
          continue;
        }

        uint32_t c = mText[pos];
        int p = pos;
        if (c == '\\') {
          if (pos + 1 < n) c = mText[pos + 1];
          p = pos + 1;
        }
        if (c == ' ') {
          breakPos = p;
          breakX = x;
          // A later space is the break to use, so an earlier soft hyphen is forgotten.
          hyphenPos = -1;
        }
        bool switched = false;
        int glyph = -1;
        const float xBefore = x;
        if (!run.mFont) {
          zvWriteError(str::getFormatted("FONT missing in text when attempting to render string %s.", mText));
        } else if (run.mPreferredFont && HasGlyph(run.mPreferredFont, c)) {
          // Back to the styled font: the character starts the next run.
          useFallback = false;
          run.mEnd = previousPos;
          // Stepping back cancels the advance at the loop's end: pos stays, and the next run reads
          // the same character with the styled font.
          p = pos - 1;
          switched = true;
        } else if ((glyph = run.mFont->GetGlyphIndex(c)) < 0 && HasGlyph(fallback, c) && run.mFont != fallback) {
          useFallback = true;
          run.mEnd = pos;
          p = pos - 1;
          switched = true;
        } else if (glyph >= 0 || (glyph = run.mFont->GetShownGlyphIndex(c)) >= 0) {
          // A character neither font has is measured as the glyph shown for
          // it, the replacement character.
          const TMvecFont& font = *run.mFont;
          const float start = x + overhang;
          float a = font.GetGlyphAdvance(glyph);
          if (mState.mOutlineTrack == 1 && run.mScale > 0) a += mState.mOutlineSize * 8 / run.mScale;
          outlineExtra += mState.mOutlineSize * 2 * run.mScale;
          const float m = font.GetGlyphMaxX(glyph);
          if (a < m) {
            // Ink wider than the advance must still fit, so x runs to the ink's edge and overhang
            // takes the next glyph back. At scale 2, advance 10 and right edge 12 add 24 with an
            // overhang of -4, and the next glyph starts at 20.
            x = start + m * run.mScale;
            overhang = run.mScale * (a - m);
          } else {
            x = start + a * run.mScale;
            overhang = 0;
          }
          if (c == kSoftHyphen) hyphenWidth = std::max(a, m) * run.mScale;
          if (firstGlyph) {
            // The first glyph's ink is put 4 quarters from the left: scale 2 and left edge 3 give
            // a lead of -2, and -2 + 6 is 4.
            lead = 4 - run.mScale * font.GetGlyphMinX(glyph);
            x += lead;
            outlineExtra += mState.mOutlineSize * 2 * run.mScale;
            firstGlyph = false;
          }
        }

        if (!switched) {
          if (c == '\n') {
            run.mEnd = p - 1;
            lineDone = true;
          } else if (!(mFlags & kNoWrap) && std::round(x + 4) > float(mWidth) * 4) {
            // One pixel of the width stays free: a width of 100 wraps once x rounds above 396
            // quarters.
            if (hyphenPos >= 0) {
              // Break at the soft hyphen: the run that ended before it now
              // ends with it, and the runs behind it go.
              while (run.mEnd != hyphenRunEnd && !line->mRuns.empty()) {
                run = line->mRuns.back();
                line->mRuns.pop_back();
              }
              run.mEnd = hyphenPos;
              p = hyphenPos;
              x = hyphenX;
            } else if (breakX == 0) {
              // A character that starts its line stays even if it is too wide. Moved on, it would
              // meet the same test on each new line and pos would never advance.
              if (p == breakPos || mLegacyLineWrap) {
                run.mEnd = p;
              } else {
                // The character moves to the next line, and so does its width.
                p = p - 1;
                run.mEnd = p;
                x = xBefore;
              }
            } else {
              // The space itself falls into no run: with "ab cd" broken at d, the run ends at 1
              // and the next line starts at 3.
              run.mEnd = breakPos - 1;
              while (breakPos < run.mStart && !line->mRuns.empty()) {
                run = line->mRuns.back();
                line->mRuns.pop_back();
                run.mEnd = breakPos - 1;
                // Text behind the space is read again, tags included, so the font level goes back
                // to that of the run the break falls in.
                mState.mFontLevel = run.mFontLevel;
              }
              x = breakX;
              p = breakPos;
            }
            lineDone = true;
          } else if (c == kSoftHyphen) {
            // The run ends ahead of the hyphen and the next starts behind it, so the hyphen is
            // neither drawn nor measured unless the line breaks there. hyphenX keeps the width
            // with the hyphen for that case.
            run.mEnd = previousPos;
            hyphenRunEnd = previousPos;
            hyphenPos = p;
            hyphenX = x;
            x -= hyphenWidth;
          }
          if (run.mEnd == -2 && p >= n - 1) run.mEnd = p;
        }
        counted = true;
        previousPos = pos;
        pos = p + 1;
        italicShift = 0;
      }

      run.mXEnd = Pixel(x);
      if (!counted) {
        run.mSize = 0;
        run.mBaseline = 0;
      }
      line->mHeight = std::max(line->mHeight, run.mSize);
      if (mState.mOutlineTrack == 1) line->mMaxOutline = std::max(line->mMaxOutline, run.mOutlineSize);
      line->mMaxBaseline = std::max(line->mMaxBaseline, run.mBaseline);
      previousItalic = run.mItalic;
      line->mRuns.push_back(std::move(run));
    }

    line->mHeight = int(2 * line->mMaxOutline) + line->mHeight + pad;
    int alignment = hasPending ? pendingAlignment : -1;
    if (alignment < 0) alignment = int(mFlags);
    if (alignment & kHAlignCenter) {
      line->mAnchorX = int(mWidth / 2);
      // The anchor stays put while the offset is scaled in drawing, which keeps scaled text
      // centred: width 200 and a 100 pixel line give 100 and -50, so scale 0.5 spans 75 to 125
      // before the lead is added.
      line->mOffsetX = -Pixel(x) * 0.5f;
    } else if (alignment & kHAlignRight) {
      line->mAnchorX = int(float(mWidth) - (outlineExtra + 1));
      line->mOffsetX = float(-Pixel(x));
    }
    line->mOffsetX += lead * 0.25f + 0.5f;
    if (alignmentChanged) {
      hasPending = true;
      pendingAlignment = mState.GetJustify();
    }
    mTotalHeight += line->mHeight;
    mLines.push_back(line);
  }

  if (mFlags & kVAlignCenter) {
    mVerticalOrigin = int(mHeight / 2);
    mVerticalOffset = -mTotalHeight * 0.5f;
  } else if (mFlags & kVAlignBottom) {
    mVerticalOrigin = int(mHeight);
    mVerticalOffset = float(-mTotalHeight);
  } else {
    mVerticalOrigin = 0;
    mVerticalOffset = 0;
  }
}

int TTextGraphic::GetMaxScroll(float scale) const {
  float sum = 0;
  for (int i = int(mLines.size()) - 1; i >= 0; --i) {
    sum += float(mLines[i]->mHeight + mLinePadding) * scale;
    // Line i no longer fits, so the one after it is the furthest first line: ten unpadded 20 pixel
    // lines in a height of 100 give 5.
    if (sum > float(mHeight)) return i + 1;
  }
  return 0;
}

// Left and right come from the lines at and below the scroll position, while top and bottom cover
// the full text height. Without runs both sides are 0.
int TTextGraphic::GetTextBounds(TRect* rect, float scale) const {
  bool any = false;
  float left = 0, right = 0;
  for (size_t i = size_t(std::max(0.0f, mScroll)); i < mLines.size(); ++i) {
    const TTextLine& line = *mLines[i];
    if (line.mRuns.empty()) continue;
    const float l = line.mAnchorX + scale * (line.mRuns.front().mX + line.mOffsetX);
    const float r = line.mAnchorX + scale * (line.mRuns.back().mXEnd + line.mOffsetX);
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, r) : r;
    any = true;
  }
  rect->left = int(left);
  rect->right = int(right);
  rect->top = mVerticalOrigin + int(scale * mVerticalOffset);
  rect->bottom = int(rect->top + mTotalHeight * scale);
  return rect->top;
}

// The point is compared without scale or rotation. The padding above a line belongs to it, and a
// run's right edge is outside it. An empty result means no link.
str TTextGraphic::Pick(const TPoint& point) const {
  float y = mVerticalOrigin + mVerticalOffset;
  for (size_t i = size_t(std::max(0.0f, mScroll)); i < mLines.size(); ++i) {
    const TTextLine& line = *mLines[i];
    if (point.y >= y - mLinePadding && point.y < y + line.mHeight) {
      for (const TTextRun& run : line.mRuns) {
        if (line.mAnchorX + run.mX + line.mOffsetX <= point.x &&
            point.x < line.mAnchorX + run.mXEnd + line.mOffsetX)
          return run.mLinkId;
      }
    }
    y += line.mHeight + mLinePadding;
  }
  return "";
}

// True means the hovered id changed. The text then needs drawing again but no new layout, since
// TextColor reads the id while drawing. A null point clears it.
bool TTextGraphic::Rollover(const TPoint* point) {
  const str id = point ? Pick(*point) : str("");
  if (id == mHoveredLink) return false;
  mHoveredLink = id;
  return true;
}

bool TTextGraphic::IsCodePointPrintable(uint32_t codePoint, bool useDefault) const {
  TFontData* fonts = TFontData::GetInstance();
  const TMvecFont* font = fonts->GetMvec(mFontName);
  if (HasGlyph(font, codePoint)) return true;
  // The fallback font is also asked when the graphic's own font could not be had, whatever
  // useDefault says.
  if (useDefault || !font) return HasGlyph(fonts->GetMvec(kFallbackFont), codePoint);
  return false;
}

}  // namespace QL51
