/*
 * Draws stage props and scenery (cameras, furniture, planets, curtains, a studio building) onto a
 * caller's Canvas out of flat polygons, ellipses, lines and shapes cut by a test. A caller enters
 * by a public name at the end, which hands its arguments unchanged to the drawing of the same name
 * in props_art. Lengths are mostly shares of the size passed in, measured from a centre or from
 * the foot; y grows downward, so `foot - size` lies above the foot. Later shapes cover earlier
 * ones, so the order of the calls inside a drawing is part of the picture. Nothing is kept between
 * calls: the scattered drawings build their own Dice from the seed, so equal arguments give an
 * equal scatter.
 */
#include "anim/art_props.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zvanim {

// The drawing lives in a namespace of its own, and the public names pass on
// to it: the tools are compiled in unity batches, where the unnamed
// namespaces of several files would meet.
namespace props_art {

// Colours carry their alpha in the top byte, so 0xFF is opaque; the lower values used further down
// (0x40, 0x80, 0xC0) let what is already painted show through.
constexpr uint32_t kWood = 0xFF7A4E2Du, kWoodDark = 0xFF5A3820u, kWoodLight = 0xFF9C6A3Eu, kMetal = 0xFF8C96A0u;
constexpr uint32_t kDark = 0xFF2A2622u, kPaper = 0xFFF2F0E4u, kCurtain = 0xFFA8263Au, kCurtainDark = 0xFF7E1A2Au;
constexpr uint32_t kGold = 0xFFE5C100u, kGoldDark = 0xFF9A7A10u;

// A number from a seed, the same on every run.
struct Dice {
  // Each Next both reads and advances this, so the number and order of the draws decide the
  // picture: one more draw in a loop shifts every value after it.
  uint32_t state;
  // Multiplying by a large odd number spreads neighbouring seeds far apart. The added constant
  // gives seed 0 a start of 12345; a state of zero would stay zero under the shifts in Next.
  explicit Dice(unsigned seed) : state(seed * 2654435761u + 12345u) {}
  // Runs one round of xorshift and keeps the last four decimal digits of the state, so results go
  // from 0 to 0.9999 in steps of 0.0001 and never reach 1.
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state % 10000u) / 10000.0f;
  }
};

// Rotates the offset from `about` and adds it back. As y grows downward, a positive angle turns
// clockwise on the screen: a quarter turn takes a point 10 to the right of `about` to 10 below it.
ArtPoint Turn(ArtPoint p, ArtPoint about, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), dx = p.x - about.x, dy = p.y - about.y;
  return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

// A rectangle of w x h centred on (cx, cy), turned by `angle` radians.
void TurnedRect(Canvas& c, float cx, float cy, float w, float h, float angle, uint32_t colour) {
  // The corners are named in order round the rectangle; swapping two of them would make the
  // outline cross itself. All four turn about the same centre, so the size is kept.
  const ArtPoint centre{cx, cy};
  c.FillPolygon({Turn({cx - w / 2, cy - h / 2}, centre, angle), Turn({cx + w / 2, cy - h / 2}, centre, angle),
                 Turn({cx + w / 2, cy + h / 2}, centre, angle), Turn({cx - w / 2, cy + h / 2}, centre, angle)},
                colour);
}

// Stands a camera on three legs, with everything that tells front from back multiplied by `d`, so
// one set of numbers serves both directions. The reels reach 1.12 sizes above the foot, so leave
// more room than `size` over it.
void PaintFilmCamera(Canvas& c, float cx, float foot, float size, bool left) {
  const float d = left ? -1.0f : 1.0f, t = size * 0.05f;
  // The legs meet at half the size, exactly where the box painted next begins, so its lower edge
  // covers their upper ends.
  c.Line(cx, foot - size * 0.5f, cx - size * 0.3f, foot, t, 0xFF303030u);
  c.Line(cx, foot - size * 0.5f, cx + size * 0.3f, foot, t, 0xFF303030u);
  c.Line(cx, foot - size * 0.5f, cx, foot, t, 0xFF303030u);
  c.FillRoundRect(cx - size * 0.32f, foot - size * 0.86f, cx + size * 0.32f, foot - size * 0.5f, size * 0.05f,
                  0xFF404448u);
  // The lens, its glass, the two reels on top.
  const float lx = cx + d * size * 0.32f;
  // The hood widens away from the box, from 0.24 of the size at the body to 0.36 at the front. The
  // sign `d` carries it to the left or the right side.
  c.FillPolygon({{lx, foot - size * 0.8f},
                 {lx + d * size * 0.22f, foot - size * 0.86f},
                 {lx + d * size * 0.22f, foot - size * 0.5f},
                 {lx, foot - size * 0.56f}},
                0xFF202224u);
  c.FillEllipse(lx + d * size * 0.22f, foot - size * 0.68f, size * 0.04f, size * 0.17f, 0xFF6FA8D0u);
  // Stepping by 2 from -1 gives just the two sides, -1 and 1. Each reel's lower edge is at 0.98 -
  // 0.14 = 0.84 of the size, a little below the box's top at 0.86, so the reels sit on it without
  // a gap.
  for (int i = -1; i <= 1; i += 2) {
    const float rx = cx + i * size * 0.15f, ry = foot - size * 0.98f;
    c.FillEllipse(rx, ry, size * 0.14f, size * 0.14f, 0xFF505458u);
    c.FillEllipse(rx, ry, size * 0.05f, size * 0.05f, 0xFF909498u);
  }
  // The minus before `d` puts the red lamp at the back, away from the lens.
  c.FillEllipse(cx - d * size * 0.18f, foot - size * 0.7f, size * 0.04f, size * 0.04f, 0xFFE03030u);
}

// `open` runs from 0, the arm lying on the slate, to 1, the arm raised. The slate reaches from a
// quarter of `h` above cy to three quarters below, so cy is not its middle.
void PaintClapper(Canvas& c, float cx, float cy, float size, float open) {
  const float w = size, h = size * 0.7f;
  c.FillRect(cx - w / 2, cy - h * 0.25f, cx + w / 2, cy + h * 0.75f, 0xFF262626u);
  // The written lines start at 0.05, 0.25 and 0.45 of `h` below cy, clear of the arm along the top
  // edge.
  for (int line = 0; line < 3; ++line) {
    c.FillRect(cx - w * 0.42f, cy + h * (0.05f + 0.2f * line), cx + w * 0.42f,
               cy + h * (0.05f + 0.2f * line) + size * 0.02f, 0xFFD8D8D8u);
  }
  // The striped arm, hinged at the left.
  const ArtPoint hinge{cx - w / 2, cy - h * 0.25f};
  // Negative, because a positive turn would swing the free right end down into the slate. Fully
  // open is 0.6 radians, about 34 degrees.
  const float angle = -0.6f * open;
  const float stripe = w / 6;
  // Each stripe is turned about the common hinge rather than its own middle; that keeps the six in
  // one straight bar at whatever angle. Stripes alternate dark and light, starting dark at the
  // hinge.
  for (int i = 0; i < 6; ++i) {
    const float x0 = hinge.x + stripe * i;
    c.FillPolygon(
        {Turn({x0, hinge.y - h * 0.22f}, hinge, angle), Turn({x0 + stripe, hinge.y - h * 0.22f}, hinge, angle),
         Turn({x0 + stripe, hinge.y}, hinge, angle), Turn({x0, hinge.y}, hinge, angle)},
        i % 2 ? 0xFFEDEDEDu : 0xFF1C1C1Cu);
  }
}

