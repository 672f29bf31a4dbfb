// The picture of the last presented frame, kept when a screenshot path is
// set and written as PNG when the application ends, also when the process
// ends through exit(). A run with a frame limit reads back only the frame
// that ends it; a frame presented without being read is read back from the
// display framebuffer when the run ends early, since the headless surface
// keeps its pixels after a swap. Scripted input may also keep a frame along
// the way under a name of its own.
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
  // Notes a frame of that size presented without being read back.
  static void PresentedUnread(int width, int height);
  // Notes a frame presented with its drawing left out (Screen::FrameRead):
  // a run that ends on it writes no screenshot.
  static void PresentedUndrawn();
  // Keeps the next presented frame as <name>.png in the folder of the
  // configured path; false when no frame would be kept (no path, or frames
  // not drawn).
  static bool KeepNextPresented(const std::string& name);
  static bool HasNamedPending();
  // Writes the frame about to be presented under the names asked for.
  static void WriteNamed(int width, int height);
  // Reads back the last presented frame if it was not read when presented.
  static void KeepLastPresented();
  // Writes the kept frame (the last presented one) to the configured path
  // unless it was written already; false (with a diagnostic) when writing fails.
  static bool WritePending();
  // RGBA pixels whose first row is the bottom one, as GL reads them.
  static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);
};

}  // namespace hostkit
