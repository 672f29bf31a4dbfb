// Draws the art of the bundle's transition cutscenes: the two stage
// curtains that close over a screen and open on the next. Each is half the
// 800 x 600 game-unit screen: 480 x 720 pixels for double-resolution
// devices (in assets/) and 240 x 360 for single-resolution ones (in
// assets_lowres/, which those devices lay over assets/).
//
//   cutscene_art_gen <bundle folder>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/output_files.h"

namespace {

// A curtain of deep red folds with a gold fringe along the edge that meets
// the other curtain (the right edge of the left curtain).
std::vector<uint32_t> Curtain(int width, int height, bool left) {
  std::vector<uint32_t> argb(size_t(width) * height);
  const int fringe = width / 24;
  const float folds = 7.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int inner = left ? width - 1 - x : x;
      uint32_t color;
      if (inner < fringe) {
        const bool tassel = (y / (fringe > 0 ? fringe : 1)) % 2 == 0;
        color = tassel ? 0xFFE0B040u : 0xFFB08020u;
      } else {
        const float shade = 0.65f + 0.35f * std::cos(float(x) / float(width) * folds * 6.2831855f);
        const uint32_t red = uint32_t(170 * shade), green = uint32_t(20 * shade), blue = uint32_t(35 * shade);
        color = 0xFF000000u | red << 16 | green << 8 | blue;
      }
      argb[size_t(y) * width + x] = color;
    }
  }
  return argb;
}

bool WriteSet(const std::string& folder, int width, int height) {
  mkdir(folder.c_str(), 0755);
  return zvanim::WriteArgbPng(folder + "/curtain_left.png", width, height, Curtain(width, height, true)) &&
         zvanim::WriteArgbPng(folder + "/curtain_right.png", width, height, Curtain(width, height, false));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cutscene_art_gen <bundle folder>\n");
    return 2;
  }
  const std::string bundle = argv[1];
  mkdir((bundle + "/assets").c_str(), 0755);
  mkdir((bundle + "/assets_lowres").c_str(), 0755);
  if (!WriteSet(bundle + "/assets/cutscene", 480, 720) || !WriteSet(bundle + "/assets_lowres/cutscene", 240, 360)) {
    std::fprintf(stderr, "cutscene_art_gen: cannot write into %s\n", bundle.c_str());
    return 1;
  }
  return 0;
}
