/*
 * Turns shapes into smoothed pixels. A shape method supplies a bounding box and an inside test,
 * Fill measures how much of each pixel passes that test, and Blend lays that share of the colour
 * over what the pixel holds. Stars go through the polygon path, while the other shapes call Fill
 * themselves. Since each call paints over the earlier ones, the order of calls decides what stays
 * visible. The colour helpers at the end work on single words and touch no canvas.
 */
#include "anim/art_canvas.h"

#include <algorithm>
#include <cmath>

namespace zvanim {

namespace {

// Sub-samples per side of an edge pixel: 4 x 4 gives 16, so cover moves in steps of 1/16.
constexpr int kSamples = 4;

float Channel(uint32_t c, int shift) { return float((c >> shift) & 255u); }

uint32_t Pack(float a, float r, float g, float b) {
  // The clamp comes before the cast so that a channel pushed past 255, such as 200 * 1.5 = 300,
  // stops at 255 instead of spilling into the neighbouring channel's bits.
  auto byte = [](float v) { return uint32_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

void Canvas::Blend(int x, int y, uint32_t colour, float cover) {
  if (x < 0 || y < 0 || x >= width || y >= height || cover <= 0) return;
  uint32_t& d = argb[size_t(y) * size_t(width) + size_t(x)];
  const float sa = Channel(colour, 24) / 255.0f * std::min(1.0f, cover);
  if (sa >= 1.0f) {
    d = colour | 0xFF000000u;
    return;
  }
  const float da = Channel(d, 24) / 255.0f;
  // Colours are stored without alpha multiplied in, so the mix is divided by the resulting alpha.
  // On a clear pixel da is 0 and the colour comes through undimmed, with only its alpha reduced.
  const float oa = sa + da * (1 - sa);
  // Both layers fully clear: leaving here keeps mix from dividing by zero.
  if (oa <= 0) return;
  auto mix = [&](int shift) { return (Channel(colour, shift) * sa + Channel(d, shift) * da * (1 - sa)) / oa; };
  d = Pack(oa * 255.0f, mix(16), mix(8), mix(0));
}

void Canvas::Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                  uint32_t colour) {
  const int left = std::max(0, int(std::floor(x0))), right = std::min(width, int(std::ceil(x1)));
  const int top = std::max(0, int(std::floor(y0))), bottom = std::min(height, int(std::ceil(y1)));
  if (left >= right || top >= bottom) return;
  // The corners of the pixels, each tested once.
  const int cols = right - left + 1;
  // One more corner than pixels each way, as neighbours share them: a 10 x 10 box needs 121 corner
  // tests.
  std::vector<char> corner(size_t(cols) * size_t(bottom - top + 1));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) corner[size_t(y - top) * size_t(cols) + size_t(x - left)] = inside(float(x), float(y));
  }
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const size_t at = size_t(y - top) * size_t(cols) + size_t(x - left);
      const int corners = corner[at] + corner[at + 1] + corner[at + size_t(cols)] + corner[at + size_t(cols) + 1];
      // The centre is tested as well as the corners, so a dot or thin stroke passing between four
      // outside corners is still noticed there.
      if (corners == 0 && !inside(x + 0.5f, y + 0.5f)) continue;
      if (corners == 4 && inside(x + 0.5f, y + 0.5f)) {
        Blend(x, y, colour, 1.0f);
        continue;
      }
      int hits = 0;
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel. A straight edge at x = 10.5 takes two
      // of the four columns of pixel 10, 8 hits of 16, so cover is 0.5.
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
        }
      }
      Blend(x, y, colour, float(hits) / (kSamples * kSamples));
    }
  }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  Fill(x0, y0, x1, y1, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, colour);
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, uint32_t colour) {
  // The radius is held to half the shorter side: a 20 x 6 box asked for radius 12 gets 3, which
  // makes its ends half circles.
  const float r = std::max(0.0f, std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2}));
  Fill(x0, y0, x1, y1,
       [&](float x, float y) {
         if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
         // The nearest point of the box shrunk by r. Along the straight sides only one axis
         // differs from it, so the circle test rounds the corners alone.
         const float cx = std::min(std::max(x, x0 + r), x1 - r), cy = std::min(std::max(y, y0 + r), y1 - r);
         return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
       },
       colour);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, uint32_t colour) {
  if (rx <= 0 || ry <= 0) return;
  Fill(cx - rx, cy - ry, cx + rx, cy + ry,
       [&](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; }, colour);
}