// Shows the bed from the side with its head at the left: the board there is the full `h` high, the
// one at the right 0.65 of it. `h` is half the length, so a bed of 200 has a headboard of 100.
void PaintHospitalBed(Canvas& c, float cx, float foot, float size) {
  const float x0 = cx - size / 2, x1 = cx + size / 2, h = size * 0.5f;
  c.FillRoundRect(x0, foot - h, x0 + size * 0.05f, foot, 2, 0xFF6E8CA8u);
  c.FillRoundRect(x1 - size * 0.05f, foot - h * 0.65f, x1, foot, 2, 0xFF6E8CA8u);
  c.FillRoundRect(x0, foot - h * 0.5f, x1, foot - h * 0.36f, 2, 0xFF6E8CA8u);
  // Mattress, pillow and blanket go over the rail in that order. The pillow ends at 0.3 of the
  // length and the blanket starts at 0.32, so the blanket leaves it in full view.
  c.FillRoundRect(x0 + size * 0.04f, foot - h * 0.68f, x1 - size * 0.02f, foot - h * 0.48f, h * 0.08f, 0xFFF0F2F4u);
  c.FillRoundRect(x0 + size * 0.06f, foot - h * 0.82f, x0 + size * 0.3f, foot - h * 0.62f, h * 0.1f, 0xFFFAFAFAu);
  c.FillRoundRect(x0 + size * 0.32f, foot - h * 0.74f, x1 - size * 0.03f, foot - h * 0.5f, h * 0.08f, 0xFF8FB8D8u);
  for (float wx : {x0 + size * 0.1f, x1 - size * 0.1f})
    c.FillEllipse(wx, foot - h * 0.06f, h * 0.07f, h * 0.07f, kDark);
}

// The bars reach 0.32 of the size from the middle and are 0.1 to each side; their corners are
// about 0.34 out, well within the disc's radius of 0.5.
void PaintRedCross(Canvas& c, float cx, float cy, float size) {
  c.FillEllipse(cx, cy, size * 0.5f, size * 0.5f, 0xFFF4F4F0u);
  c.FillRect(cx - size * 0.1f, cy - size * 0.32f, cx + size * 0.1f, cy + size * 0.32f, 0xFFD03A3Au);
  c.FillRect(cx - size * 0.32f, cy - size * 0.1f, cx + size * 0.32f, cy + size * 0.1f, 0xFFD03A3Au);
}

// The bench front is `width` wide, but its top board hangs over by 0.03 on each side, so the whole
// takes 1.06 widths.
void PaintJudgeBench(Canvas& c, float cx, float foot, float width, float height) {
  const float x0 = cx - width / 2, x1 = cx + width / 2;
  c.FillRect(x0, foot - height, x1, foot, kWood);
  c.FillRect(x0 - width * 0.03f, foot - height, x1 + width * 0.03f, foot - height * 0.9f, kWoodLight);
  // Raised panels on its front.
  for (int i = 0; i < 3; ++i) {
    // The panels span 0.06 to 0.32, 0.37 to 0.63 and 0.68 to 0.94 of the width: equal margins at
    // the ends and equal gaps between. A change to the width of a panel needs a new step here to
    // stay even.
    const float px = x0 + width * (0.06f + 0.31f * i);
    c.FillRect(px, foot - height * 0.78f, px + width * 0.26f, foot - height * 0.12f, kWoodDark);
    // Painting the bench's own colour back inside the dark panel leaves only a frame of it, 0.02
    // of the width at the sides and 0.04 of the height above and below.
    c.FillRect(px + width * 0.02f, foot - height * 0.74f, px + width * 0.24f, foot - height * 0.16f, kWood);
  }
}

void PaintGavel(Canvas& c, float cx, float cy, float size, float angle) {
  // The sounding block takes no part in the turn: only the handle, the head and its band follow
  // `angle`. It comes first so that the head can lie over it.
  c.FillRoundRect(cx - size * 0.35f, cy + size * 0.12f, cx + size * 0.35f, cy + size * 0.24f, size * 0.04f, kWoodDark);
  const ArtPoint centre{cx, cy};
  const ArtPoint handleEnd = Turn({cx + size * 0.45f, cy}, centre, angle);
  // The handle starts at the centre of the head and is hidden there by the head painted next, so
  // the two stay joined at any angle. At angle 0 it points right, across the head's longer side.
  c.Line(cx, cy, handleEnd.x, handleEnd.y, size * 0.07f, kWoodLight);
  TurnedRect(c, cx, cy, size * 0.22f, size * 0.36f, angle, kWood);
  TurnedRect(c, cx, cy, size * 0.08f, size * 0.36f, angle, kGoldDark);
}

// The beam ends 0.42 of the size from the post and a pan reaches 0.18 further, so the scales are
// 1.2 sizes wide in all. The beam is always level; there is no tilt to pass in.
void PaintScales(Canvas& c, float cx, float cy, float size, uint32_t colour) {
  const float t = size * 0.04f;
  c.Line(cx, cy - size * 0.45f, cx, cy + size * 0.4f, t, colour);
  c.FillRect(cx - size * 0.2f, cy + size * 0.38f, cx + size * 0.2f, cy + size * 0.45f, colour);
  c.Line(cx - size * 0.42f, cy - size * 0.3f, cx + size * 0.42f, cy - size * 0.3f, t, colour);
  c.FillEllipse(cx, cy - size * 0.46f, size * 0.06f, size * 0.06f, colour);
  for (int side = -1; side <= 1; side += 2) {
    const float px = cx + side * size * 0.42f;
    // Both cords end at 0.05 below cy, just under the pan's flat rim at 0.04, so they meet the pan
    // without a gap.
    c.Line(px, cy - size * 0.3f, px - size * 0.14f, cy + size * 0.05f, t * 0.5f, colour);
    c.Line(px, cy - size * 0.3f, px + size * 0.14f, cy + size * 0.05f, t * 0.5f, colour);
    // The bounds are a little larger than the pan, and the test gives the shape: the lower half of
    // an ellipse, with the part above the rim cut away. Its lowest point is 0.04 + 0.11 = 0.15 of
    // the size below cy, inside the bound of 0.16; a deeper bowl needs a larger bound.
    c.Fill(
        px - size * 0.18f, cy + size * 0.03f, px + size * 0.18f, cy + size * 0.16f,
        [&](float x, float y) {
          const float a = (x - px) / (size * 0.18f), b = (y - (cy + size * 0.04f)) / (size * 0.11f);
          return y >= cy + size * 0.04f && a * a + b * b <= 1;
        },
        colour);
  }
}

