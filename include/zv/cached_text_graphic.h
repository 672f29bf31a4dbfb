// A text graphic that keeps its last picture in a texture and draws that
// texture while nothing that shapes the picture has changed. Every live
// instance is known, so that a memory warning can drop all their textures.
#pragma once

#include <set>

#include <boost/shared_ptr.hpp>

#include "zv/text_graphic.h"

namespace QL51 {

class TTexture;

class TCachedTextGraphic : public TTextGraphic {
 public:
  TCachedTextGraphic(const str& text, uint32_t width, uint32_t height, uint32_t flags, const str& font,
                     uint32_t lineHeight, const TColor& color);
  ~TCachedTextGraphic() override;

  void Draw(const TVec2& position, unsigned clipHeight, float scale, float alpha,
            boost::shared_ptr<TTexture> target) override;

  // Never for rotated text, which is drawn uncached.
  bool IsCacheValid(unsigned clipHeight, float scale) const;
  void ReleaseCache();
  const boost::shared_ptr<TTexture>& GetCache() const { return mCache; }
  // How often the picture was rasterised into the cache.
  unsigned GetCacheRenderCount() const { return mCacheRenders; }

  // Drops the cache texture of every live instance; counts the calls.
  static void ReleaseCaches();
  static unsigned GetReleaseCount();

 private:
  // Turned by more than a thousandth of a radian.
  bool IsRotated() const;
  // False when the cache would be larger than the device allows.
  bool RenderToCache(unsigned clipHeight, float scale);
  void RenderCacheToRT(const TVec2& position, float alpha);
  void RenderCacheToTexture(const TVec2& position, float alpha, const boost::shared_ptr<TTexture>& target);

  boost::shared_ptr<TTexture> mCache;
  int32_t mKeyPadding = 0;
  float mKeyScroll = 0;
  str mKeyText;
  TColor mKeyColor;
  str mKeyFont;
  uint32_t mKeyFlags = 0;
  uint32_t mKeyWidth = 0;
  uint32_t mKeyHeight = 0;
  uint32_t mKeyClipHeight = ~0u;
  float mKeyScale = 0;
  unsigned mCacheRenders = 0;
  // The box size whose cache was last refused: said once, not each frame.
  uint32_t mRefusedWidth = 0;
  uint32_t mRefusedHeight = 0;

  static std::set<TCachedTextGraphic*> mAllInstances;
};

}  // namespace QL51
