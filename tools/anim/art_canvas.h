// A picture being drawn by the art generators: 0xAARRGGBB words, rows from
// the top, painted with shapes whose edges are smoothed by the share of
// each pixel they cover, each laid over what is already there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zvanim {

struct ArtPoint {
  float x, y;
};

class Canvas {
 public:
  Canvas(int w, int h) : width(w), height(h), argb(size_t(w) * size_t(h), 0) {}

  uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? argb[size_t(y) * size_t(width) + size_t(x)] : 0;
  }
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) argb[size_t(y) * size_t(width) + size_t(x)] = c;
  }
  // Lays `colour` over the pixel, `cover` (0 to 1) of it.
  void Blend(int x, int y, uint32_t colour, float cover);

  // Lays `colour` over every pixel of the box [x0, x1) x [y0, y1) in
  // proportion to the share of it where `inside(x, y)` holds (continuous
  // pixel coordinates). A pixel whose four corners agree is taken whole.
  void Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside, uint32_t colour);

  void FillRect(float x0, float y0, float x1, float y1, uint32_t colour);
  void FillRoundRect(float x0, float y0, float x1, float y1, float radius, uint32_t colour);
  void FillEllipse(float cx, float cy, float rx, float ry, uint32_t colour);
  // The band between two ellipses of one centre, `thickness` wide.
  void FillRing(float cx, float cy, float rx, float ry, float thickness, uint32_t colour);
  void FillPolygon(const std::vector<ArtPoint>& points, uint32_t colour);
  // A stroke of `thickness` with round ends.
  void Line(float x0, float y0, float x1, float y1, float thickness, uint32_t colour);
  // A star of `points` points around (cx, cy), its tips at `outer`, its
  // notches at `inner`, the first tip straight up.
  void FillStar(float cx, float cy, float outer, float inner, int points, uint32_t colour);
  // A heart `w` across centred on (cx, cy), its point down.
  void FillHeart(float cx, float cy, float w, uint32_t colour);

  int width, height;
  std::vector<uint32_t> argb;
};

// The colour with its red, green and blue times `factor` (alpha kept).
uint32_t ShadeColour(uint32_t colour, float factor);
// The colour `t` of the way from a to b, alpha included.
uint32_t MixColour(uint32_t a, uint32_t b, float t);
// The colour with its alpha replaced.
uint32_t WithAlpha(uint32_t colour, int alpha);
// A number from a text, the same on every run (a picture's own variations).
uint32_t ArtHash(const char* text);

}  // namespace zvanim
