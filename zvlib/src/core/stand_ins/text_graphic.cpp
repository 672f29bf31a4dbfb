/*
 * Holds a text with its size, font and colour, and counts layouts and draws where real work would
 * be done.
 */
#include "zv/text_graphic.h"

namespace QL51 {

TTextGraphic* TTextGraphic::Create(const str& text, unsigned width, unsigned height, unsigned flags, str font,
                                   unsigned size, const TColor& color) {
  return new TTextGraphic(text, width, height, flags, font, size, color);
}

TTextGraphic::TTextGraphic(const str& text, unsigned width, unsigned height, unsigned flags, const str& font,
                           unsigned size, const TColor& color)
    : mText(text), mWidth(width), mHeight(height), mFlags(flags), mFont(font), mSize(size), mColor(color) {}

TTextGraphic::~TTextGraphic() {}

void TTextGraphic::SetText(const str& text) {
  // Setting the same text again is not counted as a new layout.
  if (text == mText) return;
  mText = text;
  ++mLayouts;
}

void TTextGraphic::Draw(const TVec2&, unsigned, float alpha, float, boost::shared_ptr<TTexture>) {
  // Only a negative alpha skips the draw; a fully transparent one, 0, still counts.
  if (alpha < 0) return;
  ++mDraws;
}

}  // namespace QL51
