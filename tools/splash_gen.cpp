// Draws the bundle's splash pictures: Default.png (480 x 360) and
// Default@2x.png (960 x 720), the size of the game's logical screen, a
// plain title card: a dark backdrop, a
// light band across the middle and a ring where a logo would stand.
//
//   splash_gen <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hostkit/screenshot.h"

namespace {

bool Write(const std::string& path, int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  const float cx = width * 0.5f;
  const float cy = height * 0.5f;
  const float ring = height * 0.28f;
  const float thickness = height * 0.04f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows from the bottom, as the writer takes them.
      uint8_t* p = &rgba[(size_t(height - 1 - y) * width + x) * 4];
      const float shade = 1.0f - 0.5f * float(y) / float(height);
      uint8_t r = uint8_t(20 * shade), g = uint8_t(40 * shade), b = uint8_t(90 * shade);
      if (std::fabs(y - cy) < height * 0.08f) r = 200, g = 170, b = 90;
      const float d = std::hypot(x - cx, y - cy);
      if (std::fabs(d - ring) < thickness) r = 240, g = 230, b = 210;
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  }
  if (!hostkit::Screenshot::WritePng(path, width, height, rgba.data())) {
    std::fprintf(stderr, "splash_gen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: splash_gen <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  return Write(folder + "/Default.png", 480, 360) && Write(folder + "/Default@2x.png", 960, 720) ? 0 : 1;
}