void PaintConsole(Canvas& c, float cx, float foot, float width, float height) {
  const float x0 = cx - width / 2, x1 = cx + width / 2;
  // The front and the sloping desk above it share the edge at 0.6 of the height, both inset by
  // 0.04 of the width there. Change the inset in both polygons or a step appears.
  c.FillPolygon(
      {{x0, foot}, {x1, foot}, {x1 - width * 0.04f, foot - height * 0.6f}, {x0 + width * 0.04f, foot - height * 0.6f}},
      0xFF5A6470u);
  c.FillPolygon({{x0 + width * 0.04f, foot - height * 0.6f},
                 {x1 - width * 0.04f, foot - height * 0.6f},
                 {x1 - width * 0.12f, foot - height},
                 {x0 + width * 0.12f, foot - height}},
                0xFF7A8694u);
  // Screens and lit buttons.
  for (int i = 0; i < 3; ++i) {
    // With a width of 0.16 each, the screens cover 0.18 to 0.34, 0.42 to 0.58 and 0.66 to 0.82,
    // which is symmetrical and keeps them on the narrowing desk.
    const float sx = x0 + width * (0.18f + 0.24f * i);
    c.FillRoundRect(sx, foot - height * 0.94f, sx + width * 0.16f, foot - height * 0.68f, 2, 0xFF10283Cu);
    // The trace would be thinner than one pixel on a console less than about 34 high, so its
    // thickness has a floor of 1.
    c.Line(sx + width * 0.02f, foot - height * 0.76f, sx + width * 0.14f, foot - height * 0.86f,
           std::max(1.0f, height * 0.03f), 0xFF40E0A0u);
  }
  static const uint32_t kLights[] = {0xFFE04040u, 0xFFF0D040u, 0xFF40C060u, 0xFF40A0F0u};
  for (int i = 0; i < 8; ++i) {
    // Eight lights share four colours, so the row shows the same sequence twice.
    c.FillEllipse(x0 + width * (0.12f + 0.1f * i), foot - height * 0.4f, width * 0.025f, width * 0.025f,
                  kLights[i % 4]);
  }
}

// Scatters `count` stars over the rectangle; a count of 0 or less paints none. The bounds hold the
// centres only, so a star at the edge can stick out by its radius.
void PaintStars(Canvas& c, float x0, float y0, float x1, float y1, int count, unsigned seed) {
  Dice dice(seed);
  for (int i = 0; i < count; ++i) {
    // Declarators in one declaration are worked out left to right, so each star takes its x, its y
    // and its radius in a fixed order. As arguments of one call their order would be up to the
    // compiler. The radius runs from 0.6 to just under 2 and does not grow with the rectangle.
    const float x = x0 + (x1 - x0) * dice.Next(), y = y0 + (y1 - y0) * dice.Next(), r = 0.6f + 1.4f * dice.Next();
    // Every seventh star, beginning with the first, is a warmer yellow: of 15 stars those are
    // numbers 0, 7 and 14.
    c.FillEllipse(x, y, r, r, i % 7 == 0 ? 0xFFFFF0B0u : 0xFFE8ECF8u);
  }
}

// Layers a planet into its ring: first the whole ring ellipse, then the ball over its middle, the
// ball's shadow, and last the near half of the ring across the front. The ring makes the picture
// 3.4 radii wide.
void PaintPlanet(Canvas& c, float cx, float cy, float r, uint32_t colour) {
  c.FillEllipse(cx, cy, r * 1.7f, r * 0.42f, ShadeColour(colour, 0.7f));
  c.FillEllipse(cx, cy, r, r, colour);
  c.Fill(
      cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // Keeps what is inside the ball but outside an equal disc moved 0.3 of the radius up and
        // left. That leaves a crescent of shadow at the lower right, as if lit from the upper
        // left.
        return dx * dx + dy * dy <= r * r &&
               (dx + r * 0.3f) * (dx + r * 0.3f) + (dy + r * 0.3f) * (dy + r * 0.3f) > r * r;
      },
      WithAlpha(0xFF000000u, 70));
  c.Fill(
      cx - r * 1.7f, cy - r, cx + r * 1.7f, cy + r * 0.5f,
      [&](float x, float y) {
        const float a = (x - cx) / (r * 1.7f), b = (y - cy) / (r * 0.42f);
        // The sum is 1 on the ring's outer edge, and 0.7 marks the inner one at its square root,
        // about 0.84 of the way out: from 1.42 to 1.7 radii at the sides. `y > cy` keeps the near
        // half, so the far half stays behind the ball.
        return a * a + b * b <= 1 && a * a + b * b >= 0.7f && y > cy;
      },
      ShadeColour(colour, 0.8f));
}

void PaintPorthole(Canvas& c, float cx, float cy, float r, unsigned seed) {
  c.FillEllipse(cx, cy, r, r, 0xFF9AA4B0u);
  c.FillEllipse(cx, cy, r * 0.8f, r * 0.8f, 0xFF0E1430u);
  // The corners of the star field lie 0.55 * 1.414 = 0.78 radii from the middle, just within the
  // glass at 0.8. The namespace is spelled out because the public PaintStars takes the same
  // arguments, and lookup through the Canvas argument could find it as an equal match.
  props_art::PaintStars(c, cx - r * 0.55f, cy - r * 0.55f, cx + r * 0.55f, cy + r * 0.55f, 6, seed);
  // Painted after the stars, so that the ring lies over any star that reaches the rim.
  c.FillRing(cx, cy, r * 0.9f, r * 0.9f, r * 0.1f, 0xFF6A7480u);
}

// The two leaves leave a gap of 0.04 of the width between them and stop 0.2 of the height above
// the foot, so whatever was painted behind shows below and between.
void PaintSaloonDoors(Canvas& c, float cx, float foot, float width, float height) {
  for (int side = -1; side <= 1; side += 2) {
    const float x0 = side < 0 ? cx - width / 2 : cx + width * 0.02f,
                x1 = side < 0 ? cx - width * 0.02f : cx + width / 2;
    c.FillPolygon({{x0, foot - height * 0.85f},
                   {x1, foot - height * 0.75f},
                   {x1, foot - height * 0.2f},
                   {x0, foot - height * 0.2f}},
                  kWoodLight);
    for (int slat = 0; slat < 4; ++slat) {
      // Slats start at 0.68, 0.56, 0.44 and 0.32 of the height above the foot, each 0.04 deep; the
      // lowest ends at 0.28, still on the leaf.
      const float y = foot - height * (0.68f - 0.12f * slat);
      c.FillRect(x0 + width * 0.04f, y, x1 - width * 0.04f, y + height * 0.04f, kWoodDark);
    }
  }
}

void PaintCactus(Canvas& c, float cx, float foot, float size) {
  const uint32_t green = 0xFF4A8C3Au, dark = 0xFF356A2Au;
  // The corner radius equals half the trunk's width, which turns the top into a full half circle.
  // The arms use the same rule with 0.07 on a width of 0.14.
  c.FillRoundRect(cx - size * 0.12f, foot - size, cx + size * 0.12f, foot, size * 0.12f, green);
  c.FillRoundRect(cx - size * 0.36f, foot - size * 0.7f, cx - size * 0.22f, foot - size * 0.38f, size * 0.07f, green);
  // Each arm's crosspiece runs 0.02 of the size into the trunk, so no seam shows between them. The
  // right arm sits higher than the left.
  c.FillRect(cx - size * 0.36f, foot - size * 0.46f, cx - size * 0.1f, foot - size * 0.36f, green);
  c.FillRoundRect(cx + size * 0.22f, foot - size * 0.82f, cx + size * 0.36f, foot - size * 0.5f, size * 0.07f, green);
  c.FillRect(cx + size * 0.1f, foot - size * 0.58f, cx + size * 0.36f, foot - size * 0.48f, green);
  c.Line(cx, foot - size * 0.92f, cx, foot - size * 0.08f, size * 0.02f, dark);
}

