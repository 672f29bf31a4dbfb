#include "hostkit/screen.h"

#include <SDL.h>
#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "hostkit/allocator.h"
#include "hostkit/application.h"
#include "hostkit/bundle.h"
#include "hostkit/clock.h"
#include "hostkit/gl_context.h"
#include "hostkit/image.h"
#include "hostkit/input_script.h"
#include "hostkit/screenshot.h"
#include "hostkit/settings.h"
#include "log.h"

namespace hostkit {

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// "DISPLAY=..." and "WAYLAND_DISPLAY=..." as far as they are set.
std::string DisplayNames() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!names.empty()) names += " or ";
    names += std::string(variable) + "=" + value;
  }
  return names;
}

void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

Screen& Screen::Main() {
  static Screen screen;
  return screen;
}

Rect Screen::Bounds() const {
  const Settings& s = Settings::Current();
  return MakeRect(0, 0, s.screenWidth, s.screenHeight);
}

float Screen::Scale() const { return Settings::Current().screenScale; }

bool Screen::StartVideo() {
  if (mVideoStarted) return true;
  // Before Mesa is loaded and its first scene block is taken.
  Allocator::KeepFreedMemory();
  if (!Settings::Current().draw) {
    // Mesa reads them when the first context's screen is made. The no-op
    // driver's own worker thread writes into stack frames its caller has
    // left (a draw's frame, seen as a corrupted return under
    // AddressSanitizer), so it runs on the calling thread.
    setenv("GALLIUM_NOOP", "1", 1);
    setenv("GALLIUM_THREAD", "0", 1);
    if (!Settings::Current().screenshotPath.empty()) {
      LogLine("hostkit: frames are not drawn (HOSTKIT_DRAW=0), so no screenshot is written");
    }
  }
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool chosen = driver && *driver;
  if (!chosen && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string error = SDL_GetError();
    if (chosen) {
      LogError("the video driver cannot start: " + error);
      return false;
    }
    LogWarning("no display can be opened (" + error + "); running headless");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      LogError(std::string("the headless video driver cannot start: ") + SDL_GetError());
      return false;
    }
  }
  const char* current = SDL_GetCurrentVideoDriver();
  mHeadless = current && (!SDL_strcmp(current, "offscreen") || !SDL_strcmp(current, "dummy"));
  // SDL passes over a display that does not answer to the next driver that
  // starts, offscreen in the end, without a word: the run would go on
  // invisibly.
  if (mHeadless && !chosen && HasDisplay()) {
    LogWarning("no display server answers at " + DisplayNames() + "; running headless");
  }
  // Text input stays off until a text field asks for the keyboard.
  SDL_StopTextInput();
  SetContextAttributes();
  mVideoStarted = true;
  return true;
}

SDL_Window* Screen::NativeWindow() {
  if (mWindow || !StartVideo()) return mWindow;
  Rect b = Bounds();
  int w = int(std::lround(b.size.width * Scale()));
  int h = int(std::lround(b.size.height * Scale()));
  std::string title = Bundle::Main().ProductName();
  mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!mWindow) LogError(std::string("the screen window cannot be made: ") + SDL_GetError());
  return mWindow;
}

Size Screen::DrawableSize() const {
  if (!mWindow) {
    Rect b = Bounds();
    return {std::round(b.size.width * Scale()), std::round(b.size.height * Scale())};
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mWindow, &w, &h);
  return {float(w), float(h)};
}

Size Screen::ResizeDrawable(int width, int height) {
  if (width <= 0 || height <= 0 || !NativeWindow()) return DrawableSize();
  Size now = DrawableSize();
  if (int(now.width) == width && int(now.height) == height) return now;
  if (!mHeadless) {
    SDL_SetWindowSize(mWindow, width, height);
    return DrawableSize();
  }
  // The offscreen driver's surface keeps its first size, so a new window
  // takes over; the context moves to it.
  Uint32 flags = SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN);
  SDL_Window* bigger = SDL_CreateWindow(SDL_GetWindowTitle(mWindow), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | flags);
  if (!bigger) {
    LogWarning(std::string("the screen cannot be resized: ") + SDL_GetError());
    return now;
  }
  SDL_Window* old = mWindow;
  mWindow = bigger;
  if (GLContext* current = GLContext::Current()) GLContext::SetCurrent(current);
  SDL_DestroyWindow(old);
  return DrawableSize();
}

void Screen::Show() {
  if (NativeWindow()) SDL_ShowWindow(mWindow);
}

void Screen::SetTitle(const std::string& title) {
  if (NativeWindow()) SDL_SetWindowTitle(mWindow, title.c_str());
}

void Screen::SetVsync(bool active) { mPacer.SetVsync(active); }

