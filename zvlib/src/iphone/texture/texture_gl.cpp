/*
 * Scoped objects redirect the shared GL state cache and put the wanted state back when they end.
 * TTextureTarget pushes a render target with its own viewport, scissor, projection and modelview,
 * and its drawing methods only set the wanted texture and colour before handing over to the GL
 * helpers. Targets may nest, but must end in reverse order of creation, since the destructor pops
 * whatever is on top of the stacks. Changes to a texture are first reported to the frame recorder.
 */
#include "iphone/texture/texture_gl.h"

#include "iphone/render/gl_frame_recorder.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/render/gl_utils.h"
#include "iphone/texture/gles_texture_data.h"

namespace QL51 {

TTextureTarget::TTextureTarget(TGLESTextureData* storage, int width, int height) {
  // Drawing into a texture changes its pixels, out of a recorded frame.
  TGlFrameRecorder::Interrupt();
  if (storage) TGlFrameRecorder::TextureChanged(storage->GetGlName());
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mRenderTargets.push_back(storage);
  cache->mViewport.push_back(TRect(0, 0, width, height));
  cache->mScissor.push_back(TRect(0, 0, width, height));
  // The flags are read before they are switched off, as the destructor can only restore what was
  // saved here.
  mBlend = cache->IsEnabled(TGlStateCache::kBlend);
  mScissor = cache->IsEnabled(TGlStateCache::kScissorTest);
  cache->SetEnabled(TGlStateCache::kBlend, false);
  cache->SetEnabled(TGlStateCache::kScissorTest, false);
  mColourWrite = cache->mWantedColorWrite;
  mAlphaWrite = cache->mWantedAlphaWrite;
  cache->mWantedColorWrite = cache->mWantedAlphaWrite = true;
  // FillRect and DrawTexturedRect overwrite the wanted texture and colour, so the caller's are
  // saved although nothing changes them yet.
  mTexture = cache->mWantedTexture;
  mColour = cache->mWantedColor;
  // A texture's first row is GL's bottom row; the display's is its top.
  if (storage) {
    // With a height of 256, y = 0 lands on the bottom edge of the view for a texture, and on the
    // top edge for the display.
    cache->PushOrtho(0, float(width), 0, float(height), -1, 1);
  } else {
    cache->PushOrtho(0, float(width), float(height), 0, -1, 1);
  }
  cache->mModelview.push_back(TMat4());
  cache->SynchronizeQlAndGlStates();
}

// Each push of the constructor, including the projection from PushOrtho, is matched by one pop.
// The final synchronization brings GL back to the outer target at once.
TTextureTarget::~TTextureTarget() {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mModelview.pop_back();
  cache->mProjection.pop_back();
  cache->mScissor.pop_back();
  cache->mViewport.pop_back();
  cache->mRenderTargets.pop_back();
  cache->SetEnabled(TGlStateCache::kBlend, mBlend);
  cache->SetEnabled(TGlStateCache::kScissorTest, mScissor);
  cache->mWantedColorWrite = mColourWrite;
  cache->mWantedAlphaWrite = mAlphaWrite;
  cache->mWantedTexture = mTexture;
  cache->mWantedColor = mColour;
  cache->SynchronizeQlAndGlStates();
}

// Coordinates are narrowed to short, so they must stay within -32768 to 32767.
void TTextureTarget::FillRect(int left, int top, int right, int bottom, TColor32 colour) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mWantedTexture = nullptr;
  cache->mWantedColor = colour;
  GL::DrawRect(short(left), short(top), short(right), short(bottom));
}

void TTextureTarget::DrawTexturedRect(TGLESTextureData* texture, int left, int top, int right, int bottom, float u0,
                                      float v0, float u1, float v1) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mWantedTexture = texture;
  cache->mWantedColor = TColor32::WHITE;
  GL::DrawTexturedRect(short(left), short(top), short(right), short(bottom), u0, v0, u1, v1);
}

void TTextureTarget::ReadPixels(int x, int y, int width, int height, unsigned destinationWidth,
                                unsigned char* destination) {
  GL::ReadPixelsIntoSubImage(unsigned(x), unsigned(y), unsigned(width), unsigned(height), destinationWidth, 0,
                             destination);
}

TBoundForUpload::TBoundForUpload(TGLESTextureData* storage) {
  TGlFrameRecorder::Interrupt();
  if (storage) TGlFrameRecorder::TextureChanged(storage->GetGlName());
  TGlStateCache* cache = TGlStateCache::GetInstance();
  mPrevious = cache->mWantedTexture;
  cache->mWantedTexture = storage;
  cache->SynchronizeQlAndGlStates();
}

// Only the wanted texture is put back; with no synchronization here, the rebinding is left to the
// next one.
TBoundForUpload::~TBoundForUpload() { TGlStateCache::GetInstance()->mWantedTexture = mPrevious; }

void zvUnbindTextureForUpload() {
  TGlFrameRecorder::Interrupt();
  TGlStateCache* cache = TGlStateCache::GetInstance();
  TGLESTextureData* previous = cache->mWantedTexture;
  cache->mWantedTexture = nullptr;
  cache->SynchronizeQlAndGlStates();
  // Restored after the synchronization, so GL stays unbound while the cache still remembers what
  // the next drawing wants.
  cache->mWantedTexture = previous;
}

}  // namespace QL51
