// Finding things in a drawn frame (frame_regions.h), and reading a run's
// frame to look at a few of its boxes.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

// How far apart two colours look: their distance in CIE L*a*b* (D65).
inline double ColourDistance(unsigned a, unsigned b) {
  auto lab = [](unsigned c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(((c >> 16) & 255) / 255.0), g = linear(((c >> 8) & 255) / 255.0), bl = linear((c & 255) / 255.0);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * bl,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  const std::array<double, 3> p = lab(a), q = lab(b);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The colours of a box's pixels, row by row.
inline std::vector<unsigned> PixelsIn(const hostkit::Image& frame, FrameBox box) {
  std::vector<unsigned> pixels;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) pixels.push_back(PixelOf(frame, x, y));
  }
  return pixels;
}

// How far apart two pictures of one box show a thing: of the pixels where
// either shows it (`shows` says of a colour), the share whose colours
// differ plainly (0 the same, 1 nothing alike).
template <class Shows>
double LookDistance(const std::vector<unsigned>& a, const std::vector<unsigned>& b, Shows shows) {
  int either = 0, apart = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!shows(a[i]) && !shows(b[i])) continue;
    ++either;
    apart += !Near(a[i], b[i], 40);
  }
  return either ? double(apart) / either : 0.0;
}

}  // namespace e2e
