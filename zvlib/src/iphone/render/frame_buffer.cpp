/*
 * Redirects drawing into a texture by attaching it to a single framebuffer object, and back by
 * binding the display's own framebuffer. The constructor must run while the display's framebuffer
 * is bound, since it is remembered for every later return. Without the extension's bind function,
 * SetRenderTarget only records the request.
 */
#include "iphone/render/frame_buffer.h"

#include "hostkit/gl_context.h"
#include "iphone/render/gl_api.h"
#include "iphone/texture/gles_texture_data.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

TFrameBuffer::TFrameBuffer() {
  const TGlApi& gl = GlApi();
  GLint bound = 0;
  // Asked for rather than taken as 0, because on iOS the display is drawn through a framebuffer
  // object too.
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
  mDisplayFramebuffer = uint32_t(bound);
  if (gl.GenFramebuffersOES) gl.GenFramebuffersOES(1, &mName);
}

TFrameBuffer::~TFrameBuffer() {
  // The context may be gone when the process ends.
  if (mName && hostkit::GLContext::Current() && GlApi().DeleteFramebuffersOES) {
    GlApi().DeleteFramebuffersOES(1, &mName);
  }
}

void TFrameBuffer::SetRenderTarget(TGLESTextureData* target) {
  const TGlApi& gl = GlApi();
  mTarget = target;
  if (!gl.BindFramebufferOES) return;
  if (!target) {
    if (!mTextureAttached) {
      // An attachment that failed may have left the object bound.
      gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mDisplayFramebuffer);
      return;
    }
    // Detached while the texture's object is still bound; after the next line the call would act
    // on the display's framebuffer.
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mDisplayFramebuffer);
    const GLenum status = gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
      zvWriteDbg(str::getFormatted("Failed to connect display framebuffer: 0x%08x", unsigned(status)));
      // mTextureAttached stays true, so the next request for the display goes through the
      // detaching again.
      return;
    }
    mTextureAttached = false;
    return;
  }
  if (target->IsSlow()) {
    zvWriteError(str::getFormatted(
        "Attempt to set slow texture (%s) as render target.  Only HW textures can be render targets.  "
        "Ignoring request.",
        target->GetName()));
    return;
  }
  // Bound first, because attaching works on whichever framebuffer is bound.
  gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mName);
  gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, target->GetGlName(), 0);
  const GLenum status = gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
  if (status == GL_FRAMEBUFFER_COMPLETE_OES) {
    mTextureAttached = true;
  } else {
    const str name = target->GetName().bytes() ? target->GetName() : str("<unnamed>");
    zvWriteDbg(str::getFormatted("Failed to connect texture (%s) to frame buffer", name));
  }
}

}  // namespace QL51
