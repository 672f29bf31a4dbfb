#include "hostkit/screenshot.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "hostkit/gl_context.h"
#include "hostkit/settings.h"
#include "log.h"

namespace hostkit {

namespace {

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool written = true;
  // The size of the last presented frame when it was not read back.
  int unreadWidth = 0;
  int unreadHeight = 0;
  // The last presented frame was not drawn.
  bool undrawn = false;
};

Capture& Kept() {
  // Both made before the exit handler is registered, so that they outlive it.
  Settings::Current();
  static Capture capture;
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit([] { Screenshot::WritePending(); }); });
  return capture;
}

// The default framebuffer's pixels (the current GL context's), bottom row
// first; the framebuffer binding is left as it was.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>* pixels) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
  auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(
      GLContext::ProcAddress("glBindFramebufferOES"));
  if (bound != 0 && bind) bind(GL_FRAMEBUFFER_OES, GLContext::kDisplayFramebuffer);
  GLint packAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  pixels->resize(size_t(width) * size_t(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  if (bound != 0 && bind) bind(GL_FRAMEBUFFER_OES, GLuint(bound));
}

// The names under which the next presented frame is kept.
std::vector<std::string>& Named() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void Screenshot::CaptureFramebuffer(int width, int height) {
  if (width <= 0 || height <= 0 || !GLContext::Current()) return;
  // Nothing was drawn: a screenshot would show whatever the no-op driver's
  // buffer held.
  if (!Settings::Current().draw) return;
  Capture& c = Kept();
  ReadFramebuffer(width, height, &c.pixels);
  c.width = width;
  c.height = height;
  c.written = false;
  c.unreadWidth = c.unreadHeight = 0;
  c.undrawn = false;
}

bool Screenshot::KeepNextPresented(const std::string& name) {
  if (Settings::Current().screenshotPath.empty() || !Settings::Current().draw) return false;
  Named().push_back(name);
  return true;
}

bool Screenshot::HasNamedPending() { return !Named().empty(); }

void Screenshot::WriteNamed(int width, int height) {
  std::vector<std::string> names;
  names.swap(Named());
  if (names.empty() || width <= 0 || height <= 0 || !GLContext::Current()) return;
  // Kept between frames: a fresh buffer is a fresh mapping of several
  // megabytes, and touching each new page is most of a read-back's cost.
  static std::vector<uint8_t> pixels;
  ReadFramebuffer(width, height, &pixels);
  const std::string& path = Settings::Current().screenshotPath;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  for (const std::string& name : names) WritePng(folder + name + ".png", width, height, pixels.data());
}

bool Screenshot::HasCapture() { return !Kept().pixels.empty(); }

void Screenshot::PresentedUnread(int width, int height) {
  Capture& c = Kept();
  c.unreadWidth = width;
  c.unreadHeight = height;
  c.undrawn = false;
}

void Screenshot::PresentedUndrawn() {
  Capture& c = Kept();
  c.unreadWidth = c.unreadHeight = 0;
  c.undrawn = true;
}

void Screenshot::KeepLastPresented() {
  Capture& c = Kept();
  if (c.unreadWidth > 0 && c.unreadHeight > 0) CaptureFramebuffer(c.unreadWidth, c.unreadHeight);
}

bool Screenshot::WritePending() {
  KeepLastPresented();
  Capture& c = Kept();
  const std::string& path = Settings::Current().screenshotPath;
  if (c.undrawn && !path.empty()) {
    // Said once: the handler at exit comes here again.
    c.undrawn = false;
    c.written = true;
    LogLine("hostkit: the last frame was left undrawn (HOSTKIT_DRAW_UNREAD=0), so no screenshot is written");
    return true;
  }
  if (c.written || path.empty() || c.pixels.empty()) return true;
  c.written = true;
  return WritePng(path, c.width, c.height, c.pixels.data());
}

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const uint8_t* rgbaBottomUp) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGBA;
  // Frames are written to be read back at once, by a test or a person, not
  // to be stored: the fast settings write them in a quarter of the time and
  // make them quicker to read, at a size much the same.
  png.flags = PNG_IMAGE_FLAG_FAST;
  // A negative row stride makes libpng start from the last row in memory.
  png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(png));
  // Written beside and renamed, so that a reader waiting for the file never
  // meets half a picture.
  const std::string part = path + ".part";
  if (!png_image_write_to_file(&png, part.c_str(), 0, rgbaBottomUp, stride, nullptr)) {
    LogError("the screenshot " + path + " cannot be written: " + png.message);
    std::remove(part.c_str());
    return false;
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    LogError("the screenshot " + path + " cannot be written: the finished file cannot be renamed");
    std::remove(part.c_str());
    return false;
  }
  return true;
}

}  // namespace hostkit
