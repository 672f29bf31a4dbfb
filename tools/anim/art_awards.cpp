/*
 * Paints the trophies, the round studio emblems and the box with a side tail, all as flat shapes
 * laid over each other on a Canvas. PaintTrophy fits a square frame of 100 units into the box it
 * is given, paints the shared stand, and then picks the subject by number. Each subject places its
 * shapes through that frame, so it scales with the box. Later shapes cover earlier ones, so the
 * order of the calls decides what is in front. The emblems measure from their own centre and
 * radius instead.
 */
#include "anim/art_awards.h"

#include <algorithm>
#include <cmath>

#include "anim/art_looks.h"

namespace zvanim {

// Its own namespace: the generators compile in unity batches.
namespace award_art {
namespace {

constexpr uint32_t kWood = 0xFF5A3A22u, kInk = 0xFF2A2230u, kWhite = 0xFFFFFFFFu, kStarLight = 0xFFFFF4C0u;
constexpr uint32_t kCurtain = 0xFFA8263Au, kHeart = 0xFFE03040u, kLeaf = 0xFF3C8C3Cu;

// The cups of the expert goals, one finer for every ten levels: bronze,
// silver, gold, rose gold, jade.
constexpr uint32_t kMetals[] = {0xFFCD7F32u, 0xFFC4C8D0u, 0xFFFFD040u, 0xFFE8A08Cu, 0xFF40C0A0u};

// A trophy's drawing frame: the box, its middle and the unit (a hundredth
// of its smaller side); what the trophy shows stands on the stand, whose
// top is at `top`.
struct Frame {
  // X counts units from the middle, so -32 and 32 mirror each other, while Y counts down from the
  // upper edge. With cx 100 and u 2, X(-32) is 36 and X(32) is 164.
  float x, y, cx, u, top;
  float X(float units) const { return cx + units * u; }
  float Y(float units) const { return y + units * u; }
};

// The stand every trophy shares: a dark plinth under a gold step.
void Stand(Canvas& c, const Frame& f, uint32_t metal) {
  // The plinth and step fill units 78 to 97. Most subjects reach down to 79, one unit over the
  // step, so that no gap shows between them.
  c.FillRoundRect(f.X(-32), f.Y(86), f.X(32), f.Y(97), 3 * f.u, kWood);
  c.FillRoundRect(f.X(-22), f.Y(78), f.X(22), f.Y(87), 2 * f.u, ShadeColour(metal, 0.72f));
  c.FillRect(f.X(-14), f.Y(81), f.X(14), f.Y(83), MixColour(metal, kWhite, 0.4f));
}

// A cup of `metal` with two handles, bearing `stars` stars across its bowl.
void Cup(Canvas& c, const Frame& f, uint32_t metal, int stars) {
  const uint32_t dark = ShadeColour(metal, 0.7f), light = MixColour(metal, kWhite, 0.45f);
  c.FillRect(f.X(-6), f.Y(58), f.X(6), f.Y(79), dark);
  // k is -1 and then 1, one handle on each side. They are painted before the bowl, which hides
  // their inner parts.
  for (int k = -1; k <= 1; k += 2) c.FillRing(f.X(k * 31), f.Y(28), 13 * f.u, 14 * f.u, 5 * f.u, dark);
  // The bowl is the lower half of an ellipse with radii of 33 and 52 units, centred on unit 8, so
  // it ends at unit 60. The bounds passed to Fill are slightly wider than the shape, and the test
  // does the cutting.
  c.Fill(f.X(-35), f.Y(6), f.X(35), f.Y(62), [&](float px, float py) {
    const float dx = (px - f.cx) / (33 * f.u), dy = (py - f.Y(8)) / (52 * f.u);
    return py >= f.Y(8) && dx * dx + dy * dy <= 1.0f;
  }, metal);
  c.FillRoundRect(f.X(-35), f.Y(4), f.X(35), f.Y(12), 3 * f.u, light);
  // Limits the count to 1 to 5, so the row sums below never work with zero stars.
  const int n = std::max(1, std::min(5, stars));
  // One star large in the middle; more in a row (three) or two rows.
  const int top = n <= 3 ? n : (n + 1) / 2;
  for (int i = 0; i < n; ++i) {
    const bool upper = i < top;
    // Five stars give an upper row of three and a lower row of two. Each row is centred with 19
    // units between stars: offsets -19, 0, 19 above and -9.5, 9.5 below. Four stars give two rows
    // of two.
    const int count = upper ? top : n - top, at = upper ? i : i - top;
    const float size = n == 1 ? 13 : 8;
    const float sx = f.X((float(at) - float(count - 1) / 2) * 19), sy = f.Y(n <= 3 ? 30 : (upper ? 22 : 40));
    // The larger dark star goes first and stays visible around the light one as its outline.
    c.FillStar(sx, sy, size * f.u * 1.25f, size * f.u * 0.55f, 5, dark);
    c.FillStar(sx, sy, size * f.u, size * f.u * 0.42f, 5, kStarLight);
  }
}

// A clapperboard, the first episode in the can.
void Clapperboard(Canvas& c, const Frame& f) {
  PaintClapperboard(c, f.X(-34), f.Y(14), 68 * f.u, 64 * f.u, 0xFFE5C100u);
}

// A film camera on its foot: two reels over the body, the lens ahead.
void FilmCamera(Canvas& c, const Frame& f) {
  const uint32_t body = 0xFF3A3A44u, rim = 0xFFE5C100u;
  c.FillRect(f.X(-6), f.Y(62), f.X(6), f.Y(79), 0xFF9A7A10u);
  for (int k = -1; k <= 1; k += 2) {
    // The reels are centred at units -21 and 9, which puts them evenly about -6, the middle of the
    // body.
    const float rx = f.X(k * 15 - 6), ry = f.Y(22);
    c.FillEllipse(rx, ry, 15 * f.u, 15 * f.u, rim);
    c.FillEllipse(rx, ry, 12 * f.u, 12 * f.u, body);
    for (int s = 0; s < 3; ++s) {
      // Three holes a third of a turn apart; the added 0.5 radians turns the pattern so that no
      // hole lies level with the hub.
      const float a = 6.2831853f * float(s) / 3.0f + 0.5f;
      c.FillEllipse(rx + std::cos(a) * 6 * f.u, ry + std::sin(a) * 6 * f.u, 3 * f.u, 3 * f.u, 0xFF8A8A94u);
    }
  }
  // The body starts at unit 34 and the reels end at 37, so painting it after them makes them sit
  // behind its upper edge.
  c.FillRoundRect(f.X(-34), f.Y(34), f.X(22), f.Y(64), 5 * f.u, body);
  c.FillRect(f.X(-30), f.Y(38), f.X(18), f.Y(41), rim);
  c.FillPolygon({{f.X(22), f.Y(42)}, {f.X(40), f.Y(36)}, {f.X(40), f.Y(62)}, {f.X(22), f.Y(56)}}, 0xFF55555Fu);
  c.FillEllipse(f.X(40), f.Y(49), 4 * f.u, 13 * f.u, 0xFF9FD0F0u);
}

// A vase of flowers, a set dressed.
void Vase(Canvas& c, const Frame& f) {
  const uint32_t petals[] = {0xFFE04050u, 0xFFFFD040u, 0xFFE070C0u};
  for (int i = -1; i <= 1; ++i) {
    // The middle flower is at unit 16 and the outer two at 24. Its stem is painted before the
    // petals, which cover the stem's end.
    const float fx = f.X(i * 17), fy = f.Y(16 + std::abs(i) * 8);
    c.Line(f.cx, f.Y(50), fx, fy, 3 * f.u, kLeaf);
    for (int p = 0; p < 5; ++p) {
      const float a = 6.2831853f * float(p) / 5.0f;
      c.FillEllipse(fx + std::cos(a) * 6 * f.u, fy + std::sin(a) * 6 * f.u, 5 * f.u, 5 * f.u, petals[i + 1]);
    }
    c.FillEllipse(fx, fy, 4 * f.u, 4 * f.u, 0xFFFFF4C0u);
  }
  c.FillEllipse(f.X(-10), f.Y(44), 8 * f.u, 4 * f.u, kLeaf);
  c.FillEllipse(f.X(10), f.Y(42), 8 * f.u, 4 * f.u, kLeaf);
  // The vase starts at unit 46 and the stems run down to 50, so painting it last makes them go
  // into its mouth.
  c.FillPolygon({{f.X(-12), f.Y(46)}, {f.X(12), f.Y(46)}, {f.X(20), f.Y(64)}, {f.X(12), f.Y(79)}, {f.X(-12), f.Y(79)},
                 {f.X(-20), f.Y(64)}},
                0xFF3F6FC0u);
  c.FillRect(f.X(-18), f.Y(60), f.X(18), f.Y(64), 0xFFE5C100u);
}

// A stopwatch, the rounds against the clock.
void Stopwatch(Canvas& c, const Frame& f) {
  const float cy = f.Y(46), r = 31 * f.u;
  c.FillRoundRect(f.X(-7), f.Y(4), f.X(7), f.Y(14), 2 * f.u, 0xFF9A7A10u);
  c.FillRect(f.X(-3), f.Y(12), f.X(3), f.Y(18), 0xFF9A7A10u);
  // The case reaches up to unit 15 and covers the lower end of the button's neck. The paler face,
  // at 0.84 of the radius, leaves a gold rim.
  c.FillEllipse(f.cx, cy, r, r, 0xFFE5C100u);
  c.FillEllipse(f.cx, cy, r * 0.84f, r * 0.84f, 0xFFFAFAF2u);
  // Twelve marks, 30 degrees apart, each running from 0.66 to 0.76 of the radius.
  for (int t = 0; t < 12; ++t) {
    const float a = 6.2831853f * float(t) / 12.0f;
    c.Line(f.cx + std::cos(a) * r * 0.66f, cy + std::sin(a) * r * 0.66f, f.cx + std::cos(a) * r * 0.76f,
           cy + std::sin(a) * r * 0.76f, 1.6f * f.u, kInk);
  }
  c.Line(f.cx, cy, f.cx, cy - r * 0.6f, 2.5f * f.u, kInk);
  c.Line(f.cx, cy, f.cx + r * 0.45f, cy + r * 0.2f, 2.5f * f.u, 0xFFD02040u);
  c.FillEllipse(f.cx, cy, 3 * f.u, 3 * f.u, kInk);
}

// A comb crossed with a lipstick, the hair and make-up games.
void CombAndLipstick(Canvas& c, const Frame& f) {
  // The comb, slanted: its spine and teeth.
  const float x0 = f.X(-34), y0 = f.Y(66), x1 = f.X(20), y1 = f.Y(12);
  c.Line(x0, y0, x1, y1, 9 * f.u, 0xFF3C2A24u);
  // Ten teeth at elevenths of the spine, which leaves both of its ends bare. The spine rises to
  // the right at 45 degrees, so the equal steps in x and y set the teeth at a right angle to it.
  for (int t = 1; t < 11; ++t) {
    const float s = float(t) / 11.0f, bx = x0 + (x1 - x0) * s, by = y0 + (y1 - y0) * s;
    c.Line(bx, by, bx + 9 * f.u, by + 9 * f.u, 2.2f * f.u, 0xFF3C2A24u);
  }
  // The lipstick standing: its gold case and red tip.
  c.FillRoundRect(f.X(8), f.Y(46), f.X(30), f.Y(79), 2 * f.u, 0xFFE5C100u);
  c.FillRect(f.X(8), f.Y(44), f.X(30), f.Y(50), 0xFF9A7A10u);
  // The tip's left corner is at unit 20 and its right one at 28, which gives the slanted cut.
  c.FillPolygon({{f.X(11), f.Y(44)}, {f.X(27), f.Y(44)}, {f.X(27), f.Y(28)}, {f.X(11), f.Y(20)}}, 0xFFD0203Cu);
}

// A director's chair under a rising arrow, the studio made better.
void DirectorsChair(Canvas& c, const Frame& f) {
  const uint32_t wood = 0xFF8A5A34u, canvas = 0xFF2F5FA8u;
  // The chair is centred on unit -2, left of the middle, and the arrow on 28 to its right. The
  // canvas is painted after the wood and covers the posts where it crosses them.
  c.Line(f.X(-24), f.Y(79), f.X(20), f.Y(52), 4 * f.u, wood);
  c.Line(f.X(20), f.Y(79), f.X(-24), f.Y(52), 4 * f.u, wood);
  c.FillRect(f.X(-27), f.Y(30), f.X(-23), f.Y(56), wood);
  c.FillRect(f.X(19), f.Y(30), f.X(23), f.Y(56), wood);
  c.FillRect(f.X(-27), f.Y(32), f.X(23), f.Y(42), canvas);
  c.FillRect(f.X(-28), f.Y(50), f.X(24), f.Y(55), canvas);
  c.FillPolygon({{f.X(28), f.Y(6)}, {f.X(42), f.Y(22)}, {f.X(33), f.Y(22)}, {f.X(33), f.Y(36)}, {f.X(23), f.Y(36)},
                 {f.X(23), f.Y(22)}, {f.X(14), f.Y(22)}},
                0xFF3CB043u);
}

// A stage with its curtains drawn aside under a star, the end of the show.
void Stage(Canvas& c, const Frame& f) {
  c.FillRect(f.X(-38), f.Y(8), f.X(38), f.Y(74), 0xFF241A2Cu);
  c.Fill(f.X(-38), f.Y(8), f.X(38), f.Y(74), [&](float px, float py) {
    // A spotlight's cone from the top onto the boards.
    const float t = (py - f.Y(8)) / (66 * f.u);
    // The half width grows from 6 units at the top to 26 at the bottom, as t runs from 0 to 1 over
    // the 66 units of height.
    return std::fabs(px - f.cx) < (6 + 20 * t) * f.u;
  }, WithAlpha(0xFFFFF0A0u, 90));
  c.FillStar(f.cx, f.Y(40), 14 * f.u, 6 * f.u, 5, 0xFFFFD040u);
  for (int k = -1; k <= 1; k += 2) {
    // k mirrors the curtain. Its inner edge goes from 10 units off the middle at the top to 30 at
    // unit 40, then back to 26 at the bottom, as if tied aside.
    c.FillPolygon({{f.X(k * 38), f.Y(8)}, {f.X(k * 10), f.Y(8)}, {f.X(k * 30), f.Y(40)}, {f.X(k * 26), f.Y(74)},
                   {f.X(k * 38), f.Y(74)}},
                  kCurtain);
  }
  // The top band and the boards come last, to cover the ends of the curtains and of the light.
  c.FillRect(f.X(-38), f.Y(6), f.X(38), f.Y(14), 0xFF8E1C2Eu);
  c.FillRect(f.X(-38), f.Y(72), f.X(38), f.Y(79), 0xFF8C6A40u);
}

// A shopping bag with a star on it, the bonus store's purchases.
void ShoppingBag(Canvas& c, const Frame& f) {
  // The handles are rings centred on the bag's upper edge, so the bag, painted next, hides their
  // lower halves.
  c.FillRing(f.X(-10), f.Y(30), 8 * f.u, 14 * f.u, 3 * f.u, 0xFF6A4A2Au);
  c.FillRing(f.X(10), f.Y(30), 8 * f.u, 14 * f.u, 3 * f.u, 0xFF6A4A2Au);
  c.FillPolygon({{f.X(-30), f.Y(30)}, {f.X(30), f.Y(30)}, {f.X(34), f.Y(79)}, {f.X(-34), f.Y(79)}}, 0xFFD02060u);
  c.FillRect(f.X(-30), f.Y(30), f.X(30), f.Y(36), 0xFFA01848u);
  c.FillStar(f.cx, f.Y(56), 13 * f.u, 5.5f * f.u, 5, 0xFFFFD040u);
}

// Two hearts, the season finale's lovers.
void TwoHearts(Canvas& c, const Frame& f) {
  c.FillHeart(f.X(-12), f.Y(34), 44 * f.u, 0xFFF08098u);
  // The red heart is larger and lower, and overlaps the pink one because it is painted second.
  c.FillHeart(f.X(12), f.Y(48), 48 * f.u, kHeart);
  c.FillStar(f.X(28), f.Y(14), 7 * f.u, 2.5f * f.u, 4, 0xFFFFF4C0u);
}

}  // namespace
}  // namespace award_art

uint32_t StudioColour(int studio) {
  static const uint32_t kColours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u, 0xFF8064A2u, 0xFF4BACC6u};
  // Numbers outside 1 to 5 take the nearest end: 0 gives the first colour and 9 the fifth.
  return kColours[std::max(1, std::min(5, studio)) - 1];
}

