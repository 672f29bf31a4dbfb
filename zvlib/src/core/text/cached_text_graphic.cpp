#include "zv/cached_text_graphic.h"

#include <cmath>
#include <vector>

#include "core/text/text_draw_context.h"
#include "zv/debug.h"
#include "zv/draw_spec.h"
#include "zv/renderer.h"
#include "zv/renderer_impl.h"
#include "zv/str_format.h"
#include "zv/surface_texture.h"

namespace QL51 {

std::set<TCachedTextGraphic*> TCachedTextGraphic::mAllInstances;

namespace {

unsigned sReleaseCalls = 0;

unsigned PowerOfTwo(unsigned n) {
  unsigned p = 2;
  while (p < n) p *= 2;
  return p;
}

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
         mKeyHeight == mHeight && mKeyClipHeight == clipHeight && mKeyScale == scale &&
         std::fabs(GetAngleOfRotation()) < 0.001f;
}

void TCachedTextGraphic::Draw(const TVec2& position, unsigned clipHeight, float scale, float alpha,
                              boost::shared_ptr<TTexture> target) {
  if (IsCacheValid(clipHeight, scale)) {
    if (target) {
      RenderCacheToTexture(position, alpha, target);
    } else {
      RenderCacheToRT(position, alpha);
    }
  } else if (target) {
    TTextGraphic::Draw(position, clipHeight, scale, alpha, target);
  } else if (RenderToCache(clipHeight, scale)) {
    RenderCacheToRT(position, alpha);
  } else {
    TTextGraphic::Draw(position, clipHeight, scale, alpha, target);
  }
}

bool TCachedTextGraphic::RenderToCache(unsigned clipHeight, float scale) {
  if (!mCache || mCache->GetWidth() < mWidth || mCache->GetHeight() < mHeight) {
    const unsigned width = PowerOfTwo(mWidth), height = PowerOfTwo(mHeight);
    if (TRenderer::Exists()) {
      const int largest = TRenderer::GetInstance()->GetImpl()->GetMaxTextureSize();
      if (largest > 0 && (width > unsigned(largest) || height > unsigned(largest))) {
        // Such a texture cannot be made: the text is drawn uncached instead.
        zvWriteDbg(str::getFormatted(
            "TCachedTextGraphic needs a larger cache (%dx%d) than device can create.  Not yet implemented.",
            int(width), int(height)));
        ReleaseCache();
        return false;
      }
    }
    mCache = TTexture::Create(width, height, true, TTexture::kProgramFilled, str());
  }
  const boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(mCache);
  if (!surface) return false;
  // A cleared picture; with the alpha-blend mode the glyphs' alpha builds up.
  std::vector<TColor32> pixels(size_t(surface->GetWidth()) * surface->GetHeight());
  TTextGraphic_DrawContext::Draw(*this, TVec2(0, 0), clipHeight, scale, 1,
                                 TTextPixelTarget{pixels.data(), int(surface->GetWidth()),
                                                  int(surface->GetHeight()), int(surface->GetWidth())});
  surface->SetPixels(pixels.data());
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
