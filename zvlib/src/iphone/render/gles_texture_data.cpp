/*
 * Owns one GL texture name and moves pixels and sampling settings to it. The constructor and
 * Upload make this texture the cache's wanted one, synchronise so that it is bound, call GL, and
 * then restore the previous wanted texture; GL's own binding follows at the next synchronisation.
 * Slow textures get no GL name, and uploads to them do nothing. The sent filter and wrap values
 * start at -1, so the first synchronisation with the texture sends all three.
 */
#include "iphone/render/gles_texture_data.h"

#include <algorithm>
#include <vector>

#include "iphone/render/gl_api.h"
#include "iphone/render/gl_state_cache.h"

namespace QL51 {

namespace {

GLint WrapMode(int mode) {
  switch (mode) {
    case TBasicEffect::kMapRepeat:
      return GL_REPEAT;
    case TBasicEffect::kMapMirror:
      // GL ES 1.1 has no mirrored repeat; repeating is the nearest.
      return GL_REPEAT;
    default:
      return GL_CLAMP_TO_EDGE;
  }
}

}  // namespace

TGLESTextureData::TGLESTextureData(unsigned width, unsigned height, bool alpha, bool slow,
                                   bool renderTarget, const str& name)
    : mWidth(width), mHeight(height), mAlpha(alpha), mSlow(slow), mRenderTarget(renderTarget), mName(name) {
  if (mSlow) return;
  glGenTextures(1, &mGlName);
  TGlStateCache* cache = TGlStateCache::GetInstance();
  TGLESTextureData* previous = cache->mWantedTexture;
  cache->mWantedTexture = this;
  cache->SynchronizeQlAndGlStates();
  // Zeroed so that the texture starts as transparent black; given a null pointer, GL would leave
  // the contents undefined.
  std::vector<uint8_t> clear(size_t(width) * height * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               clear.data());
  cache->mWantedTexture = previous;
}

// The order matters: the cache's pointers go first, then GL's binding and the framebuffer, and the
// name last. A pointer left behind would be used by a later synchronisation after this object is
// gone.
TGLESTextureData::~TGLESTextureData() {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  if (cache->mWantedTexture == this) cache->mWantedTexture = nullptr;
  if (cache->GetBoundTexture() == this) cache->UpdateTexture();
  for (auto& target : cache->mRenderTargets) {
    if (target == this) target = nullptr;
  }
  if (cache->GetFrameBuffer().GetRenderTarget() == this) cache->UpdateRenderTarget();
  if (mGlName) glDeleteTextures(1, &mGlName);
}

void TGLESTextureData::ActivateTexture() {
  GlApi().Enable(GL_TEXTURE_2D);
  GlApi().BindTexture(GL_TEXTURE_2D, mGlName);
}

void TGLESTextureData::DeactivateTexture() {
  GlApi().BindTexture(GL_TEXTURE_2D, 0);
  GlApi().Disable(GL_TEXTURE_2D);
}

void TGLESTextureData::UpdateTextureSettings() {
  if (mWantedFilter != mSentFilter) {
    const GLint filter = mWantedFilter == TBasicEffect::kFilterNearest ? GL_NEAREST : GL_LINEAR;
    GlApi().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    GlApi().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    mSentFilter = mWantedFilter;
  }
  if (mWantedWrapU != mSentWrapU) {
    GlApi().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(mWantedWrapU));
    mSentWrapU = mWantedWrapU;
  }
  if (mWantedWrapV != mSentWrapV) {
    GlApi().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(mWantedWrapV));
    mSentWrapV = mWantedWrapV;
  }
}

// Expects width * height words without gaps, and a rectangle inside the texture, as GL rejects one
// that reaches beyond it. A texture without alpha gets 255 in each alpha byte, whatever the words
// hold.
void TGLESTextureData::Upload(int x, int y, int width, int height, const TColor32* pixels) {
  if (!mGlName || width <= 0 || height <= 0) return;
  // GL takes the bytes red, green, blue, alpha.
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    rgba[i * 4] = pixels[i].Red();
    rgba[i * 4 + 1] = pixels[i].Green();
    rgba[i * 4 + 2] = pixels[i].Blue();
    rgba[i * 4 + 3] = mAlpha ? pixels[i].Alpha() : 255;
  }
  TGlStateCache* cache = TGlStateCache::GetInstance();
  TGLESTextureData* previous = cache->mWantedTexture;
  cache->mWantedTexture = this;
  cache->SynchronizeQlAndGlStates();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  cache->mWantedTexture = previous;
}

void TGLESTextureData::SetPixels(const TColor32* pixels) { Upload(0, 0, int(mWidth), int(mHeight), pixels); }

void TGLESTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color) {
  // Cut to the texture: on one of 64 by 64, the rectangle -4, -4, 10, 10 becomes 0, 0, 10, 10, an
  // upload of 100 pixels. A rectangle wholly outside comes out empty and is dropped.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, int(mWidth));
  bottom = std::min(bottom, int(mHeight));
  if (right <= left || bottom <= top) return;
  std::vector<TColor32> block(size_t(right - left) * (bottom - top), TColor32(color));
  Upload(left, top, right - left, bottom - top, block.data());
}

}  // namespace QL51