void PaintStudioEmblem(Canvas& c, float cx, float cy, float r, int studio) {
  using namespace award_art;
  const uint32_t gold = 0xFFE5C100u, goldDark = 0xFF9A7A10u;
  c.FillEllipse(cx, cy, r, r, goldDark);
  // The face has 0.86 of the radius, so the dark gold disc beneath stays visible as a rim. The
  // emblems are measured in parts of this inner radius.
  const float in = r * 0.86f;
  // True for points on the face. Fills that could run past the face test it, so that they leave
  // the rim alone.
  auto disc = [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= in * in; };
  // The same limits as in StudioColour, so the default case below is studio 5 and also takes
  // larger numbers.
  switch (std::max(1, std::min(5, studio))) {
    case 1: {
      c.FillEllipse(cx, cy, in, in, kWhite);
      const float arm = in * 0.62f, half = in * 0.2f;
      c.FillRect(cx - half, cy - arm, cx + half, cy + arm, 0xFFD02030u);
      c.FillRect(cx - arm, cy - half, cx + arm, cy + half, 0xFFD02030u);
      break;
    }
    case 2: {
      c.FillEllipse(cx, cy, in, in, 0xFF5A3A22u);
      const float beam = cy - in * 0.42f;
      c.FillRect(cx - in * 0.06f, beam, cx + in * 0.06f, cy + in * 0.5f, gold);
      c.FillRect(cx - in * 0.3f, cy + in * 0.46f, cx + in * 0.3f, cy + in * 0.58f, gold);
      c.Line(cx - in * 0.62f, beam, cx + in * 0.62f, beam, in * 0.08f, gold);
      // Each side of the beam carries a pan on two cords. The pan is the lower half of an ellipse,
      // cut off at the height where the cords end.
      for (int k = -1; k <= 1; k += 2) {
        const float px = cx + k * in * 0.56f;
        c.Line(px, beam, px - in * 0.2f, cy + in * 0.1f, in * 0.03f, gold);
        c.Line(px, beam, px + in * 0.2f, cy + in * 0.1f, in * 0.03f, gold);
        c.Fill(px - in * 0.3f, cy + in * 0.1f, px + in * 0.3f, cy + in * 0.3f, [&](float qx, float qy) {
          const float dx = (qx - px) / (in * 0.28f), dy = (qy - (cy + in * 0.1f)) / (in * 0.18f);
          return qy >= cy + in * 0.1f && dx * dx + dy * dy <= 1.0f;
        }, gold);
      }
      c.FillEllipse(cx, beam, in * 0.1f, in * 0.1f, gold);
      break;
    }
    case 3: {
      c.FillEllipse(cx, cy, in, in, 0xFF1A1F4Au);
      const float stars[][2] = {{-0.6f, -0.4f}, {0.5f, -0.6f}, {0.62f, 0.4f}, {-0.4f, 0.62f}, {0.1f, -0.75f}};
      for (const auto& s : stars) c.FillStar(cx + s[0] * in, cy + s[1] * in, in * 0.09f, in * 0.04f, 4, kWhite);
      // The ring is the area inside the wider ellipse and outside the narrower one. This pass goes
      // under the planet, and the one after it paints the lower part again across the planet's
      // front. Both passes need the same radii or the ring would not join up.
      c.Fill(cx - in, cy - in, cx + in, cy + in, [&](float px, float py) {
        const float dx = (px - cx) / (in * 0.82f), dy = (py - cy) / (in * 0.22f);
        const float ex = (px - cx) / (in * 0.64f), ey = (py - cy) / (in * 0.12f);
        return disc(px, py) && dx * dx + dy * dy <= 1.0f && ex * ex + ey * ey > 1.0f && py > cy - in * 0.05f;
      }, 0xFFF0C870u);
      c.FillEllipse(cx, cy, in * 0.42f, in * 0.42f, 0xFFE08A3Cu);
      c.Fill(cx - in, cy - in, cx + in, cy + in, [&](float px, float py) {
        const float dx = (px - cx) / (in * 0.82f), dy = (py - cy) / (in * 0.22f);
        const float ex = (px - cx) / (in * 0.64f), ey = (py - cy) / (in * 0.12f);
        return dx * dx + dy * dy <= 1.0f && ex * ex + ey * ey > 1.0f && py >= cy + in * 0.02f;
      }, 0xFFF0C870u);
      break;
    }
    case 4: {
      c.FillEllipse(cx, cy, in, in, 0xFF9E6B3Au);
      const float outer = in * 0.78f;
      c.FillStar(cx, cy, outer, outer * 0.5f, 6, gold);
      for (int p = 0; p < 6; ++p) {
        // Starts a quarter turn back, at the top, and steps by 60 degrees, which sets a ball at
        // each of the star's six points.
        const float a = -1.5707963f + 6.2831853f * float(p) / 6.0f;
        c.FillEllipse(cx + std::cos(a) * outer, cy + std::sin(a) * outer, in * 0.1f, in * 0.1f, gold);
      }
      c.FillEllipse(cx, cy, outer * 0.3f, outer * 0.3f, goldDark);
      break;
    }
    default: {
      c.FillEllipse(cx, cy, in, in, 0xFF241A2Cu);
      c.Fill(cx - in, cy - in, cx + in, cy + in, [&](float px, float py) {
        // The light's half width grows from 0.1 of the face's radius at the top to 0.5 at the
        // bottom.
        return disc(px, py) && std::fabs(px - cx) < (0.1f + 0.4f * (py - (cy - in)) / (2 * in)) * in;
      }, WithAlpha(0xFFFFF0A0u, 110));
      c.FillStar(cx, cy - in * 0.05f, in * 0.34f, in * 0.15f, 5, gold);
      for (int k = -1; k <= 1; k += 2) {
        // Wide under the pelmet, drawn aside towards the boards.
        c.Fill(cx - in, cy - in, cx + in, cy + in, [&](float px, float py) {
          // Multiplying by k lets one test serve both sides. The curtain's inner edge is 0.3 of
          // the radius from the middle at the top and 0.6 at the bottom.
          return disc(px, py) && (px - cx) * float(k) > in * (0.3f + 0.3f * (py - (cy - in)) / (2 * in));
        }, kCurtain);
      }
      // The pelmet.
      c.Fill(cx - in, cy - in, cx + in, cy + in,
             [&](float px, float py) { return disc(px, py) && py < cy - in * 0.66f; }, 0xFF8E1C2Eu);
      break;
    }
  }
}

