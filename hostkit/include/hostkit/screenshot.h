// The picture of the last presented frame, kept while presenting when a
// screenshot path is set and written as PNG when the application ends, also
// when the process ends through exit().
#pragma once

#include <cstdint>
#include <string>

namespace hostkit {

class Screenshot {
 public:
  // Keeps the default framebuffer's pixels (the current GL context's); the
  // framebuffer binding is left as it was.
  static void CaptureFramebuffer(int width, int height);
  // Notes that the default framebuffer holds the frame to keep, for a
  // surface that keeps what was presented (a headless window's): its pixels
  // are read back only when it is known to be kept, by CapturePresented()
  // or WritePending(), not at every frame.
  static void KeepPresented(int width, int height);
  // Reads back the frame KeepPresented() noted, if it was not read yet: to
  // be called before the surface holding it goes.
  static void CapturePresented();
  static bool HasCapture();
  // Writes the kept frame to the configured path unless it was written
  // already (reading it back first when it is still in the framebuffer);
  // false (with a diagnostic) when writing fails.
  static bool WritePending();
  // RGBA pixels whose first row is the bottom one, as GL reads them.
  static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);
};

}  // namespace hostkit
