// The numerals of the sample art's counters (tools/anim/art_looks.cpp): a
// glyph box with seven strokes, lit in a numeral's pattern, or two crossed
// strokes for the times sign. Read from any picture through `lit(x, y)`,
// whether the glyph's own colour is at that point.
#pragma once

#include <functional>
#include <string>

namespace zvtest {

using GlyphLit = std::function<bool(float x, float y)>;

// The strokes a numeral lights, "a" the top, "b" and "c" the right, "d" the
// foot, "e" and "f" the left, "g" the middle; by numeral.
inline const char* const* SevenSegmentDigits() {
  static const char* const digits[] = {"abcdef", "bc",  "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc", "abcdefg", "abcdfg"};
  return digits;
}

// The strokes lit in the glyph box at (left, top), w by h, each looked at in
// its middle, in the order "abcdefg".
inline std::string SevenSegmentsLit(const GlyphLit& lit, float left, float top, float w, float h) {
  const float x0 = left + w * 0.28f, x1 = left + w * 0.72f, xm = left + w * 0.5f;
  const float y0 = top + h * 0.14f, y1 = top + h * 0.5f, y2 = top + h * 0.86f;
  const struct {
    char name;
    float x, y;
  } strokes[] = {{'a', xm, y0},           {'b', x1, (y0 + y1) / 2}, {'c', x1, (y1 + y2) / 2}, {'d', xm, y2},
                 {'e', x0, (y1 + y2) / 2}, {'f', x0, (y0 + y1) / 2}, {'g', xm, y1}};
  std::string on;
  for (const auto& stroke : strokes) {
    if (lit(stroke.x, stroke.y)) on += stroke.name;
  }
  return on;
}

// The numeral whose strokes are exactly those, or -1.
inline int SevenSegmentNumeral(const std::string& strokes) {
  for (int n = 0; n < 10; ++n) {
    if (strokes == SevenSegmentDigits()[n]) return n;
  }
  return -1;
}

// Whether every stroke lit belongs to numeral n: a glyph partly covered by
// something drawn over it may show fewer strokes, never another's.
inline bool SevenSegmentsFit(const std::string& strokes, int n) {
  if (n < 0 || n > 9) return false;
  return strokes.find_first_not_of(SevenSegmentDigits()[n]) == std::string::npos;
}

// Whether the glyph box holds the times sign: its two strokes, corner to
// corner, lit a quarter and three quarters of the way along, where no
// numeral's stroke lies, and the top and foot strokes of a numeral unlit.
inline bool SevenSegmentsTimesSign(const GlyphLit& lit, float left, float top, float w, float h) {
  const float x0 = left + w * 0.28f, x1 = left + w * 0.72f;
  const float ya = top + h * 0.26f, yb = top + h * 0.74f;
  auto along = [&](float from, float to, float t) { return from + (to - from) * t; };
  for (float t : {0.25f, 0.75f}) {
    if (!lit(along(x0, x1, t), along(ya, yb, t)) || !lit(along(x1, x0, t), along(ya, yb, t))) return false;
  }
  const std::string strokes = SevenSegmentsLit(lit, left, top, w, h);
  return strokes.find_first_of("ad") == std::string::npos;
}

}  // namespace zvtest
