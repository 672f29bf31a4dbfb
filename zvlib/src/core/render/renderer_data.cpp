/*
 * Holds the state the renderer shares with its draw cache and picks the texture for the next draw.
 * SetTexture loads a texture if needed, drops a slow one, resolves an animation to its frame, and
 * compares backing textures to decide whether to flush. The flush comes before mBackingTexture
 * changes. The caller has to use the returned texture, which may be null or differ from its
 * argument.
 */
#include "core/render/renderer_data.h"

#include "core/render/draw_cache.h"
#include "zv/debug.h"
#include "zv/animated_texture.h"
#include "zv/effect.h"
#include "zv/proxy_texture.h"
#include "zv/text_graphic.h"
#include "zv/texture.h"

namespace QL51 {

TRendererData* TRendererData::mRendererData = nullptr;

TRendererData::TRendererData(TRendererImpl* impl) : mDrawCache(new TDrawCache(this, impl)) { mRendererData = this; }

TRendererData::~TRendererData() {
  // A newer instance may have taken the pointer over; only its current holder clears it.
  if (mRendererData == this) mRendererData = nullptr;
}

void TRendererData::Flush() { mDrawCache->Flush(); }

boost::shared_ptr<TTexture> TRendererData::SetTexture(boost::shared_ptr<TTexture> texture) {
  if (texture && texture->GetLoadState() == TAsset::kNotLoaded) texture->InternalLoadNow();
  if (texture && texture->IsSlow()) texture.reset();
  if (texture == mCurrentTexture) return texture;
  if (mOptionTextureSwitches && texture) {
    zvWriteDbg(str::getFormatted("\tTexture switch: %s", texture->GetName()));
  }
  boost::shared_ptr<TProxyTexture> proxy;
  if (texture) proxy = texture->GetSharedCast<TProxyTexture>();
  // An animation draws its current frame; the frame, not the animation,
  // becomes the current texture, so the next draw of the animation looks
  // the frame up again.
  if (!proxy && texture) {
    if (const boost::shared_ptr<TAnimatedTexture> animation = texture->GetSharedCast<TAnimatedTexture>()) {
      const boost::shared_ptr<TTexture> frame = animation->GetCurrentFrameTexture();
      proxy = frame ? frame->GetSharedCast<TProxyTexture>() : boost::shared_ptr<TProxyTexture>();
      texture = proxy;
    }
  }
  // With no proxy there is no backing texture to compare, so the switch flushes.
  if (!proxy) {
    Flush();
    mBackingTexture = texture;
  } else if (proxy->GetBackingTexture() != mBackingTexture) {
    Flush();
    mBackingTexture = proxy->GetBackingTexture();
  }
  mCurrentTexture = texture;
  return texture;
}

}  // namespace QL51
