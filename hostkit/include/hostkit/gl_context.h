// An OpenGL ES 1.1 rendering context on the screen window (Mesa through
// SDL2), current per thread.
//
// The display framebuffer is the window's default framebuffer, name 0, with
// an RGBA8 colour buffer and a 16-bit depth buffer made together with the
// context. So a view that shows GL keeps 0 as its display framebuffer,
// RenderbufferStorageFromDrawable sizes that buffer to the view and reports
// its pixel size, and PresentRenderbuffer shows it (a buffer swap).
#pragma once

#include <memory>

namespace hostkit {

class View;

class GLContext {
 public:
  static constexpr unsigned kDisplayFramebuffer = 0;

  // A new context for the API version (only 1, OpenGL ES 1.1, exists here);
  // null with a diagnostic when none can be made. The current context of the
  // thread does not change.
  static std::unique_ptr<GLContext> Create(int apiVersion);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  // Makes the context current on the calling thread (null: none); false when
  // GL refuses.
  static bool SetCurrent(GLContext* context);
  static GLContext* Current();

  // Sizes the display's colour and depth buffers to the view's bounds times
  // its content scale and answers their size in pixels.
  bool RenderbufferStorageFromDrawable(const View& view, int* width, int* height);
  // Shows the display framebuffer's colour buffer; this context must be
  // current.
  bool PresentRenderbuffer();

  // An extension's entry point (e.g. "glGenFramebuffersOES"), or null.
  static void* ProcAddress(const char* name);
  // GL's largest texture side, capped to the device's (settings).
  static int MaxTextureSize();

  void* NativeHandle() const { return mContext; }

 private:
  explicit GLContext(void* context) : mContext(context) {}
  void* mContext;
  bool mSwapIntervalSet = false;
};

}  // namespace hostkit
