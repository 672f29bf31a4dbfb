#include "iphone/texture/texture_gl.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "hostkit/gl_context.h"

namespace QL51 {

namespace {

struct TFramebufferApi {
  PFNGLGENFRAMEBUFFERSOESPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSOESPROC remove = nullptr;
  PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DOESPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSOESPROC status = nullptr;
};

const TFramebufferApi& Api() {
  static TFramebufferApi api;
  if (!api.gen) {
    api.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(hostkit::GLContext::ProcAddress("glGenFramebuffersOES"));
    api.remove =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(hostkit::GLContext::ProcAddress("glDeleteFramebuffersOES"));
    api.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(hostkit::GLContext::ProcAddress("glBindFramebufferOES"));
    api.attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(
        hostkit::GLContext::ProcAddress("glFramebufferTexture2DOES"));
    api.status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(
        hostkit::GLContext::ProcAddress("glCheckFramebufferStatusOES"));
  }
  return api;
}

}  // namespace

TTextureTarget::TTextureTarget(unsigned glTexture, int width, int height) {
  const TFramebufferApi& api = Api();
  if (!api.gen || !api.bind) return;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &mPreviousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, mPreviousViewport);
  mBlend = glIsEnabled(GL_BLEND);
  mScissor = glIsEnabled(GL_SCISSOR_TEST);
  if (glTexture) {
    api.gen(1, &mFramebuffer);
    api.bind(GL_FRAMEBUFFER_OES, mFramebuffer);
    api.attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, glTexture, 0);
    mValid = api.status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
  } else {
    api.bind(GL_FRAMEBUFFER_OES, hostkit::GLContext::kDisplayFramebuffer);
    mValid = true;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // A texture's first row is GL's bottom row; the display's is its top.
  if (glTexture) {
    glOrthof(0, GLfloat(width), 0, GLfloat(height), -1, 1);
  } else {
    glOrthof(0, GLfloat(width), GLfloat(height), 0, -1, 1);
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

TTextureTarget::~TTextureTarget() {
  const TFramebufferApi& api = Api();
  if (!api.gen || !api.bind) return;
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (mBlend) glEnable(GL_BLEND);
  if (mScissor) glEnable(GL_SCISSOR_TEST);
  glViewport(mPreviousViewport[0], mPreviousViewport[1], mPreviousViewport[2], mPreviousViewport[3]);
  api.bind(GL_FRAMEBUFFER_OES, GLuint(mPreviousFramebuffer));
  if (mFramebuffer) api.remove(1, &mFramebuffer);
}

void TTextureTarget::FillRect(int left, int top, int right, int bottom, TColor32 colour) {
  const GLfloat corners[] = {GLfloat(left), GLfloat(top),    GLfloat(right), GLfloat(top),
                             GLfloat(left), GLfloat(bottom), GLfloat(right), GLfloat(bottom)};
  glDisable(GL_TEXTURE_2D);
  glColor4ub(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  glColor4f(1, 1, 1, 1);
}

void TTextureTarget::DrawTexturedRect(unsigned glTexture, int left, int top, int right, int bottom, float u0, float v0,
                                      float u1, float v1) {
  const GLfloat corners[] = {GLfloat(left), GLfloat(top),    GLfloat(right), GLfloat(top),
                             GLfloat(left), GLfloat(bottom), GLfloat(right), GLfloat(bottom)};
  const GLfloat uv[] = {u0, v0, u1, v0, u0, v1, u1, v1};
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, glTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace QL51