// `open` goes from 0, drawn, to 1, parted. At 0 each curtain reaches 0.6 of the width along the
// top and they overlap in the middle; at 1 each still covers 0.1. For a width of 400 that is 240
// and 40.
void PaintCurtains(Canvas& c, float x0, float y0, float x1, float y1, float open) {
  const float w = x1 - x0, h = y1 - y0, reach = w * 0.5f * (1 - open) + w * 0.1f;
  for (int side = -1; side <= 1; side += 2) {
    const float edge = side < 0 ? x0 : x1, inner = side < 0 ? x0 + reach : x1 - reach;
    // The edge swells 0.04 of the width past `inner` towards the middle, then gathers in to 0.45
    // of the reach at the floor. Subtracting `side` makes "towards the middle" right for both
    // curtains.
    c.FillPolygon({{edge, y0},
                   {inner, y0},
                   {inner - side * w * 0.04f, y0 + h * 0.55f},
                   {edge + (inner - edge) * 0.45f, y1},
                   {edge, y1}},
                  kCurtain);
    for (int fold = 1; fold < 4; ++fold) {
      const float fx = edge + (inner - edge) * fold / 4.0f;
      // A fold ends at 0.4 of its distance from the edge. The outermost starts at 0.75 of the
      // reach and so ends at 0.3, inside the cloth's 0.45 at the floor.
      c.Line(fx, y0 + h * 0.05f, edge + (fx - edge) * 0.4f, y1, std::max(1.0f, w * 0.006f), kCurtainDark);
    }
  }
  // The pelmet comes after both curtains to hide their straight upper edges. Twelve scallops of
  // half-width w / 24 touch each other and fill the width exactly.
  c.FillRect(x0, y0, x1, y0 + h * 0.08f, kCurtainDark);
  for (int i = 0; i < 12; ++i) {
    c.FillEllipse(x0 + w * (i + 0.5f) / 12, y0 + h * 0.08f, w / 24, h * 0.025f, kCurtainDark);
  }
  c.FillRect(x0, y0 + h * 0.065f, x1, y0 + h * 0.075f, kGold);
}

// Beam and pool are both translucent, so the scene they light has to be painted before them. The
// beam widens from 0.16 of `spread` at the top to all of it at the foot, where the pool has the
// same width.
void PaintSpotlight(Canvas& c, float x, float top, float foot, float spread, uint32_t light) {
  c.FillPolygon(
      {{x - spread * 0.08f, top}, {x + spread * 0.08f, top}, {x + spread * 0.5f, foot}, {x - spread * 0.5f, foot}},
      WithAlpha(light, 48));
  c.FillEllipse(x, foot, spread * 0.5f, spread * 0.1f, WithAlpha(light, 64));
}

// The set rests on its stand at 0.35 of `h`, and the aerials end at 1.35. With a width of 100, `h`
// is 72 and the tips are about 97 above the foot.
void PaintTvOnStand(Canvas& c, float cx, float foot, float width, uint32_t screen) {
  const float h = width * 0.72f;
  c.FillRect(cx - width * 0.45f, foot - h * 0.35f, cx + width * 0.45f, foot, kWoodDark);
  c.FillRect(cx - width * 0.4f, foot - h * 0.28f, cx - width * 0.02f, foot - h * 0.06f, kWood);
  c.FillRect(cx + width * 0.02f, foot - h * 0.28f, cx + width * 0.4f, foot - h * 0.06f, kWood);
  c.FillRoundRect(cx - width / 2, foot - h * 1.15f, cx + width / 2, foot - h * 0.35f, width * 0.05f, 0xFF303236u);
  c.FillRoundRect(cx - width * 0.45f, foot - h * 1.1f, cx + width * 0.45f, foot - h * 0.4f, width * 0.03f, screen);
  c.Line(cx - width * 0.1f, foot - h * 1.15f, cx - width * 0.25f, foot - h * 1.35f, width * 0.015f, 0xFF303236u);
  c.Line(cx + width * 0.1f, foot - h * 1.15f, cx + width * 0.25f, foot - h * 1.35f, width * 0.015f, 0xFF303236u);
}

// Back, seat, arms, legs, in that order: the seat hides the lower back, and the arms hide the ends
// of both. The arms' outer sides mark the full `width`, and the other parts stay within it.
void PaintSofa(Canvas& c, float cx, float foot, float width, uint32_t colour) {
  const float h = width * 0.42f;
  c.FillRoundRect(cx - width * 0.46f, foot - h, cx + width * 0.46f, foot - h * 0.35f, h * 0.2f,
                  ShadeColour(colour, 0.8f));
  c.FillRoundRect(cx - width * 0.42f, foot - h * 0.5f, cx + width * 0.42f, foot - h * 0.15f, h * 0.12f, colour);
  c.FillRoundRect(cx - width / 2, foot - h * 0.7f, cx - width * 0.38f, foot - h * 0.1f, h * 0.1f,
                  ShadeColour(colour, 0.9f));
  c.FillRoundRect(cx + width * 0.38f, foot - h * 0.7f, cx + width / 2, foot - h * 0.1f, h * 0.1f,
                  ShadeColour(colour, 0.9f));
  c.FillRect(cx - width * 0.44f, foot - h * 0.12f, cx - width * 0.4f, foot, kWoodDark);
  c.FillRect(cx + width * 0.4f, foot - h * 0.12f, cx + width * 0.44f, foot, kWoodDark);
}

void PaintCoffeeCup(Canvas& c, float cx, float cy, float size) {
  // The handle is a whole ring painted before the cup; the cup covers its left part and leaves a
  // loop at the right.
  c.FillRing(cx + size * 0.32f, cy, size * 0.16f, size * 0.16f, size * 0.06f, 0xFFECE6DAu);
  c.FillPolygon({{cx - size * 0.35f, cy - size * 0.35f},
                 {cx + size * 0.35f, cy - size * 0.35f},
                 {cx + size * 0.27f, cy + size * 0.35f},
                 {cx - size * 0.27f, cy + size * 0.35f}},
                0xFFECE6DAu);
  c.FillRect(cx - size * 0.33f, cy - size * 0.12f, cx + size * 0.33f, cy + size * 0.02f, 0xFFC0504Du);
  for (int i = -1; i <= 1; ++i) {
    // The three wisps of steam are translucent and rise to 0.7 of the size above cy, twice as far
    // as the cup's rim.
    c.Line(cx + i * size * 0.15f, cy - size * 0.45f, cx + i * size * 0.15f + size * 0.06f, cy - size * 0.7f,
           size * 0.04f, 0x90F4F4F4u);
  }
}

