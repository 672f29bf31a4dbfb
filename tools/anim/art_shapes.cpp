#include "anim/art_shapes.h"

#include <algorithm>
#include <cmath>

#include "anim/art_labels.h"

namespace zvanim {

namespace {

uint32_t PieceShade(uint32_t colour, float factor) {
  auto channel = [&](int shift) {
    const float c = float((colour >> shift) & 255) * factor;
    return uint32_t(std::min(255.0f, std::max(0.0f, c)));
  };
  return (colour & 0xFF000000u) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// A screen's piece in the cell at (x0, y0) of w x h: a backdrop fills it
// edge to edge; a panel is a rounded card with a darker rim; a button a
// rounded key with a darker rim and a lighter top edge; a disc a round key
// with a darker rim; up and down a key marked with a triangle pointing that
// way. The inside is the flat colour (with its alpha: a dimmer is a
// translucent backdrop).
void DrawPiece(Canvas& sheet, int x0, int y0, int w, int h, ArtShape shape, uint32_t colour) {
  if (shape == ArtShape::Screen) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) sheet.Set(x0 + x, y0 + y, colour);
    }
    return;
  }
  const bool arrow = shape == ArtShape::Up || shape == ArtShape::Down;
  const bool button = shape == ArtShape::Button || arrow;
  const int radius = shape == ArtShape::Disc ? std::min(w, h) / 2 : std::max(0, std::min({button ? h / 4 : 14, w / 2, h / 2}));
  const int rim = std::max(1, std::min({button ? 2 : 3, w / 8, h / 8}));
  const uint32_t dark = PieceShade(colour, 0.55f) | 0xFF000000u, light = PieceShade(colour, 1.25f);
  // The distance inside the rounded rectangle's edge, in pixels (negative
  // outside).
  auto inside = [&](int x, int y) {
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = std::min(std::max(px, float(radius)), float(w - radius));
    const float cy = std::min(std::max(py, float(radius)), float(h - radius));
    const float dx = px - cx, dy = py - cy;
    const float corner = radius - std::sqrt(dx * dx + dy * dy);
    const float edge = std::min({px, py, w - px, h - py});
    return (dx != 0 || dy != 0) ? std::min(corner, edge) : edge;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = inside(x, y);
      if (d <= 0) continue;
      uint32_t c = colour;
      if (d <= rim) {
        c = dark;
      } else if (button && y < rim + std::max(2, h / 12)) {
        c = light;
      }
      sheet.Set(x0 + x, y0 + y, c);
    }
  }
  if (!arrow) return;
  // The triangle: half the key's height, its point up or down.
  const int th = h / 2, top = (h - th) / 2;
  for (int row = 0; row < th; ++row) {
    const int from = shape == ArtShape::Up ? row : th - 1 - row;
    const int half = (from + 1) * w / (2 * th) / 2;
    for (int x = w / 2 - half; x <= w / 2 + half; ++x) sheet.Set(x0 + x, y0 + top + row, dark);
  }
}

// The silhouette's pixels of a w x h cell.
std::vector<char> Silhouette(int w, int h, ArtShape shape) {
  std::vector<char> in(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) in[size_t(y) * size_t(w) + size_t(x)] = ShapeCovers(shape, (x + 0.5f) / w, (y + 0.5f) / h);
  }
  return in;
}

// Whether pixel (x, y) of the silhouette lies within `depth` pixels of its
// edge (the cell's border counts as edge).
bool NearEdge(const std::vector<char>& in, int w, int h, int x, int y, int depth) {
  for (int dy = -depth; dy <= depth; ++dy) {
    for (int dx = -depth; dx <= depth; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= w || py >= h || !in[size_t(py) * size_t(w) + size_t(px)]) return true;
    }
  }
  return false;
}

}  // namespace

bool ShapeCovers(ArtShape shape, float u, float v) {
  auto ellipse = [&](float cx, float cy, float rx, float ry) {
    return (u - cx) * (u - cx) / (rx * rx) + (v - cy) * (v - cy) / (ry * ry) <= 1;
  };
  switch (shape) {
    case ArtShape::Person:  // a head over a body narrowing to the feet
      return ellipse(0.5f, 0.14f, 0.16f, 0.12f) || (v >= 0.26f && std::fabs(u - 0.5f) <= 0.32f - 0.12f * v);
    case ArtShape::Wide:  // a top on two legs
      return (v >= 0.2f && v <= 0.6f) || (v > 0.6f && (u <= 0.15f || u >= 0.85f));
    case ArtShape::Round:
      return ellipse(0.5f, 0.5f, 0.5f, 0.5f);
    case ArtShape::Tall:  // a column with a rounded top
      return (std::fabs(u - 0.5f) <= 0.3f && v >= 0.15f) || ellipse(0.5f, 0.15f, 0.3f, 0.15f);
    case ArtShape::Pair:  // two ovals side by side
      return ellipse(0.22f, 0.5f, 0.2f, 0.48f) || ellipse(0.78f, 0.5f, 0.2f, 0.48f);
    case ArtShape::Box:
      return u >= 0.05f && u <= 0.95f && v >= 0.05f && v <= 0.95f;
    default:  // the screen's own pieces fill their cell (see DrawPiece)
      return true;
  }
}

