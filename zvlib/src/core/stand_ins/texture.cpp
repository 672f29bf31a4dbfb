#include "zv/texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTexture, TAsset, ZV_OWN_CLASS_ID(TTexture))

bool TTexture::sLegacyFlip = false;

TTexture::~TTexture() {}

}  // namespace QL51