void PaintScriptPages(Canvas& c, float cx, float cy, float size, uint32_t band) {
  // The same sheet in a darker tone, moved 0.05 of the size right and down, shows along two edges
  // and makes the page look like a stack.
  c.FillRect(cx - size * 0.38f + size * 0.05f, cy - size * 0.5f + size * 0.05f, cx + size * 0.38f + size * 0.05f,
             cy + size * 0.5f + size * 0.05f, 0xFFBEB8A8u);
  c.FillRect(cx - size * 0.38f, cy - size * 0.5f, cx + size * 0.38f, cy + size * 0.5f, kPaper);
  c.FillRect(cx - size * 0.38f, cy + size * 0.12f, cx + size * 0.38f, cy + size * 0.32f, band);
  for (int line = 0; line < 3; ++line) {
    // The last line ends at 0.035 of the size above cy, so all the text stays clear of the
    // coloured band that begins 0.12 below it.
    const float y = cy - size * 0.34f + line * size * 0.13f;
    c.FillRect(cx - size * 0.27f, y, cx + size * 0.27f, y + size * 0.045f, 0xFF9A9A90u);
  }
  c.FillRect(cx - size * 0.3f, cy - size * 0.48f, cx - size * 0.2f, cy - size * 0.44f, 0xFF808080u);
}

// Only the handle follows `angle`; the frame and glass are round, and the glint stays at the upper
// left as a reflection would. At 0 the handle hangs straight down, and a positive angle swings it
// to the left.
void PaintHandMirror(Canvas& c, float cx, float cy, float size, float angle) {
  const ArtPoint centre{cx, cy};
  const ArtPoint end = Turn({cx, cy + size * 0.7f}, centre, angle);
  // Runs from the centre and is painted first, so the frame hides its upper end at every angle.
  c.Line(cx, cy, end.x, end.y, size * 0.12f, 0xFFB07090u);
  c.FillEllipse(cx, cy, size * 0.34f, size * 0.34f, 0xFFB07090u);
  c.FillEllipse(cx, cy, size * 0.27f, size * 0.27f, 0xFFCFE8F4u);
  c.Line(cx - size * 0.12f, cy - size * 0.05f, cx - size * 0.02f, cy - size * 0.17f, size * 0.04f, 0xFFF6FAFCu);
}

// Needs x1 > x0 and y1 > y0, as the roof's test divides by half the width and by the roof's
// height. `night` swaps the palette, and `open` goes from 0, doors shut, to 1, doorway clear.
void PaintStudioBuilding(Canvas& c, float x0, float y0, float x1, float y1, float open, bool night) {
  const float w = x1 - x0, h = y1 - y0, roof = y0 + h * 0.22f;
  const uint32_t wall = night ? 0xFF5A5F72u : 0xFFD8CFC0u, trim = night ? 0xFF3E4254u : 0xFFA89C88u;
  // The vaulted roof of the hangar over its walls.
  c.Fill(
      x0, y0, x1, roof + 1,
      [&](float x, float y) {
        // Measures from the middle of the eaves, so the curve touches y0 at its top and both walls
        // at its ends. The bound is one pixel deeper than the roof, and `y <= roof` trims that
        // away.
        const float a = (x - (x0 + x1) / 2) / (w / 2), b = (y - roof) / (roof - y0);
        return a * a + b * b <= 1 && y <= roof;
      },
      trim);
  c.FillRect(x0, roof, x1, y1, wall);
  c.FillRect(x0, y1 - h * 0.04f, x1, y1, trim);
  // Windows along the wall, lit at night.
  for (int i = 0; i < 4; ++i) {
    const float wx = x0 + w * (0.06f + 0.25f * i) + (i >= 2 ? w * 0.14f : 0);
    if (i == 1 || i == 2) continue;
    c.FillRect(wx, roof + h * 0.12f, wx + w * 0.12f, roof + h * 0.3f, night ? 0xFF2A3050u : 0xFF9CC4DCu);
    c.FillRect(wx + w * 0.058f, roof + h * 0.12f, wx + w * 0.062f, roof + h * 0.3f, trim);
  }
  // The doors: a dark doorway with light from inside, the two leaves slid
  // aside as far as `open`.
  const float dx0 = x0 + w * 0.32f, dx1 = x1 - w * 0.32f, dy0 = roof + h * 0.08f;
  c.FillRect(dx0, dy0, dx1, y1 - h * 0.04f, night ? 0xFF1A1A22u : 0xFFFFE9A8u);
  // The patch of light on the ground falls only by day and with the doors at least partly open. It
  // fans out by 0.12 of the width on each side over the strip of trim at the base, so it must
  // follow that strip.
  if (!night && open > 0) {
    c.FillPolygon({{dx0, y1 - h * 0.04f}, {dx1, y1 - h * 0.04f}, {dx1 + w * 0.12f, y1}, {dx0 - w * 0.12f, y1}},
                  0x80FFE9A8u);
  }
  // Each leaf gets narrower instead of moving behind the wall. The doorway is 0.36 of the width,
  // so for a building 500 wide a leaf is 90 when shut and 45 at half open.
  const float leaf = (dx1 - dx0) / 2 * (1 - open);
  const uint32_t door = night ? 0xFF484C5Eu : 0xFF8A6A4Au;
  // The extra pixel makes the shut leaves overlap in the middle; without it rounding could leave a
  // line of light between them.
  c.FillRect(dx0, dy0, dx0 + leaf + 1, y1 - h * 0.04f, door);
  c.FillRect(dx1 - leaf - 1, dy0, dx1, y1 - h * 0.04f, door);
  // The sign over the doors: a film reel.
  const float sx = (x0 + x1) / 2, sy = roof - h * 0.02f, r = h * 0.09f;
  // The sign's rim reaches 0.088 of `h` below the eaves, past the top of the doors at 0.08, so it
  // has to be painted after the leaves.
  c.FillEllipse(sx, sy, r * 1.2f, r * 1.2f, night ? 0xFF7A6A30u : kGoldDark);
  c.FillEllipse(sx, sy, r, r, night ? 0xFFB09A40u : kGold);
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2831853f * i / 5;
    // Five holes, 72 degrees apart, reach from 0.35 to 0.75 of the reel's radius and so stay off
    // both its middle and its edge.
    c.FillEllipse(sx + std::cos(a) * r * 0.55f, sy + std::sin(a) * r * 0.55f, r * 0.2f, r * 0.2f,
                  night ? 0xFF5A4E20u : kGoldDark);
  }
}

// Twelve rays, one each 30 degrees, run from 1.25 to 1.7 radii. The gap keeps them apart from the
// disc, and the whole sun needs 1.7 radii of room on every side.
void PaintSun(Canvas& c, float cx, float cy, float r) {
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * i / 12;
    c.Line(cx + std::cos(a) * r * 1.25f, cy + std::sin(a) * r * 1.25f, cx + std::cos(a) * r * 1.7f,
           cy + std::sin(a) * r * 1.7f, r * 0.12f, 0xFFFFC840u);
  }
  c.FillEllipse(cx, cy, r, r, 0xFFFFD860u);
}

void PaintMoon(Canvas& c, float cx, float cy, float r) {
  const float ox = cx + r * 0.45f, oy = cy - r * 0.2f, orr = r * 0.85f;
  // The crescent is the moon's disc less a smaller one set to the right and a little up. The bite
  // is left unpainted, not covered in a sky colour, so any backdrop shows through it. The crescent
  // is thickest at the lower left, about 0.64 radii.
  c.Fill(
      cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r &&
               (x - ox) * (x - ox) + (y - oy) * (y - oy) > orr * orr;
      },
      0xFFF4ECC8u);
}