void PaintTrophy(Canvas& c, int number, float x, float y, float w, float h, uint32_t colour) {
  using namespace award_art;
  const float u = std::min(w, h) / 100;
  // Centres the 100-unit square in the box. A box 200 wide and 300 high gives u = 2, and the frame
  // starts 50 below y.
  const Frame f{x, y + (h - 100 * u) / 2, x + w / 2, u, 0};
  // Trophies 1 to 5 take their own metal; any other number gets a gold stand.
  const uint32_t metal = number >= 1 && number <= 5 ? kMetals[number - 1] : 0xFFE5C100u;
  Stand(c, f, metal);
  switch (number) {
    // The number is also the count of stars, so each finer metal bears one star more.
    case 1: case 2: case 3: case 4: case 5: Cup(c, f, metal, number); break;
    case 6: Clapperboard(c, f); break;
    case 7: FilmCamera(c, f); break;
    case 8: Vase(c, f); break;
    case 9: Stopwatch(c, f); break;
    case 10: CombAndLipstick(c, f); break;
    case 11: DirectorsChair(c, f); break;
    case 12: Stage(c, f); break;
    case 13: ShoppingBag(c, f); break;
    case 14: TwoHearts(c, f); break;
    // An unknown number still gives a trophy: a cup with one star in the caller's colour, made
    // opaque, on the gold stand.
    default: Cup(c, f, colour | 0xFF000000u, 1); break;
  }
}

