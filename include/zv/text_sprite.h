// A text box in the sprite tree: a sprite that owns a cached text graphic and
// draws it with the sprite's combined transform, so the text moves, scales,
// rotates and fades with its parents. The alignment flags anchor the box at
// the sprite's position (a centred box has its centre there, a right-aligned
// one its right edge); the anchor is also the point the text turns about.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/sprite.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TTextGraphic;

class TTextSprite : public TSprite {
  ZV_CLASS_IDENTITY(TTextSprite)

 public:
  // An empty text in the built-in font, line height 10, opaque black.
  TTextSprite(uint32_t width, uint32_t height, int layer);
  ~TTextSprite() override;

  // Flags of 0 and an empty font name keep the defaults.
  static boost::shared_ptr<TTextSprite> Create(uint32_t width, uint32_t height, uint32_t flags, const str& font,
                                               uint32_t lineHeight, const TColor& color, int layer);

  void Draw(const TDrawSpec& parent, int depth) override;
  // The texture's quad and the children's rectangles; the text adds nothing.
  TRect GetRect(const TDrawSpec& parent, int depth) override;
  // Within GetRect, visible or not.
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int unused, int depth) override;

  void SetText(const str& text);
  void SetFont(const str& font);
  void SetColor(const TColor& color);
  void SetLineHeight(uint32_t pixels);
  // Alignment and wrap flags; the anchor follows the alignment.
  void SetFlags(uint32_t flags);
  // The box; the anchor follows it.
  void SetTextRect(uint32_t width, uint32_t height);

  uint32_t GetFlags() const { return mFlags; }
  const TVec2& GetAnchor() const { return mAnchor; }
  TTextGraphic& GetTextGraphic() { return *mText; }

 private:
  uint32_t mWidth;
  uint32_t mHeight;
  uint32_t mFlags = 0;
  TVec2 mAnchor;
  std::unique_ptr<TTextGraphic> mText;
};

}  // namespace QL51
