/*
 * Texture creation passes every argument straight on to the surface texture class, so callers
 * depend only on the base type.
 */
#include "zv/texture.h"

#include "zv/surface_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTexture, TAsset, ZV_OWN_CLASS_ID(TTexture))

bool TTexture::sLegacyFlip = false;

TTexture::~TTexture() {}

boost::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                             const str& name) {
  return TSurfaceTexture::Create(width, height, alpha, type, name);
}

}  // namespace QL51
