#include "zv/cached_text_graphic.h"

#include <cmath>

#include "core/image/image_limits.h"
#include "core/text/text_draw_context.h"
#include "zv/debug.h"
#include "zv/mini_vec_draw.h"
#include "zv/draw_spec.h"
#include "zv/renderer.h"
#include "zv/renderer_impl.h"
#include "zv/str_format.h"
#include "zv/texture.h"

namespace QL51 {

std::set<TCachedTextGraphic*> TCachedTextGraphic::mAllInstances;

namespace {

unsigned sReleaseCalls = 0;

// The smallest power of two, at least 2, not below n; n is at most 2^31.
unsigned PowerOfTwo(unsigned n) {
  unsigned p = 2;
  while (p < n) p *= 2;
  return p;
}

// No 32-bit power of two holds a side beyond this.
const unsigned kLargestSide = 1u << 31;

}  // namespace

TCachedTextGraphic::TCachedTextGraphic(const str& text, uint32_t width, uint32_t height, uint32_t flags,
                                       const str& font, uint32_t lineHeight, const TColor& color)
    : TTextGraphic(text, width, height, flags, font, lineHeight, color) {
  SetAlphaBlend();
  mAllInstances.insert(this);
}

TCachedTextGraphic::~TCachedTextGraphic() {
  mAllInstances.erase(this);
  ReleaseCache();
}

void TCachedTextGraphic::ReleaseCache() {
  mKeyClipHeight = ~0u;
  mCache.reset();
}

void TCachedTextGraphic::ReleaseCaches() {
  ++sReleaseCalls;
  for (TCachedTextGraphic* graphic : mAllInstances) graphic->ReleaseCache();
}

unsigned TCachedTextGraphic::GetReleaseCount() { return sReleaseCalls; }

bool TCachedTextGraphic::IsCacheValid(unsigned clipHeight, float scale) const {
  return mCache && mKeyPadding == mLinePadding && mKeyScroll == mScroll && mKeyText == mText &&
         mKeyColor == mColor && mKeyFont == mFontName && mKeyFlags == mFlags && mKeyWidth == mWidth &&
         mKeyHeight == mHeight && mKeyClipHeight == clipHeight && mKeyScale == scale && !IsRotated();
}

bool TCachedTextGraphic::IsRotated() const { return std::fabs(GetAngleOfRotation()) >= 0.001f; }

void TCachedTextGraphic::Draw(const TVec2& position, unsigned clipHeight, float scale, float alpha,
                              boost::shared_ptr<TTexture> target) {
  if (IsCacheValid(clipHeight, scale)) {
    if (target) {
      RenderCacheToTexture(position, alpha, target);
    } else {
      RenderCacheToRT(position, alpha);
    }
  } else if (target || IsRotated()) {
    // A rotated picture is never reused, and turned inside the box-sized
    // image it would lose whatever turns out of the box: it is drawn
    // straight onto the target instead.
    TTextGraphic::Draw(position, clipHeight, scale, alpha, target);
  } else if (RenderToCache(clipHeight, scale)) {
    RenderCacheToRT(position, alpha);
  } else {
    TTextGraphic::Draw(position, clipHeight, scale, alpha, target);
  }
}

bool TCachedTextGraphic::RenderToCache(unsigned clipHeight, float scale) {
  if (!mCache || mCache->GetWidth() < mWidth || mCache->GetHeight() < mHeight) {
    const bool fitsPowerOfTwo = mWidth <= kLargestSide && mHeight <= kLargestSide;
    const unsigned width = fitsPowerOfTwo ? PowerOfTwo(mWidth) : 0, height = fitsPowerOfTwo ? PowerOfTwo(mHeight) : 0;
    const int largest = TRenderer::Exists() ? TRenderer::GetInstance()->GetImpl()->GetMaxTextureSize() : 0;
    // Each refused box size is said once; the text is drawn uncached every
    // frame after.
    const bool said = mRefusedWidth == mWidth && mRefusedHeight == mHeight;
    if (fitsPowerOfTwo && largest > 0 && (width > unsigned(largest) || height > unsigned(largest))) {
      // Such a texture cannot be made: the text is drawn uncached instead.
      if (!said) {
        zvWriteDbg(str::getFormatted(
            "TCachedTextGraphic needs a larger cache (%dx%d) than device can create.  Not yet implemented.",
            int(width), int(height)));
      }
      mRefusedWidth = mWidth;
      mRefusedHeight = mHeight;
      ReleaseCache();
      return false;
    }
    // The engine's own image bounds hold too, where the platform reports no
    // largest size (no renderer yet, or a device that does not say).
    if (!fitsPowerOfTwo || ImageBufferBytes(width, height) == 0) {
      if (!said) zvWriteDbg(str::getFormatted("TCachedTextGraphic cannot cache a box of %ux%u pixels.", mWidth, mHeight));
      mRefusedWidth = mWidth;
      mRefusedHeight = mHeight;
      ReleaseCache();
      return false;
    }
    mCache = TTexture::Create(width, height, true, TTexture::kProgramFilled, str());
  }
  // The texture is locked once, cleared to transparent, for the whole
  // picture, even when no run draws (an emptied text leaves no old glyphs);
  // with the alpha-blend mode the glyphs' alpha builds up in it.
  TZvMiniVecDraw* rasteriser = TZvMiniVecDraw::GetInstance();
  rasteriser->mClearOnLock = true;
  rasteriser->Start(0, 0, mCache);
  TTextGraphic_DrawContext::Draw(*this, TVec2(0, 0), clipHeight, scale, 1, TTextPixelTarget(mCache));
  rasteriser->Stop();
  rasteriser->mClearOnLock = false;
  ++mCacheRenders;

  mKeyPadding = mLinePadding;
  mKeyScroll = mScroll;
  mKeyText = mText;
  mKeyColor = mColor;
  mKeyFont = mFontName;
  mKeyFlags = mFlags;
  mKeyWidth = mWidth;
  mKeyHeight = mHeight;
  mKeyClipHeight = clipHeight;
  mKeyScale = scale;
  return true;
}

void TCachedTextGraphic::RenderCacheToRT(const TVec2& position, float alpha) {
  mCache->DrawSprite(TDrawSpec(position, alpha, 1, TDrawSpec::kUseCenter));
}

void TCachedTextGraphic::RenderCacheToTexture(const TVec2& position, float alpha,
                                              const boost::shared_ptr<TTexture>& target) {
  if (!TRenderer::Exists() || !TRenderer::GetInstance()->BeginRenderTarget(target)) {
    zvWriteDbg("Failed to lock destination texture in TCachedTextGraphic::RenderCacheToTexture");
    return;
  }
  mCache->DrawSprite(TDrawSpec(position, alpha, 1, TDrawSpec::kUseCenter));
  TRenderer::GetInstance()->EndRenderTarget();
}

}  // namespace QL51