void PaintPadlock(Canvas& c, float cx, float cy, float size) {
  // The shackle is a closed ring whose lower end reaches 0.1 of the size below cy. The body,
  // painted next, begins 0.1 above cy and hides that part.
  c.FillRing(cx, cy - size * 0.2f, size * 0.26f, size * 0.3f, size * 0.08f, 0xFF9AA0A8u);
  c.FillRoundRect(cx - size * 0.36f, cy - size * 0.1f, cx + size * 0.36f, cy + size * 0.45f, size * 0.06f, kGoldDark);
  c.FillRoundRect(cx - size * 0.32f, cy - size * 0.06f, cx + size * 0.32f, cy + size * 0.41f, size * 0.05f, kGold);
  c.FillEllipse(cx, cy + size * 0.12f, size * 0.07f, size * 0.07f, kDark);
  c.FillRect(cx - size * 0.03f, cy + size * 0.12f, cx + size * 0.03f, cy + size * 0.3f, kDark);
}

// Built from the plate up. The plate is 1.2 widths across, so the cake needs more room than
// `width`, and the flames go slightly above `h`.
void PaintCake(Canvas& c, float cx, float foot, float width) {
  const float h = width * 0.7f;
  c.FillEllipse(cx, foot - h * 0.05f, width * 0.6f, h * 0.08f, 0xFFE8E8EEu);
  c.FillRoundRect(cx - width * 0.48f, foot - h * 0.45f, cx + width * 0.48f, foot - h * 0.05f, width * 0.05f,
                  0xFFF0C8D8u);
  // The upper tier starts at 0.43 of `h`, a little under the lower tier's top at 0.45, so the
  // rounded corners leave no gap.
  c.FillRoundRect(cx - width * 0.34f, foot - h * 0.75f, cx + width * 0.34f, foot - h * 0.43f, width * 0.05f,
                  0xFFF6DCE6u);
  c.FillRect(cx - width * 0.48f, foot - h * 0.3f, cx + width * 0.48f, foot - h * 0.24f, 0xFFD05070u);
  c.FillRect(cx - width * 0.34f, foot - h * 0.62f, cx + width * 0.34f, foot - h * 0.57f, 0xFFD05070u);
  for (int i = -1; i <= 1; ++i) {
    const float x = cx + i * width * 0.18f;
    c.FillRect(x - width * 0.025f, foot - h * 0.95f, x + width * 0.025f, foot - h * 0.75f, 0xFF6FA8D0u);
    c.FillEllipse(x, foot - h * 1.0f, width * 0.03f, width * 0.05f, 0xFFFFB030u);
  }
}

void PaintConfetti(Canvas& c, float x0, float y0, float x1, float y1, int count, unsigned seed) {
  static const uint32_t kColours[] = {0xFFE04060u, 0xFFF0C030u, 0xFF40B0E0u, 0xFF60C060u, 0xFFB070E0u};
  Dice dice(seed);
  for (int i = 0; i < count; ++i) {
    // Three draws a piece, in a fixed order. Half a turn is enough for the angle, because a
    // rectangle looks the same after 180 degrees.
    const float x = x0 + (x1 - x0) * dice.Next(), y = y0 + (y1 - y0) * dice.Next(), a = dice.Next() * 3.14f;
    // Pieces are 9 by 4 whatever the area's size, and only their centres keep to it: a piece at
    // the edge can stick out by nearly 5, half its diagonal.
    TurnedRect(c, x, y, 9, 4, a, kColours[i % 5]);
  }
}

void PaintVaseOfFlowers(Canvas& c, float cx, float foot, float size) {
  static const uint32_t kPetals[] = {0xFFE04060u, 0xFFF0C030u, 0xFFE070B0u, 0xFFF08040u};
  for (int i = 0; i < 5; ++i) {
    // Angles from -2.4 to -0.8 radians fan the flowers out about straight up, which is near -1.57.
    // The negative sine lifts them, as y grows downward.
    const float a = -2.4f + 0.4f * i, fx = cx + std::cos(a) * size * 0.4f,
                fy = foot - size * 0.5f + std::sin(a) * size * 0.45f;
    c.Line(cx, foot - size * 0.4f, fx, fy, size * 0.03f, 0xFF3F7F3Au);
    c.FillEllipse(fx, fy, size * 0.1f, size * 0.1f, kPetals[i % 4]);
    c.FillEllipse(fx, fy, size * 0.04f, size * 0.04f, 0xFFFFE080u);
  }
  // Comes last to hide the foot of the stems: they begin at 0.4 of the size, just under the rim at
  // 0.42.
  c.FillPolygon({{cx - size * 0.14f, foot - size * 0.42f},
                 {cx + size * 0.14f, foot - size * 0.42f},
                 {cx + size * 0.2f, foot},
                 {cx - size * 0.2f, foot}},
                0xFF5FA8D3u);
}

// The bouquet lies on its side, stems to the left and blooms to the right, with (cx, cy) where
// they meet. The wrapping goes over the stems and the blooms over the wrapping.
void PaintBouquet(Canvas& c, float cx, float cy, float size) {
  static const uint32_t kPetals[] = {0xFFE04060u, 0xFFF0C030u, 0xFFE070B0u};
  for (int i = 0; i < 3; ++i)
    c.Line(cx, cy, cx - size * 0.5f, cy + size * (0.1f * i - 0.05f), size * 0.04f, 0xFF3F7F3Au);
  c.FillPolygon({{cx - size * 0.05f, cy - size * 0.1f},
                 {cx - size * 0.3f, cy - size * 0.05f},
                 {cx - size * 0.3f, cy + size * 0.12f},
                 {cx - size * 0.05f, cy + size * 0.12f}},
                0xFFE8E0F0u);
  for (int i = 0; i < 4; ++i) {
    // `i % 2` picks one of two columns, and `i / 2` draws the second pair back up. The blooms land
    // at (0, -0.12), (0.12, 0), (0, 0.04) and (0.12, 0.16) of the size from the centre, close
    // enough to overlap.
    c.FillEllipse(cx + size * 0.12f * (i % 2), cy - size * 0.12f + size * 0.12f * i - size * 0.08f * (i / 2),
                  size * 0.12f, size * 0.12f, kPetals[i % 3]);
  }
}

void PaintNotepad(Canvas& c, float cx, float cy, float size) {
  c.FillRect(cx - size * 0.3f, cy - size * 0.4f, cx + size * 0.3f, cy + size * 0.4f, 0xFFF4EAA0u);
  c.FillRect(cx - size * 0.3f, cy - size * 0.4f, cx + size * 0.3f, cy - size * 0.32f, 0xFFC04040u);
  for (int i = 0; i < 4; ++i) {
    c.FillRect(cx - size * 0.22f, cy - size * 0.2f + i * size * 0.14f, cx + size * 0.22f,
               cy - size * 0.17f + i * size * 0.14f, 0xFF7088B0u);
  }
  // The pencil lies across the page and out past its right edge, to 0.55 of the size from cx; its
  // dark point is set on the end that rests on the paper.
  c.Line(cx + size * 0.2f, cy + size * 0.1f, cx + size * 0.55f, cy - size * 0.45f, size * 0.07f, 0xFFF0B030u);
  c.FillEllipse(cx + size * 0.2f, cy + size * 0.1f, size * 0.035f, size * 0.035f, kDark);
}

