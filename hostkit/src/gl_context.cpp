/*
 * Makes OpenGL ES 1.1 contexts on the main screen's window and tracks which one is current on each
 * thread. SetCurrent changes tCurrent only after SDL has made the switch, and Create, which
 * disturbs SDL's current context, puts the earlier one back. The first SetCurrent of a context
 * also settles its swap interval. After that RenderbufferStorageFromDrawable sizes the drawable
 * and PresentRenderbuffer shows the frame.
 */
#include "hostkit/gl_context.h"

#include <SDL.h>
#include <GLES/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "log.h"

namespace hostkit {

namespace {

thread_local GLContext* tCurrent = nullptr;

// The GL driver libraries stay loaded for the life of the process once a
// context has used them: reloading them for every context costs start-up time,
// and memory they keep would otherwise be reported against unloaded code.
int PinDriverLibrary(dl_phdr_info* info, size_t, void*) {
  static const char* const kDriverParts[] = {"libEGL", "libGLES", "libGLdispatch", "libglapi",
                                             "_dri.so", "libLLVM", "libgallium"};
  const char* name = info->dlpi_name;
  // The main program is listed with an empty name, and there is no library to pin for it.
  if (!name || !*name) return 0;
  for (const char* part : kDriverParts) {
    if (std::strstr(name, part)) {
      // RTLD_NOLOAD loads nothing new; the call just adds RTLD_NODELETE to the library already
      // there, so its handle need not be kept.
      dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<GLContext> GLContext::Create(int apiVersion) {
  if (apiVersion != 1) {
    LogWarning("only OpenGL ES 1.1 contexts exist here");
    return nullptr;
  }
  SDL_Window* window = Screen::Main().NativeWindow();
  if (!window) return nullptr;
  SDL_GLContext native = SDL_GL_CreateContext(window);
  if (!native) {
    LogError(std::string("no OpenGL ES 1.1 context can be made: ") + SDL_GetError());
    return nullptr;
  }
  // The search runs once, and after a context has been made, because it finds only libraries that
  // are loaded by then.
  static bool pinned = false;
  if (!pinned) {
    dl_iterate_phdr(PinDriverLibrary, nullptr);
    pinned = true;
  }
  // Making a context makes it current; a new context must not be.
  if (tCurrent) {
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(tCurrent->mContext));
  } else {
    SDL_GL_MakeCurrent(window, nullptr);
  }
  return std::unique_ptr<GLContext>(new GLContext(native));
}

GLContext::~GLContext() {
  // tCurrent belongs to the calling thread, so a context current on another thread has to be
  // released there before it is destroyed.
  if (tCurrent == this) SetCurrent(nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
}

bool GLContext::SetCurrent(GLContext* context) {
  SDL_Window* window = Screen::Main().NativeWindow();
  if (!window) return false;
  if (SDL_GL_MakeCurrent(window, context ? static_cast<SDL_GLContext>(context->mContext) : nullptr) !=
      0) {
    LogWarning(std::string("the GL context cannot be made current: ") + SDL_GetError());
    return false;
  }
  tCurrent = context;
  // The swap interval applies to the current context, so it cannot be set before this one has
  // become current.
  if (context && !context->mSwapIntervalSet) {
    context->mSwapIntervalSet = true;
    bool wanted = Settings::Current().vsync && !Screen::Main().IsHeadless();
    SDL_GL_SetSwapInterval(wanted ? 1 : 0);
    // A driver may not honour the interval asked for, so the screen is told what SDL reports back.
    Screen::Main().SetVsync(wanted && SDL_GL_GetSwapInterval() == 1);
  }
  return true;
}

GLContext* GLContext::Current() { return tCurrent; }

bool GLContext::RenderbufferStorageFromDrawable(const View& view, int* width, int* height) {
  Rect b = view.Bounds();
  float scale = view.ContentScaleFactor();
  // Rounded to the nearest pixel: a width of 333 at scale 1.5 is 499.5 and asks for 500.
  Size size = Screen::Main().ResizeDrawable(int(std::lround(b.size.width * scale)),
                                            int(std::lround(b.size.height * scale)));
  if (width) *width = int(size.width);
  if (height) *height = int(size.height);
  return size.width > 0 && size.height > 0;
}

bool GLContext::PresentRenderbuffer() {
  if (tCurrent != this) return false;
  Screen::Main().Present(true);
  return true;
}

void* GLContext::ProcAddress(const char* name) {
  return name ? SDL_GL_GetProcAddress(name) : nullptr;
}

int GLContext::MaxTextureSize() {
  int cap = Settings::Current().maxTextureSize;
  // Without a current context GL cannot be asked, and the setting alone answers. With one the
  // smaller wins: 8192 from the driver and 2048 from the settings give 2048.
  if (!tCurrent) return cap;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size > 0 ? std::min<int>(size, cap) : cap;
}

}  // namespace hostkit
