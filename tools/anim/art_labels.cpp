/*
 * Draws short texts into a pixel picture with a built-in 3 x 5 font, and searches a finished
 * picture for such text. Both directions read the same glyph table through On, so a changed glyph
 * is written and found alike. The search is written once over a pixel reader, and its two public
 * forms differ in how they fetch a pixel as 0xAARRGGBB. The caller must pass buffers that hold w x
 * h pixels.
 */
#include "anim/art_labels.h"

#include <cctype>
#include <map>

namespace zvanim {

namespace {

// Digits, letters and "_": five rows from the top, three bits each, the
// high bit left.
const std::map<char, int>& Glyphs() {
  // Each octal digit after the leading 0 is one row: '1' is 2, 6, 2, 2, 7, so its rows are 010,
  // 110, 010, 010 and 111.
  static const std::map<char, int> kGlyphs = {
      {'0', 075557}, {'1', 026227}, {'2', 061247}, {'3', 071317}, {'4', 055711}, {'5', 074616},
      {'6', 034757}, {'7', 071244}, {'8', 075757}, {'9', 075716}, {'A', 025755}, {'B', 065656},
      {'C', 034443}, {'D', 065556}, {'E', 074647}, {'F', 074644}, {'G', 034553}, {'H', 055755},
      {'I', 072227}, {'J', 011153}, {'K', 055655}, {'L', 044447}, {'M', 057755}, {'N', 065555},
      {'O', 025552}, {'P', 065644}, {'Q', 025563}, {'R', 065655}, {'S', 034216}, {'T', 072222},
      {'U', 055557}, {'V', 055552}, {'W', 055775}, {'X', 055255}, {'Y', 055222}, {'Z', 071247},
      {'_', 000007},
  };
  return kGlyphs;
}

bool On(int rows, int row, int col) { return (rows >> ((4 - row) * 3 + (2 - col))) & 1; }

// Whether glyph `rows` stands with its corner at (x, y) at `scale`: its
// pixels in `colour` and the rest of its cell in any other.
template <class Pixel>
bool GlyphAt(const Pixel& pixel, int w, int h, int rows, int x, int y, int scale, uint32_t colour) {
  // The whole cell has to lie inside the picture, as `pixel` reads without a range check.
  if (x < 0 || y < 0 || x + 3 * scale > w || y + 5 * scale > h) return false;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 3; ++col) {
      const bool on = On(rows, row, col);
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          if ((pixel(x + col * scale + dx, y + row * scale + dy) == colour) != on) return false;
        }
      }
    }
  }
  return true;
}

template <class Pixel>
bool Holds(const Pixel& pixel, int w, int h) {
  // Each pixel of a label colour is tried as the first lit pixel of each
  // letter or digit; a match followed by another at the next place is a
  // label.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t colour = pixel(x, y);
      if (colour != kLabelDark && colour != kLabelLight) continue;
      for (int scale = 1; scale <= 2; ++scale) {
        for (const auto& glyph : Glyphs()) {
          if (glyph.first == '_') continue;
          // The loop ends because no glyph is empty. For '1' it stops at 1 (row 0, column 1), so
          // the cell's corner lies one font pixel left of x.
          int first = 0;
          while (!On(glyph.second, first / 3, first % 3)) ++first;
          const int gx = x - (first % 3) * scale, gy = y - (first / 3) * scale;
          if (!GlyphAt(pixel, w, h, glyph.second, gx, gy, scale, colour)) continue;
          for (const auto& next : Glyphs()) {
            // The step of 4 * scale is three columns and a blank one, as WriteLabel advances.
            if (next.first != '_' && GlyphAt(pixel, w, h, next.second, gx + 4 * scale, gy, scale, colour)) return true;
          }
        }
      }
    }
  }
  return false;
}

}  // namespace

uint32_t LabelColour(uint32_t colour) {
  const int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
  // Weighted brightness from 0 to 255, alpha left out; 0xE5C100 gives 181, so its label is dark.
  return (r * 299 + g * 587 + b * 114) / 1000 > 128 ? kLabelDark : kLabelLight;
}

void WriteLabel(std::vector<uint32_t>& argb, int w, int h, const std::string& text, int x, int y, int right, int scale,
                uint32_t colour) {
  for (char c : text) {
    // Stops before a character that would not fit whole: at scale 1 from x = 0 with `right` 11,
    // three are written.
    if (x + 3 * scale > right) return;
    const auto found = Glyphs().find(char(std::toupper(static_cast<unsigned char>(c))));
    const int rows = found == Glyphs().end() ? 0 : found->second;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (!On(rows, row, col)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int px = x + col * scale + dx, py = y + row * scale + dy;
            if (px >= 0 && py >= 0 && px < w && py < h) argb[size_t(py) * size_t(w) + size_t(px)] = colour;
          }
        }
      }
    }
    x += 4 * scale;
  }
}

bool HoldsLabel(const std::vector<uint32_t>& argb, int w, int h) {
  return Holds([&](int x, int y) { return argb[size_t(y) * size_t(w) + size_t(x)]; }, w, h);
}

bool HoldsLabelRgba(const std::vector<uint8_t>& rgba, int w, int h) {
  return Holds(
      [&](int x, int y) {
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // Alpha counts in the match: both label colours have alpha 255, so a see-through pixel
        // belongs to no label.
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
      },
      w, h);
}

}  // namespace zvanim
