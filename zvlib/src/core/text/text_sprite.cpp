/*
 * Puts a text graphic into the sprite tree, with an optional texture behind the text. Setters pass
 * their values on to the graphic, which lays itself out; the sprite keeps its own size and flags
 * to work out mAnchor, the point the text is aligned to and turned about. Draw derives position,
 * scale and angle for the text from the combined transform. GetRect and HitTest work from the
 * texture and the children.
 */
#include "zv/text_sprite.h"

#include <algorithm>
#include <cmath>

#include "core/sprite/sprite_bounds.h"
#include "zv/text_graphic.h"
#include "zv/texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTextSprite, TSprite, ZV_OWN_CLASS_ID(TTextSprite))

TTextSprite::TTextSprite(uint32_t width, uint32_t height, int layer)
    : TSprite(layer),
      mWidth(width),
      mHeight(height),
      mAnchor(0, 0),
      mText(TTextGraphic::Create(str(), width, height, 0, str(), 10, TColor(0, 0, 0, 1))) {}

TTextSprite::~TTextSprite() = default;

boost::shared_ptr<TTextSprite> TTextSprite::Create(uint32_t width, uint32_t height, uint32_t flags,
                                                   const str& font, uint32_t lineHeight, const TColor& color,
                                                   int layer) {
  boost::shared_ptr<TTextSprite> sprite(new TTextSprite(width, height, layer));
  sprite->SetColor(color);
  if (flags != 0) sprite->SetFlags(flags);
  if (!font.empty()) sprite->SetFont(font);
  sprite->SetLineHeight(lineHeight);
  return sprite;
}

void TTextSprite::SetText(const str& text) { mText->SetText(text); }
void TTextSprite::SetFont(const str& font) { mText->SetFont(font); }
void TTextSprite::SetColor(const TColor& color) { mText->SetColor(color); }
void TTextSprite::SetLineHeight(uint32_t pixels) { mText->SetLineHeight(pixels); }

void TTextSprite::SetFlags(uint32_t flags) {
  mFlags = flags;
  mText->SetFlags(flags);
  // The tests run in the same order as in RenderText, centre before right: 200 by 100 centred both
  // ways gives 100, 50.
  mAnchor.x = (flags & kHAlignCenter) ? float(mWidth) * 0.5f : (flags & kHAlignRight) ? float(mWidth) : 0.0f;
  mAnchor.y = (flags & kVAlignCenter) ? float(mHeight) * 0.5f : (flags & kVAlignBottom) ? float(mHeight) : 0.0f;
}

void TTextSprite::SetTextRect(uint32_t width, uint32_t height) {
  mWidth = width;
  mHeight = height;
  mText->SetTextRect(width, height);
  // The anchor depends on the size, so it is worked out again; the unchanged flags cause no second
  // layout.
  SetFlags(mFlags);
}

void TTextSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!mVisible) return;
  const TDrawSpec rel = mDrawSpec.GetRelative(parent);
  size_t i = 0;
  // Children must be sorted by layer: this loop stops at the first layer from 0 up, and the last
  // loop goes on from there. Depth 0 draws no children, and a negative depth never counts down to
  // 0, so it sets no limit.
  if (depth != 0)
    for (; i < mChildren.size() && mChildren[i]->GetLayer() < 0; ++i) mChildren[i]->Draw(rel, depth - 1);
  if (mTexture) mTexture->DrawSprite(rel);

  const TMat3& m = rel.mTransform;
  // The transform's translation is where the anchor lands, so the text's top left lies one anchor
  // before it.
  const TVec2 position(m(2, 0) - mAnchor.x, m(2, 1) - mAnchor.y);
  // Scale and angle come from the first row alone, so a different vertical scale does not reach
  // the text.
  const float scale = std::sqrt(m(0, 0) * m(0, 0) + m(0, 1) * m(0, 1) + m(0, 2) * m(0, 2));
  const float degrees = std::atan2(m(0, 1), m(0, 0)) / (2 * float(M_PI)) * 360.0f;
  // The text graphic lays itself out again only when the rotation changed.
  mText->SetRotation(degrees, uint32_t(mAnchor.x), uint32_t(mAnchor.y));
  mText->Draw(position, mHeight, scale, rel.mAlpha, boost::shared_ptr<TTexture>());

  if (depth != 0)
    for (; i < mChildren.size(); ++i) mChildren[i]->Draw(rel, depth - 1);
}

TRect TTextSprite::GetRect(const TDrawSpec& parent, int depth) {
  const TDrawSpec rel = mDrawSpec.GetRelative(parent);
  // Started inside out, the rectangle holds no point if neither a texture nor a child adds to it.
  TRect rect(10000000, 10000000, -10000000, -10000000);
  if (mTexture) {
    float width = float(mTexture->GetWidth()), height = float(mTexture->GetHeight());
    if (rel.mFlags & TDrawSpec::kUseSourceRect) {
      width = float(rel.mSrcRight - rel.mSrcLeft);
      height = float(rel.mSrcBottom - rel.mSrcTop);
    }
    // Without a centre of its own the texture is placed about its middle.
    const TVec2 origin = (mDrawSpec.mFlags & TDrawSpec::kUseCenter)
                             ? TVec2(-mDrawSpec.mCenter.x, -mDrawSpec.mCenter.y)
                             : TVec2(-width * 0.5f, -height * 0.5f);
    const TVec2 corners[4] = {origin * rel.mTransform, TVec2(origin.x + width, origin.y) * rel.mTransform,
                              TVec2(origin.x, origin.y + height) * rel.mTransform,
                              TVec2(origin.x + width, origin.y + height) * rel.mTransform};
    rect = QuadBounds(corners);
  }
  if (depth != 0)
    for (const TSpritePtr& child : mChildren) rect.Union(rect, child->GetRect(rel, depth - 1));
  return rect;
}

bool TTextSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth) {
  const TRect rect = GetRect(parent, depth);
  // Right and bottom edges are outside, so neighbours that touch do not both claim a point.
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

}  // namespace QL51