bool IsScreenPiece(ArtShape shape) {
  return shape == ArtShape::Screen || shape == ArtShape::Panel || shape == ArtShape::Button || shape == ArtShape::Disc ||
         shape == ArtShape::Up || shape == ArtShape::Down;
}

void DrawCell(Canvas& sheet, int x0, int y0, int w, int h, ArtShape shape, uint32_t colour,
              const std::vector<std::string>& labels) {
  if (IsScreenPiece(shape)) {
    DrawPiece(sheet, x0, y0, w, h, shape, colour);
    return;
  }
  const uint32_t edge = 0xFF000000u | (((colour >> 17) & 0x7F) << 16) | (((colour >> 9) & 0x7F) << 8) |
                        ((colour >> 1) & 0x7F);
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && ShapeCovers(shape, (x + 0.5f) / w, (y + 0.5f) / h);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      const bool border = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      sheet.Set(x0 + x, y0 + y, border ? edge : colour);
    }
  }
  // Names stay small: they tell pieces of art apart, they are not what the
  // player reads.
  const int scale = std::max(1, std::min(2, std::min(w, h) / 48));
  int y = y0 + h / 3;
  for (const std::string& label : labels) {
    // Inside a box's margin.
    const int left = x0 + 2 + (shape == ArtShape::Box ? w / 20 : 0);
    WriteLabel(sheet.argb, sheet.width, sheet.height, label, left, y, x0 + w - 1, scale, LabelColour(colour));
    y += 6 * scale;
  }
}

void DrawColourLayer(Canvas& canvas, int w, int h, ArtShape shape) {
  // The band down the cell that the tint covers, by the thing's build.
  float top = 0.55f, bottom = 0.75f;
  switch (shape) {
    case ArtShape::Wide:  // the apron under a table's top, a seat's front
      top = 0.4f, bottom = 0.6f;
      break;
    case ArtShape::Box:  // a cover's stripe
      top = 0.6f, bottom = 0.82f;
      break;
    case ArtShape::Person:  // a sash
      top = 0.4f, bottom = 0.58f;
      break;
    default:
      break;
  }
  const std::vector<char> in = Silhouette(w, h, shape);
  const int depth = std::max(1, std::min(w, h) / 24);
  for (int y = 0; y < h; ++y) {
    const float v = (y + 0.5f) / h;
    if (v < top || v > bottom) continue;
    for (int x = 0; x < w; ++x) {
      if (in[size_t(y) * size_t(w) + size_t(x)] && !NearEdge(in, w, h, x, y, depth)) canvas.Set(x, y, 0xFFFFFFFFu);
    }
  }
}

void DrawOutline(Canvas& canvas, int w, int h, ArtShape shape) {
  const std::vector<char> in = Silhouette(w, h, shape);
  const int rim = std::max(1, std::min(w, h) / 12);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!in[size_t(y) * size_t(w) + size_t(x)]) continue;
      canvas.Set(x, y, NearEdge(in, w, h, x, y, rim) ? 0xFFFFFFFFu : 0x50FFFFFFu);
    }
  }
}

void DrawGlow(Canvas& canvas, const Canvas& thing) {
  const int w = thing.width, h = thing.height;
  std::vector<char> in(size_t(w) * size_t(h));
  for (size_t i = 0; i < in.size(); ++i) in[i] = (thing.argb[i] >> 24) >= 128;
  const int reach = kGlowReach;
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[size_t(y) * size_t(w) + size_t(x)]; };
  for (int y = -reach; y < h + reach; ++y) {
    for (int x = -reach; x < w + reach; ++x) {
      const int px = x + reach, py = y + reach;
      if (inside(x, y)) {
        // A bright rim two pixels deep, a faint light within.
        canvas.Set(px, py, NearEdge(in, w, h, x, y, 2) ? 0xE0FFF4B0u : 0x40FFF6C8u);
        continue;
      }
      // Outside: the distance to the silhouette, within the reach.
      float nearest = float(reach + 1);
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          if (inside(x + dx, y + dy)) nearest = std::min(nearest, std::sqrt(float(dx * dx + dy * dy)));
        }
      }
      if (nearest > reach) continue;
      const float fade = 1.0f - (nearest - 1.0f) / float(reach);
      canvas.Set(px, py, WithAlpha(0xFFFFD850u, int(230 * std::pow(std::max(0.0f, fade), 1.4f))));
    }
  }
}

}  // namespace zvanim
