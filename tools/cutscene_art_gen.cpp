// Draws the art of the bundle's cutscenes: the two stage curtains that
// close over a screen and open on the next, each half the 800 x 600
// game-unit screen; and the evening sky and the band of clouds drifting
// across it that a new studio's opening plays under (the band tiles
// sideways, since the clouds object scrolls two copies of it side by side).
// Sizes are for double-resolution devices, 960 x 720 pixels the screen (in
// assets/), and half of that for single-resolution ones (in assets_lowres/,
// which those devices lay over assets/).
//
//   cutscene_art_gen <bundle folder>
#include <sys/stat.h>

#include <algorithm>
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

// An evening sky, deep blue at the top to violet at the horizon, opaque.
std::vector<uint32_t> Sky(int width, int height) {
  std::vector<uint32_t> argb(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const float f = float(y) / float(height - 1);
    const uint32_t red = uint32_t(24 + f * (96 - 24)), green = uint32_t(34 + f * (60 - 34)),
                   blue = uint32_t(84 + f * (120 - 84));
    for (int x = 0; x < width; ++x) argb[size_t(y) * width + x] = 0xFF000000u | red << 16 | green << 8 | blue;
  }
  return argb;
}

// Puffy clouds on a clear band: each cloud a few overlapping puffs over a
// wide flat base, lit white above and greyer below, with a soft rim. The
// shapes wrap around the band's sides, so two bands side by side join
// without a seam.
std::vector<uint32_t> Clouds(int width, int height) {
  struct Puff {
    float x, y, rx, ry;  // centre (x a share of the band's width, y of its height), radii (shares of its height)
  };
  static const Puff kPuffs[] = {
      // The first cloud, over the seam.
      {0.02f, 0.66f, 0.46f, 0.16f}, {-0.02f, 0.52f, 0.20f, 0.20f}, {0.05f, 0.40f, 0.28f, 0.28f},
      {0.10f, 0.52f, 0.20f, 0.20f},
      // The second, small and high.
      {0.40f, 0.50f, 0.34f, 0.12f}, {0.37f, 0.38f, 0.16f, 0.16f}, {0.42f, 0.30f, 0.22f, 0.22f},
      // The third, the widest.
      {0.72f, 0.72f, 0.60f, 0.15f}, {0.66f, 0.58f, 0.20f, 0.20f}, {0.72f, 0.46f, 0.30f, 0.30f},
      {0.79f, 0.56f, 0.22f, 0.22f},
  };
  std::vector<uint32_t> argb(size_t(width) * height, 0);
  const float h = float(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float cover = 0.0f;
      for (const Puff& p : kPuffs) {
        for (int wrap = -1; wrap <= 1; ++wrap) {
          const float dx = (float(x) - (p.x + float(wrap)) * float(width)) / (p.rx * h);
          const float dy = (float(y) - p.y * h) / (p.ry * h);
          const float rim = 1.0f - std::sqrt(dx * dx + dy * dy);
          cover = std::max(cover, std::min(1.0f, rim * 8.0f));
        }
      }
      if (cover <= 0.0f) continue;
      const float light = 1.0f - 0.3f * float(y) / h;
      const uint32_t grey = uint32_t(250 * light), blue = uint32_t(std::min(255.0f, 250 * light + 14));
      const uint32_t alpha = uint32_t(235 * cover);
      argb[size_t(y) * width + x] = alpha << 24 | grey << 16 | grey << 8 | blue;
    }
  }
  return argb;
}

// The curtains at the size of half the screen, the sky and the cloud band
// at the screen's width, for a screen `width` x `height` pixels.
bool WriteSet(const std::string& folder, int width, int height) {
  mkdir(folder.c_str(), 0755);
  const int half = width / 2, band = height / 4;
  return zvanim::WriteArgbPng(folder + "/curtain_left.png", half, height, Curtain(half, height, true)) &&
         zvanim::WriteArgbPng(folder + "/curtain_right.png", half, height, Curtain(half, height, false)) &&
         zvanim::WriteArgbPng(folder + "/sky.png", width, height, Sky(width, height)) &&
         zvanim::WriteArgbPng(folder + "/clouds.png", width, band, Clouds(width, band));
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
  if (!WriteSet(bundle + "/assets/cutscene", 960, 720) || !WriteSet(bundle + "/assets_lowres/cutscene", 480, 360)) {
    std::fprintf(stderr, "cutscene_art_gen: cannot write into %s\n", bundle.c_str());
    return 1;
  }
  return 0;
}