void Canvas::FillRing(float cx, float cy, float rx, float ry, float thickness, uint32_t colour) {
  if (rx <= 0 || ry <= 0) return;
  // The floor keeps the hole's radii positive. With radius 5 and thickness 8 the inner radius
  // would be -3, whose square would open a hole of radius 3 again.
  const float ix = std::max(0.01f, rx - thickness), iy = std::max(0.01f, ry - thickness);
  Fill(cx - rx, cy - ry, cx + rx, cy + ry,
       [&](float x, float y) {
         const float dx = x - cx, dy = y - cy;
         return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1 && dx * dx / (ix * ix) + dy * dy / (iy * iy) > 1;
       },
       colour);
}

void Canvas::FillPolygon(const std::vector<ArtPoint>& points, uint32_t colour) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const ArtPoint& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Even-odd crossings of a ray to the right.
  Fill(x0, y0, x1, y1,
       [&](float x, float y) {
         bool in = false;
         for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
           const ArtPoint& a = points[i];
           const ArtPoint& b = points[j];
           // Comparing with > on both ends counts a shared vertex consistently and skips level
           // edges, so b.y - a.y is never zero in the division.
           if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
         }
         return in;
       },
       colour);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, uint32_t colour) {
  // Here length is the squared length, which is what the projection below divides by.
  const float r = thickness / 2, dx = x1 - x0, dy = y1 - y0, length = dx * dx + dy * dy;
  Fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
       [&](float x, float y) {
         // t is the nearest place along the stroke, held to its ends, which rounds them. A stroke
         // of no length becomes a dot.
         const float t = length > 0 ? std::min(1.0f, std::max(0.0f, ((x - x0) * dx + (y - y0) * dy) / length)) : 0;
         const float px = x0 + t * dx - x, py = y0 + t * dy - y;
         return px * px + py * py <= r * r;
       },
       colour);
}

void Canvas::FillStar(float cx, float cy, float outer, float inner, int points, uint32_t colour) {
  std::vector<ArtPoint> star;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so five points make ten vertices 36 degrees apart. The quarter
    // turn back puts the first tip up, as y grows downwards.
    const float angle = float(i) * 3.14159265f / float(points) - 1.5707963f;
    const float r = i % 2 == 0 ? outer : inner;
    star.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  FillPolygon(star, colour);
}

void Canvas::FillHeart(float cx, float cy, float w, uint32_t colour) {
  Fill(cx - w / 2, cy - w / 2, cx + w / 2, cy + w / 2,
       [&](float x, float y) {
         // v is negated because y grows downwards, and 0.15 lowers the curve in its box. At u = 0
         // the point lies at v = -0.775, which for w = 40 is 18.5 below cy, within the box's 20.
         const float u = (x - cx) / (w / 2), v = -(y - cy) / (w / 2) + 0.15f;
         const float a = u * u + v * v - 0.6f;
         return a * a * a - u * u * v * v * v <= 0;
       },
       colour);
}

uint32_t ShadeColour(uint32_t colour, float factor) {
  return Pack(Channel(colour, 24), Channel(colour, 16) * factor, Channel(colour, 8) * factor, Channel(colour, 0) * factor);
}

uint32_t MixColour(uint32_t a, uint32_t b, float t) {
  auto mix = [&](int shift) { return Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t; };
  return Pack(mix(24), mix(16), mix(8), mix(0));
}

uint32_t WithAlpha(uint32_t colour, int alpha) {
  return (colour & 0x00FFFFFFu) | uint32_t(std::min(255, std::max(0, alpha))) << 24;
}

uint32_t ArtHash(const char* text) {
  uint32_t h = 2166136261u;
  // FNV-1a, wrapping at 32 bits. The cast to uint8_t gives the same number whether char is signed
  // or not.
  for (; *text; ++text) h = (h ^ uint8_t(*text)) * 16777619u;
  return h;
}

}  // namespace zvanim
