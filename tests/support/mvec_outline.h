// A glyph's MVC4 command stream turned into a FreeType outline, so that
// FreeType's rasteriser can draw the same shape as the engine's for
// comparison. Header-only; users link FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <vector>

namespace zvtest {

class MvecOutline {
 public:
  // The glyph at pen (penX, penY) pixels, font units times `scale` quarter
  // pixels, in an image `height` pixels high (FreeType's y grows upward).
  MvecOutline(const uint8_t* commands, float scale, float penX, float penY, int height) {
    auto coord = [](const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)) / 128.0f; };
    auto point = [&](float x, float y, char tag) {
      mPoints.push_back(FT_Vector{FT_Pos((penX + x * scale / 4) * 64), FT_Pos((height - (penY + y * scale / 4)) * 64)});
      mTags.push_back(tag);
    };
    for (const uint8_t* p = commands; *p != 8;) {
      switch (*p) {
        case 1: p += 1; break;
        case 2: case 3: p += 2; break;
        case 7: p += 4; break;
        case 4:
          if (!mPoints.empty()) mContours.push_back(short(mPoints.size() - 1));
          point(coord(p + 1), coord(p + 3), FT_CURVE_TAG_ON);
          p += 5;
          break;
        case 5:
          point(coord(p + 1), coord(p + 3), FT_CURVE_TAG_ON);
          p += 5;
          break;
        case 6:
          point(coord(p + 1), coord(p + 3), FT_CURVE_TAG_CONIC);
          point(coord(p + 5), coord(p + 7), FT_CURVE_TAG_ON);
          p += 9;
          break;
        default: return;
      }
    }
    if (!mPoints.empty()) mContours.push_back(short(mPoints.size() - 1));
  }

  // A view of the outline for FreeType's calls; valid while this object is.
  FT_Outline Get() {
    FT_Outline outline{};
    outline.n_contours = short(mContours.size());
    outline.n_points = short(mPoints.size());
    outline.points = mPoints.data();
    outline.tags = mTags.data();
    outline.contours = mContours.data();
    return outline;
  }

  // Anti-aliased coverage (0 to 255) into a width x height image, top row first.
  std::vector<uint8_t> Render(FT_Library library, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height, 0);
    FT_Outline outline = Get();
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(height);
    bitmap.width = unsigned(width);
    bitmap.pitch = width;
    bitmap.buffer = pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(library, &outline, &bitmap);
    return pixels;
  }

 private:
  std::vector<FT_Vector> mPoints;
  std::vector<char> mTags;
  std::vector<short> mContours;
};

}  // namespace zvtest
