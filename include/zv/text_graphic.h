// Markup text laid out into lines for a box and drawn with vector fonts.
// Alignment flags: horizontal left 0, centre 1, right 2; vertical top 0,
// centre 4, bottom 8; no wrap 16.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TTexture;

class TTextGraphic {
 public:
  // A new text graphic for the box; the caller owns it.
  static TTextGraphic* Create(const str& text, unsigned width, unsigned height, unsigned flags, str font,
                              unsigned size, const TColor& color);
  virtual ~TTextGraphic();

  // Lays the text out again only when it differs from the current one.
  virtual void SetText(const str& text);
  const str& GetText() const { return mText; }
  // Top-left corner at the position, relative to the current viewport when
  // no target is given; nothing is drawn when the first float is negative.
  virtual void Draw(const TVec2& position, unsigned flags, float alpha, float scale,
                    boost::shared_ptr<TTexture> target);

  unsigned GetWidth() const { return mWidth; }
  unsigned GetHeight() const { return mHeight; }
  unsigned GetSize() const { return mSize; }
  const TColor& GetColor() const { return mColor; }
  // How often the text was laid out and drawn.
  unsigned GetLayoutCount() const { return mLayouts; }
  unsigned GetDrawCount() const { return mDraws; }

 protected:
  TTextGraphic(const str& text, unsigned width, unsigned height, unsigned flags, const str& font, unsigned size,
               const TColor& color);

  str mText;
  unsigned mWidth;
  unsigned mHeight;
  unsigned mFlags;
  str mFont;
  unsigned mSize;
  TColor mColor;
  unsigned mLayouts = 0;
  unsigned mDraws = 0;
};

}  // namespace QL51
