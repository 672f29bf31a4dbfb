/*
 * Draws the arrow in either direction by filling one seven-point outline twice, first pale and
 * full size, then smaller in the caller's colour, so a pale rim shows.
 */
#include "anim/art_tutorial.h"

#include <vector>

namespace zvanim {

void PaintPointer(Canvas& c, uint32_t colour, PointerDirection direction) {
  const float w = float(c.width), h = float(c.height);
  // The arrow pointing down, in the picture's own box; turned for the right.
  const std::vector<ArtPoint> down = {{0.32f, 0.04f}, {0.68f, 0.04f}, {0.68f, 0.48f}, {0.94f, 0.48f},
                                      {0.5f, 0.96f},  {0.06f, 0.48f}, {0.32f, 0.48f}};
  auto shape = [&](float grow) {
    std::vector<ArtPoint> points;
    for (const ArtPoint& p : down) {
      const float x = 0.5f + (p.x - 0.5f) * grow, y = 0.5f + (p.y - 0.5f) * grow;
      // Swapping x and y turns the arrow to the right: the tip at (0.5, 0.96) lands at (0.96,
      // 0.5).
      points.push_back(direction == PointerDirection::Down ? ArtPoint{x * w, y * h} : ArtPoint{y * w, x * h});
    }
    return points;
  };
  c.FillPolygon(shape(1.0f), 0xFFFFF8E8u);
  c.FillPolygon(shape(0.8f), colour);
}

}  // namespace zvanim
