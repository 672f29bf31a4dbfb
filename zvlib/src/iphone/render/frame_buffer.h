// Switches drawing between the display's framebuffer and a texture through
// one framebuffer object.
#pragma once

#include <cstdint>

namespace QL51 {

class TGLESTextureData;

class TFrameBuffer {
 public:
  // Remembers the framebuffer bound now as the display's.
  TFrameBuffer();
  ~TFrameBuffer();
  TFrameBuffer(const TFrameBuffer&) = delete;
  TFrameBuffer& operator=(const TFrameBuffer&) = delete;

  // A texture to draw into, or null for the display. The request is recorded
  // even when GL refuses it, so it is not retried until another comes.
  void SetRenderTarget(TGLESTextureData* target);
  TGLESTextureData* GetRenderTarget() const { return mTarget; }
  bool IsTextureAttached() const { return mTextureAttached; }

 private:
  uint32_t mName = 0;
  bool mTextureAttached = false;
  uint32_t mDisplayFramebuffer = 0;
  TGLESTextureData* mTarget = nullptr;
};

}  // namespace QL51
