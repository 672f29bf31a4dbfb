/*
 * Builds the table of GL functions once and hands out that same table to every caller. Core
 * functions are linked directly, while the framebuffer functions are looked up by name at run
 * time, because they belong to an extension. Callers must therefore test an extension entry before
 * using it, as TFrameBuffer does.
 */
#include "iphone/render/gl_api.h"

#include "hostkit/gl_context.h"

namespace QL51 {

namespace {

template <class F>
F Extension(const char* name) {
  // The lookup knows nothing of the function's signature, so F must match the named function
  // exactly; the cast checks nothing.
  return reinterpret_cast<F>(hostkit::GLContext::ProcAddress(name));
}

TGlApi MakeApi() {
  TGlApi api;
  api.Enable = glEnable;
  api.Disable = glDisable;
  api.EnableClientState = glEnableClientState;
  api.DisableClientState = glDisableClientState;
  api.Color4ub = glColor4ub;
  api.ColorMask = glColorMask;
  api.AlphaFunc = glAlphaFunc;
  api.BlendFunc = glBlendFunc;
  api.Scissor = glScissor;
  api.Viewport = glViewport;
  api.MatrixMode = glMatrixMode;
  api.LoadMatrixf = glLoadMatrixf;
  api.LoadIdentity = glLoadIdentity;
  api.PushMatrix = glPushMatrix;
  api.PopMatrix = glPopMatrix;
  api.Orthof = glOrthof;
  api.BindTexture = glBindTexture;
  api.TexParameteri = glTexParameteri;
  api.BindBuffer = glBindBuffer;
  api.GenBuffers = glGenBuffers;
  api.DeleteBuffers = glDeleteBuffers;
  api.BufferData = glBufferData;
  api.BufferSubData = glBufferSubData;
  api.VertexPointer = glVertexPointer;
  api.TexCoordPointer = glTexCoordPointer;
  api.ColorPointer = glColorPointer;
  api.NormalPointer = glNormalPointer;
  api.DrawArrays = glDrawArrays;
  api.DrawElements = glDrawElements;
  api.Clear = glClear;
  api.DepthMask = glDepthMask;
  api.FrontFace = glFrontFace;
  api.ShadeModel = glShadeModel;
  api.Materialfv = glMaterialfv;
  api.LightModelfv = glLightModelfv;
  api.Lightfv = glLightfv;
  api.Lightf = glLightf;
  api.ReadPixels = glReadPixels;
  api.GetIntegerv = glGetIntegerv;
  api.GetBooleanv = glGetBooleanv;
  api.GetFloatv = glGetFloatv;
  // These lookups happen only while the table is being built. An entry that comes back null then
  // stays null, even if a later context has the extension.
  api.GenFramebuffersOES = Extension<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
  api.DeleteFramebuffersOES = Extension<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");
  api.BindFramebufferOES = Extension<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
  api.FramebufferTexture2DOES = Extension<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES");
  api.CheckFramebufferStatusOES =
      Extension<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
  return api;
}

}  // namespace

TGlApi& GlApi() {
  // Built on the first call and kept until the process ends. The reference is to the table itself,
  // so a replaced entry is seen by all later calls through it.
  static TGlApi api = MakeApi();
  return api;
}

}  // namespace QL51
