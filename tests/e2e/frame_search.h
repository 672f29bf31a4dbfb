// Finding things in a drawn frame (frame_regions.h), and reading a run's
// frame to look at a few of its boxes.
#pragma once

#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/frame_regions.h"
#include "hostkit/image.h"

namespace e2e {

// A drawn frame read back from its screenshot, for tests that look at the
// colours of a few boxes: the colour at a point, and how many pixels of a
// box are alike to a colour (Alike).
class FramePixels {
 public:
  explicit FramePixels(const std::string& png) : image_(DrawnFrame(png)) {}
  bool ok() const { return bool(image_); }
  unsigned At(int x, int y) const { return PixelOf(*image_, x, y); }
  // Pixels of the box [x0, x1) x [y0, y1) alike to `colour`.
  int Count(int x0, int y0, int x1, int y1, unsigned colour) const {
    return PixelsAlike(*image_, x0, y0, x1, y1, colour);
  }
  static bool Alike(unsigned a, unsigned b) { return e2e::Alike(a, b); }

 private:
  std::shared_ptr<hostkit::Image> image_;
};

}  // namespace e2e
