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
  static bool HasCapture();
  // Writes the kept frame to the configured path unless it was written
  // already; false (with a diagnostic) when writing fails.
  static bool WritePending();
  // RGBA pixels whose first row is the bottom one, as GL reads them.
  static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);
};

}  // namespace hostkit