void PaintDirectorChair(Canvas& c, float cx, float foot, float size, uint32_t cloth) {
  const float w = size * 0.6f;
  // The crossed legs and the upright posts meet at half the size, and the seat cloth from 0.48 to
  // 0.56 covers those joints. That is why the cloth follows the wood.
  c.Line(cx - w / 2, foot, cx + w / 2, foot - size * 0.5f, size * 0.04f, kWood);
  c.Line(cx + w / 2, foot, cx - w / 2, foot - size * 0.5f, size * 0.04f, kWood);
  c.Line(cx - w / 2, foot - size * 0.5f, cx - w / 2, foot - size, size * 0.04f, kWood);
  c.Line(cx + w / 2, foot - size * 0.5f, cx + w / 2, foot - size, size * 0.04f, kWood);
  c.FillRect(cx - w / 2, foot - size * 0.56f, cx + w / 2, foot - size * 0.48f, cloth);
  c.FillRect(cx - w / 2, foot - size * 0.95f, cx + w / 2, foot - size * 0.75f, cloth);
}

void PaintFloorLamp(Canvas& c, float cx, float foot, float size, bool lit) {
  c.FillEllipse(cx, foot - size * 0.02f, size * 0.14f, size * 0.04f, kDark);
  c.Line(cx, foot, cx, foot - size * 0.75f, size * 0.03f, 0xFF404040u);
  // The glow is translucent and lies over the pole but under the shade painted next, so the shade
  // keeps its full colour.
  if (lit) c.FillEllipse(cx, foot - size * 0.62f, size * 0.4f, size * 0.18f, 0x40FFF0B0u);
  c.FillPolygon({{cx - size * 0.12f, foot - size},
                 {cx + size * 0.12f, foot - size},
                 {cx + size * 0.22f, foot - size * 0.72f},
                 {cx - size * 0.22f, foot - size * 0.72f}},
                lit ? 0xFFF6DC8Au : 0xFFB0A48Au);
}

void PaintPottedPlant(Canvas& c, float cx, float foot, float size) {
  for (int i = 0; i < 7; ++i) {
    // Seven leaves go from -2.9 to -0.5 radians in steps of 0.4, an arch over the pot. Each stays
    // an upright ellipse; only its place follows the angle.
    const float a = -2.9f + 0.4f * i;
    c.FillEllipse(cx + std::cos(a) * size * 0.28f, foot - size * 0.55f + std::sin(a) * size * 0.35f, size * 0.14f,
                  size * 0.22f, i % 2 ? 0xFF3A7D44u : 0xFF4E9A52u);
  }
  c.FillPolygon({{cx - size * 0.22f, foot - size * 0.35f},
                 {cx + size * 0.22f, foot - size * 0.35f},
                 {cx + size * 0.16f, foot},
                 {cx - size * 0.16f, foot}},
                0xFFB8643Cu);
  c.FillRect(cx - size * 0.25f, foot - size * 0.38f, cx + size * 0.25f, foot - size * 0.3f, 0xFF9A5030u);
}

void PaintArmchair(Canvas& c, float cx, float foot, float size, uint32_t colour) {
  // The back is painted first and the arms after the seat: they begin at 0.3 of the size from cx,
  // while the seat reaches 0.38, so they cover its ends.
  c.FillRoundRect(cx - size * 0.35f, foot - size, cx + size * 0.35f, foot - size * 0.35f, size * 0.12f,
                  ShadeColour(colour, 0.8f));
  c.FillRoundRect(cx - size * 0.38f, foot - size * 0.5f, cx + size * 0.38f, foot - size * 0.15f, size * 0.08f, colour);
  c.FillRoundRect(cx - size * 0.48f, foot - size * 0.65f, cx - size * 0.3f, foot - size * 0.12f, size * 0.08f,
                  ShadeColour(colour, 0.9f));
  c.FillRoundRect(cx + size * 0.3f, foot - size * 0.65f, cx + size * 0.48f, foot - size * 0.12f, size * 0.08f,
                  ShadeColour(colour, 0.9f));
  c.FillRect(cx - size * 0.4f, foot - size * 0.14f, cx - size * 0.34f, foot, kWoodDark);
  c.FillRect(cx + size * 0.34f, foot - size * 0.14f, cx + size * 0.4f, foot, kWoodDark);
}

void PaintDripStand(Canvas& c, float cx, float foot, float size) {
  c.Line(cx - size * 0.18f, foot, cx + size * 0.18f, foot, size * 0.03f, kMetal);
  c.Line(cx, foot, cx, foot - size, size * 0.03f, kMetal);
  c.Line(cx - size * 0.12f, foot - size, cx + size * 0.12f, foot - size, size * 0.03f, kMetal);
  // The bag is slightly translucent and hangs below the right half of the crossbar; the tube
  // starts at its lower edge, at 0.74 of the size.
  c.FillRoundRect(cx + size * 0.04f, foot - size * 0.98f, cx + size * 0.2f, foot - size * 0.74f, size * 0.04f,
                  0xC0D8ECF8u);
  c.Line(cx + size * 0.12f, foot - size * 0.74f, cx + size * 0.16f, foot - size * 0.4f, size * 0.012f, 0xFFB8C8D8u);
}

// `size` measures roughly to the top of the head; the aerial and its lamp go on to 1.13 sizes
// above the foot.
void PaintRobot(Canvas& c, float cx, float foot, float size) {
  const uint32_t body = 0xFFA8B4C0u, dark = 0xFF6A7480u;
  c.FillRect(cx - size * 0.2f, foot - size * 0.3f, cx - size * 0.06f, foot, dark);
  c.FillRect(cx + size * 0.06f, foot - size * 0.3f, cx + size * 0.2f, foot, dark);
  c.FillRoundRect(cx - size * 0.28f, foot - size * 0.7f, cx + size * 0.28f, foot - size * 0.28f, size * 0.05f, body);
  c.FillRoundRect(cx - size * 0.2f, foot - size * 0.98f, cx + size * 0.2f, foot - size * 0.72f, size * 0.05f, body);
  c.FillEllipse(cx - size * 0.08f, foot - size * 0.86f, size * 0.04f, size * 0.04f, 0xFF40E0F0u);
  c.FillEllipse(cx + size * 0.08f, foot - size * 0.86f, size * 0.04f, size * 0.04f, 0xFF40E0F0u);
  c.Line(cx, foot - size * 0.98f, cx, foot - size * 1.08f, size * 0.02f, dark);
  c.FillEllipse(cx, foot - size * 1.1f, size * 0.03f, size * 0.03f, 0xFFE04040u);
  c.Line(cx - size * 0.28f, foot - size * 0.62f, cx - size * 0.4f, foot - size * 0.4f, size * 0.06f, dark);
  c.Line(cx + size * 0.28f, foot - size * 0.62f, cx + size * 0.4f, foot - size * 0.4f, size * 0.06f, dark);
  c.FillRect(cx - size * 0.14f, foot - size * 0.6f, cx + size * 0.14f, foot - size * 0.44f, 0xFF5A6470u);
}

