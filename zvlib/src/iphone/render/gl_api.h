// The one place through which the renderer's device code reaches OpenGL ES:
// a table of entry points, filled with GL's own functions. Tests swap entries
// for counting wrappers to see exactly which calls reach GL.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace QL51 {

struct TGlApi {
  void (*Enable)(GLenum);
  void (*Disable)(GLenum);
  void (*EnableClientState)(GLenum);
  void (*DisableClientState)(GLenum);
  void (*Color4ub)(GLubyte, GLubyte, GLubyte, GLubyte);
  void (*ColorMask)(GLboolean, GLboolean, GLboolean, GLboolean);
  void (*AlphaFunc)(GLenum, GLclampf);
  void (*BlendFunc)(GLenum, GLenum);
  void (*Scissor)(GLint, GLint, GLsizei, GLsizei);
  void (*Viewport)(GLint, GLint, GLsizei, GLsizei);
  void (*MatrixMode)(GLenum);
  void (*LoadMatrixf)(const GLfloat*);
  void (*LoadIdentity)();
  void (*PushMatrix)();
  void (*PopMatrix)();
  void (*Orthof)(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat);
  void (*BindTexture)(GLenum, GLuint);
  void (*TexParameteri)(GLenum, GLenum, GLint);
  void (*BindBuffer)(GLenum, GLuint);
  void (*GenBuffers)(GLsizei, GLuint*);
  void (*DeleteBuffers)(GLsizei, const GLuint*);
  void (*BufferData)(GLenum, GLsizeiptr, const void*, GLenum);
  void (*BufferSubData)(GLenum, GLintptr, GLsizeiptr, const void*);
  void (*VertexPointer)(GLint, GLenum, GLsizei, const void*);
  void (*TexCoordPointer)(GLint, GLenum, GLsizei, const void*);
  void (*ColorPointer)(GLint, GLenum, GLsizei, const void*);
  void (*NormalPointer)(GLenum, GLsizei, const void*);
  void (*DrawArrays)(GLenum, GLint, GLsizei);
  void (*DrawElements)(GLenum, GLsizei, GLenum, const void*);
  void (*Clear)(GLbitfield);
  void (*DepthMask)(GLboolean);
  void (*FrontFace)(GLenum);
  void (*ShadeModel)(GLenum);
  void (*Materialfv)(GLenum, GLenum, const GLfloat*);
  void (*LightModelfv)(GLenum, const GLfloat*);
  void (*Lightfv)(GLenum, GLenum, const GLfloat*);
  void (*Lightf)(GLenum, GLenum, GLfloat);
  void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  void (*GetIntegerv)(GLenum, GLint*);
  void (*GetBooleanv)(GLenum, GLboolean*);
  void (*GetFloatv)(GLenum, GLfloat*);
  // The framebuffer-object extension; null when the context lacks it.
  void (*GenFramebuffersOES)(GLsizei, GLuint*);
  void (*DeleteFramebuffersOES)(GLsizei, const GLuint*);
  void (*BindFramebufferOES)(GLenum, GLuint);
  void (*FramebufferTexture2DOES)(GLenum, GLenum, GLenum, GLuint, GLint);
  GLenum (*CheckFramebufferStatusOES)(GLenum);
};

// The table in use. Its extension entries are looked up on first use, so a
// GL context must be current by then.
TGlApi& GlApi();

}  // namespace QL51