void Screen::Pace() {
  if (Clock::Shared().IsVirtual()) return;
  const int fps = Settings::Current().fps;
  const bool trusted = mPacer.TrustsVsync();
  const auto now = std::chrono::steady_clock::now();
  const auto wake = mPacer.Presented(now, fps);
  if (trusted && !mPacer.TrustsVsync()) {
    LogWarning("the display does not pace presented frames; they are kept to " + std::to_string(fps) +
               " a second (HOSTKIT_FPS)");
  }
  if (wake > now) std::this_thread::sleep_until(wake);
}

// Painted with scissored clears, which touch no GL state the application
// keeps but the scissor, the clear colour and the colour mask, all put back.
void Screen::PaintOverlay(Size drawable) {
  std::vector<OverlayRect> rects;
  if (mOverlaySource) rects = mOverlaySource(drawable);
  if (mSystemOverlaySource) {
    const std::vector<OverlayRect> system = mSystemOverlaySource(drawable);
    rects.insert(rects.end(), system.begin(), system.end());
  }
  if (rects.empty()) return;
  const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  GLfloat clear[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  const int height = int(drawable.height);
  for (const OverlayRect& r : rects) {
    if (r.width <= 0 || r.height <= 0) continue;
    // GL counts rows from the bottom.
    glScissor(r.x, height - r.y - r.height, r.width, r.height);
    glClearColor(((r.rgb >> 16) & 0xFF) / 255.0f, ((r.rgb >> 8) & 0xFF) / 255.0f, (r.rgb & 0xFF) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glScissor(box[0], box[1], box[2], box[3]);
  if (!scissorOn) glDisable(GL_SCISSOR_TEST);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

bool Screen::FrameRead() {
  const Settings& s = Settings::Current();
  mFrameUnread = false;
  if (s.drawUnread || !s.draw || !mHeadless || !Clock::Shared().IsVirtual()) return true;
  const InputScript* script = InputScript::Running();
  // Scripted input is delivered as the clock reaches its time, before the
  // frame of that time is drawn: a terminate due by the next frame's time
  // makes this frame the last.
  const int64_t next = Clock::Shared().MicrosSinceStart() + int64_t(Clock::Shared().FrameStepMs()) * 1000;
  const bool read = Screenshot::HasNamedPending() || (s.frameLimit && mFrames + 1 >= s.frameLimit) ||
                    (script && script->TerminatesBy(next));
  mFrameUnread = !read;
  return read;
}

void Screen::Present(bool applicationFrame) {
  if (!mWindow || !GLContext::Current()) return;
  const bool unread = applicationFrame && mFrameUnread;
  mFrameUnread = false;
  if (applicationFrame && !unread && (mOverlaySource || mSystemOverlaySource)) PaintOverlay(DrawableSize());
  const uint64_t limit = Settings::Current().frameLimit;
  if (unread) {
    Screenshot::PresentedUndrawn();
  } else if (!Settings::Current().screenshotPath.empty()) {
    // Reading back a frame costs a full copy of it: a run with a frame limit
    // reads only the frame that ends it, and the last one presented if it
    // ends sooner (Screenshot::KeepLastPresented).
    Size d = DrawableSize();
    if (applicationFrame && Screenshot::HasNamedPending()) Screenshot::WriteNamed(int(d.width), int(d.height));
    if (!applicationFrame || !limit || mFrames + 1 == limit) {
      Screenshot::CaptureFramebuffer(int(d.width), int(d.height));
    } else {
      Screenshot::PresentedUnread(int(d.width), int(d.height));
    }
  }
  // The frame's drawing is handed to the renderer before the swap, which
  // over an offscreen surface hands over nothing: Mesa's software renderer
  // would otherwise rasterise this frame inside the next one (when the
  // context is next made current), so that a screen's first frame paid for
  // the last frame of the screen before it.
  glFlush();
  SDL_GL_SwapWindow(mWindow);
  Allocator::FramePresented();
  if (!applicationFrame) return;
  Pace();
  Clock::Shared().FramePresented();
  ++mFrames;
  if (limit && mFrames == limit) {
    if (Application* app = Application::Shared()) app->Terminate();
  }
}

void Screen::ShowImage(const Image& image) {
  if (!mWindow || !GLContext::Current() || image.Width() <= 0 || image.Height() <= 0) return;
  Size d = DrawableSize();
  glViewport(0, 0, GLsizei(d.width), GLsizei(d.height));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.Width(), image.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.Rgba().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Image rows run from the top; GL's y runs up.
  const GLfloat corners[] = {-1, 1, 1, 1, -1, -1, 1, -1};
  const GLfloat texcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // Back to GL's initial state for everything touched, so that the
  // application starts from a known state.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &texture);
  glClearColor(0, 0, 0, 0);
  Present(false);
}

void Screen::Close() {
  if (mWindow) SDL_DestroyWindow(mWindow);
  mWindow = nullptr;
  mFrames = 0;
  mPacer.SetVsync(false);
}

}  // namespace hostkit