void PaintTrophyBox(Canvas& c, bool tailLeft, uint32_t colour) {
  // The box starts at 42 percent of the canvas height, and nothing is painted above it. A tenth of
  // the width is kept on one side for the tail.
  const float w = float(c.width), h = float(c.height), top = h * 0.42f, tail = w * 0.1f, mid = (top + h) / 2;
  const float x0 = tailLeft ? tail : 2, x1 = tailLeft ? w - 2 : w - tail, r = h * 0.06f;
  const uint32_t rim = ShadeColour(colour | 0xFF000000u, 0.55f), face = colour | 0xFF000000u;
  // On a canvas of 200 by 100 the left tail runs from x 11 to 22 and the box starts at 20, so they
  // overlap by two pixels. On the right the same tail runs from 189 to 178.
  const float tip = tailLeft ? tail * 0.55f : w - tail * 0.55f, base = tailLeft ? x0 + 2 : x1 - 2;
  c.FillPolygon({{tip, mid}, {base, mid - h * 0.08f}, {base, mid + h * 0.08f}}, rim);
  c.FillRoundRect(x0, top, x1, h - 2, r, rim);
  c.FillRoundRect(x0 + 3, top + 3, x1 - 3, h - 5, r * 0.8f, face);
  const float inner = tailLeft ? tip + 5 : tip - 5;
  // Painted last and set 4 pixels past the tail's base, so it covers the rim between box and tail
  // and the two share one open face.
  c.FillPolygon({{inner, mid}, {base + (tailLeft ? 4.0f : -4.0f), mid - h * 0.06f},
                 {base + (tailLeft ? 4.0f : -4.0f), mid + h * 0.06f}},
                face);
}

}  // namespace zvanim