void PaintMegaphone(Canvas& c, float cx, float cy, float size) {
  c.FillPolygon({{cx - size * 0.4f, cy - size * 0.08f},
                 {cx + size * 0.3f, cy - size * 0.28f},
                 {cx + size * 0.3f, cy + size * 0.28f},
                 {cx - size * 0.4f, cy + size * 0.08f}},
                0xFFE8C040u);
  // The narrow ellipse has the same half-height as the polygon's wide end, 0.28 of the size, and
  // turns that straight edge into a round mouth. The megaphone always faces right.
  c.FillEllipse(cx + size * 0.3f, cy, size * 0.06f, size * 0.28f, 0xFFC09A20u);
  c.FillRect(cx - size * 0.5f, cy - size * 0.07f, cx - size * 0.38f, cy + size * 0.07f, kDark);
}

}  // namespace props_art

// The public names, each passing on to its drawing above.
void PaintFilmCamera(Canvas& canvas, float cx, float foot, float size, bool left) {
  // Here and in the functions below, the namespace before the name is essential: without it the
  // call would find this same function and recurse without end.
  props_art::PaintFilmCamera(canvas, cx, foot, size, left);
}
void PaintClapper(Canvas& canvas, float cx, float cy, float size, float open) {
  props_art::PaintClapper(canvas, cx, cy, size, open);
}
void PaintHospitalBed(Canvas& canvas, float cx, float foot, float size) {
  props_art::PaintHospitalBed(canvas, cx, foot, size);
}
void PaintRedCross(Canvas& canvas, float cx, float cy, float size) { props_art::PaintRedCross(canvas, cx, cy, size); }
void PaintJudgeBench(Canvas& canvas, float cx, float foot, float width, float height) {
  props_art::PaintJudgeBench(canvas, cx, foot, width, height);
}
void PaintGavel(Canvas& canvas, float cx, float cy, float size, float angle) {
  props_art::PaintGavel(canvas, cx, cy, size, angle);
}
void PaintScales(Canvas& canvas, float cx, float cy, float size, uint32_t colour) {
  props_art::PaintScales(canvas, cx, cy, size, colour);
}
void PaintConsole(Canvas& canvas, float cx, float foot, float width, float height) {
  props_art::PaintConsole(canvas, cx, foot, width, height);
}
void PaintStars(Canvas& canvas, float x0, float y0, float x1, float y1, int count, unsigned seed) {
  // A caller that repaints the scene frame by frame should pass the same bounds, count and seed,
  // so that the stars keep their places.
  props_art::PaintStars(canvas, x0, y0, x1, y1, count, seed);
}
void PaintPlanet(Canvas& canvas, float cx, float cy, float r, uint32_t colour) {
  props_art::PaintPlanet(canvas, cx, cy, r, colour);
}
void PaintPorthole(Canvas& canvas, float cx, float cy, float r, unsigned seed) {
  props_art::PaintPorthole(canvas, cx, cy, r, seed);
}
void PaintSaloonDoors(Canvas& canvas, float cx, float foot, float width, float height) {
  props_art::PaintSaloonDoors(canvas, cx, foot, width, height);
}
void PaintCactus(Canvas& canvas, float cx, float foot, float size) { props_art::PaintCactus(canvas, cx, foot, size); }
void PaintCurtains(Canvas& canvas, float x0, float y0, float x1, float y1, float open) {
  props_art::PaintCurtains(canvas, x0, y0, x1, y1, open);
}
void PaintSpotlight(Canvas& canvas, float x, float top, float foot, float spread, uint32_t light) {
  props_art::PaintSpotlight(canvas, x, top, foot, spread, light);
}
void PaintTvOnStand(Canvas& canvas, float cx, float foot, float width, uint32_t screen) {
  props_art::PaintTvOnStand(canvas, cx, foot, width, screen);
}
void PaintSofa(Canvas& canvas, float cx, float foot, float width, uint32_t colour) {
  props_art::PaintSofa(canvas, cx, foot, width, colour);
}
void PaintCoffeeCup(Canvas& canvas, float cx, float cy, float size) { props_art::PaintCoffeeCup(canvas, cx, cy, size); }
void PaintScriptPages(Canvas& canvas, float cx, float cy, float size, uint32_t band) {
  props_art::PaintScriptPages(canvas, cx, cy, size, band);
}
void PaintHandMirror(Canvas& canvas, float cx, float cy, float size, float angle) {
  props_art::PaintHandMirror(canvas, cx, cy, size, angle);
}
void PaintStudioBuilding(Canvas& canvas, float x0, float y0, float x1, float y1, float open, bool night) {
  props_art::PaintStudioBuilding(canvas, x0, y0, x1, y1, open, night);
}
void PaintSun(Canvas& canvas, float cx, float cy, float r) { props_art::PaintSun(canvas, cx, cy, r); }
void PaintMoon(Canvas& canvas, float cx, float cy, float r) { props_art::PaintMoon(canvas, cx, cy, r); }
void PaintPadlock(Canvas& canvas, float cx, float cy, float size) { props_art::PaintPadlock(canvas, cx, cy, size); }
void PaintCake(Canvas& canvas, float cx, float foot, float width) { props_art::PaintCake(canvas, cx, foot, width); }
void PaintConfetti(Canvas& canvas, float x0, float y0, float x1, float y1, int count, unsigned seed) {
  // The colour follows the piece's number rather than a draw, so raising `count` with the same
  // seed adds pieces and leaves the earlier ones as they were.
  props_art::PaintConfetti(canvas, x0, y0, x1, y1, count, seed);
}
void PaintVaseOfFlowers(Canvas& canvas, float cx, float foot, float size) {
  props_art::PaintVaseOfFlowers(canvas, cx, foot, size);
}
void PaintBouquet(Canvas& canvas, float cx, float cy, float size) { props_art::PaintBouquet(canvas, cx, cy, size); }
void PaintNotepad(Canvas& canvas, float cx, float cy, float size) { props_art::PaintNotepad(canvas, cx, cy, size); }
void PaintDirectorChair(Canvas& canvas, float cx, float foot, float size, uint32_t cloth) {
  props_art::PaintDirectorChair(canvas, cx, foot, size, cloth);
}
void PaintFloorLamp(Canvas& canvas, float cx, float foot, float size, bool lit) {
  props_art::PaintFloorLamp(canvas, cx, foot, size, lit);
}
void PaintPottedPlant(Canvas& canvas, float cx, float foot, float size) {
  props_art::PaintPottedPlant(canvas, cx, foot, size);
}
void PaintArmchair(Canvas& canvas, float cx, float foot, float size, uint32_t colour) {
  props_art::PaintArmchair(canvas, cx, foot, size, colour);
}
void PaintDripStand(Canvas& canvas, float cx, float foot, float size) {
  props_art::PaintDripStand(canvas, cx, foot, size);
}
void PaintRobot(Canvas& canvas, float cx, float foot, float size) { props_art::PaintRobot(canvas, cx, foot, size); }
void PaintMegaphone(Canvas& canvas, float cx, float cy, float size) { props_art::PaintMegaphone(canvas, cx, cy, size); }

}  // namespace zvanim
