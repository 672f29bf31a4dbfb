/*
 * Paints the things of a film studio's floor, from furniture and props to bubble icons, as flat
 * shapes placed by shares of a canvas. PaintFloorThing finds a look in the Painters table, wraps
 * the canvas in a Thing and hands the painter the full picture name, whose parts, such as "_2",
 * "_arm" or "_mask", choose the variant. Painters with a tinted part send it through Band and
 * their fixed parts through Solid, so one routine yields both the picture and a mask that lines up
 * with it. The break, the badge and the outline work on finished pixels, so they come after the
 * painter. The audience and timer functions stand apart from the table and draw straight on a
 * canvas.
 */
#include "anim/art_floor_things.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "anim/art_people.h"
#include "anim/art_props.h"

namespace zvanim {

namespace {

// Colours are 0xAARRGGBB: the top byte is the opacity, so a colour without its leading FF is not
// opaque.
constexpr uint32_t kThingInk = 0xFF2A2230u, kWood = 0xFF9A6A3Au, kWoodDark = 0xFF6A4424u, kMetal = 0xFF9AA0A8u;
constexpr uint32_t kMetalDark = 0xFF5A6068u, kPaper = 0xFFF7F4E8u, kGlass = 0xFFBFE0F0u, kThingWhite = 0xFFFFFFFFu;
constexpr uint32_t kRigGoldLeaf = 0xFFE5C100u;

// Finds the part anywhere in the name, not just at its end, so "food_maker_2_mask" still counts as
// "_2" and its mask takes the upgraded shape. The same looseness means a new name must not contain
// such a part by chance.
bool ThingNameHas(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A thing being drawn: its canvas, its size, and whether only its colour
// band is wanted (white, for the game to tint) or the whole of it.
struct Thing {
  // A reference, which is why painters can draw through a const Thing; the canvas must outlive it.
  // PaintFloorThing builds a Thing for the length of one call.
  Canvas& c;
  // The canvas's size in pixels as floats, ready for multiplying by shares.
  float w, h;
  // Every colour a painter uses must go through Solid or Band for this to take effect; a colour
  // written straight to the canvas shows up in the mask as well.
  bool mask;
  // A part of the thing: skipped when only the band is drawn.
  uint32_t Solid(uint32_t colour) const { return mask ? 0u : colour; }
  // The band the game tints: white in the mask, `shown` in the thing.
  uint32_t Band(uint32_t shown) const { return mask ? kThingWhite : shown; }
  // Shares run from 0 at the left or top to 1 at the right or bottom: in a picture 40 wide, X(0.5)
  // is 20. A painter thus fits whatever size of canvas it gets, but a radius meant to be round has
  // to take both its axes from the same side.
  float X(float share) const { return w * share; }
  float Y(float share) const { return h * share; }
};

// ---- Items and makers

// A script: a booklet of stapled pages whose cover carries its colour.
void Script(const Thing& t) {
  // The booklet fills its picture, so that its glow rings it.
  t.c.FillRoundRect(t.X(0.1f), t.Y(0.06f), t.X(1.0f), t.Y(1.0f), 2, t.Solid(0xFFD8D4C8u));
  // The cover is smaller than the sheet painted before it, which leaves the sheet showing as a
  // strip along the right (0.92 to 1.0) and the bottom (0.95 to 1.0).
  t.c.FillRoundRect(t.X(0.0f), t.Y(0.0f), t.X(0.92f), t.Y(0.95f), 2, t.Solid(kPaper));
  t.c.FillRoundRect(t.X(0.0f), t.Y(0.0f), t.X(0.92f), t.Y(0.3f), 2, t.Band(0xFFC8C8C8u));
  // Text lines at 0.46, 0.56, 0.66 and 0.76 of the height; the last stops at 0.5 of the width
  // instead of 0.74, as a paragraph's last line does. The floor of one pixel keeps them visible in
  // a small picture.
  for (int i = 0; i < 4; ++i) {
    const float y = t.Y(0.46f + 0.1f * float(i));
    t.c.Line(t.X(0.22f), y, t.X(i == 3 ? 0.5f : 0.74f), y, std::max(1.0f, t.h * 0.03f), t.Solid(0xFF8A8A9Au));
  }
  // The staple is painted after the cover's band, which would otherwise hide it.
  t.c.FillRect(t.X(0.14f), t.Y(0.1f), t.X(0.22f), t.Y(0.16f), t.Solid(kMetalDark));
}

// A sandwich counter: a table with a bread board, a loaf and a sign with a
// sandwich; its front panel carries the colour band.
void FoodMaker(const Thing& t, bool big, uint32_t colour) {
  t.c.FillRect(t.X(0.06f), t.Y(0.45f), t.X(0.94f), t.Y(0.97f), t.Solid(kWoodDark));
  // The alpha is forced to full, so a colour given as plain RGB still paints an opaque panel. In
  // the mask Band ignores the colour and gives white.
  t.c.FillRect(t.X(0.1f), t.Y(0.55f), t.X(0.9f), t.Y(0.9f), t.Band(colour | 0xFF000000u));
  t.c.FillRoundRect(t.X(0.02f), t.Y(0.36f), t.X(0.98f), t.Y(0.48f), 2, t.Solid(0xFFE8E0D0u));
  t.c.FillRoundRect(t.X(0.08f), t.Y(0.28f), t.X(0.5f), t.Y(0.38f), 2, t.Solid(kWood));
  t.c.FillEllipse(t.X(0.72f), t.Y(0.3f), t.X(0.2f), t.Y(0.09f), t.Solid(0xFFD9A050u));
  // Slashes on the loaf: each one's foot lies 0.02 of the width left of its top.
  for (int i = 0; i < 3; ++i) {
    t.c.Line(t.X(0.62f + 0.08f * float(i)), t.Y(0.24f), t.X(0.6f + 0.08f * float(i)), t.Y(0.36f), 1.2f,
             t.Solid(0xFFA87030u));
  }
  // The sign: a fork and a knife on a slate on a pole. No sandwich is drawn
  // on the counter itself, so that one standing there is one made.
  t.c.Line(t.X(0.3f), t.Y(0.3f), t.X(0.3f), t.Y(0.12f), 2, t.Solid(kMetalDark));
  // The slate reaches down to 0.2 while the pole's top is at 0.12, so it has to follow the pole to
  // cover that end.
  t.c.FillRoundRect(t.X(0.12f), t.Y(0.0f), t.X(0.48f), t.Y(0.2f), 3, t.Solid(kThingInk));
  t.c.Line(t.X(0.24f), t.Y(0.03f), t.X(0.24f), t.Y(0.17f), 1.5f, t.Solid(kThingWhite));
  // The tines stand at 0.21, 0.24 and 0.27; the middle one runs along the handle drawn at 0.24.
  for (int tine = 0; tine < 3; ++tine) {
    const float tx = 0.21f + 0.03f * float(tine);
    t.c.Line(t.X(tx), t.Y(0.03f), t.X(tx), t.Y(0.08f), 1, t.Solid(kThingWhite));
  }
  t.c.FillRoundRect(t.X(0.33f), t.Y(0.03f), t.X(0.38f), t.Y(0.11f), 1, t.Solid(kThingWhite));
  t.c.Line(t.X(0.355f), t.Y(0.11f), t.X(0.355f), t.Y(0.17f), 1.5f, t.Solid(kThingWhite));
  // This red disc is all that sets the upgraded counter apart; the rest, the band included, is the
  // same for both.
  if (big) t.c.FillEllipse(t.X(0.86f), t.Y(0.16f), t.X(0.08f), t.Y(0.12f), t.Solid(0xFFE04040u));
}

void Sandwich(const Thing& t) {
  // Two nested triangles: the rim the smaller one leaves uncovered reads as the crust. Of the two
  // filling lines only the green one is the band.
  t.c.FillPolygon({{t.X(0.04f), t.Y(0.9f)}, {t.X(0.96f), t.Y(0.9f)}, {t.X(0.5f), t.Y(0.08f)}}, t.Solid(0xFFF0D090u));
  t.c.FillPolygon({{t.X(0.1f), t.Y(0.78f)}, {t.X(0.9f), t.Y(0.78f)}, {t.X(0.5f), t.Y(0.22f)}}, t.Solid(0xFFE3C16Fu));
  t.c.Line(t.X(0.14f), t.Y(0.72f), t.X(0.86f), t.Y(0.72f), t.h * 0.1f, t.Band(0xFF6FBF4Au));
  t.c.Line(t.X(0.2f), t.Y(0.62f), t.X(0.8f), t.Y(0.62f), t.h * 0.08f, t.Solid(0xFFD04040u));
}

// A juice dispenser: a cooler with a glass front full of bottles and a tap;
// the upgraded one is a double cooler with two taps.
void DrinkMaker(const Thing& t, bool big) {
  t.c.FillRoundRect(t.X(0.06f), t.Y(0.02f), t.X(0.94f), t.Y(0.98f), 4, t.Solid(0xFFE8ECF0u));
  t.c.FillRect(t.X(0.06f), t.Y(0.02f), t.X(0.94f), t.Y(0.16f), t.Band(0xFF5B9BD5u));
  const int doors = big ? 2 : 1;
  for (int d = 0; d < doors; ++d) {
    // With two doors the left edges are 0.1 and 0.52 and each is 0.38 wide, so they end at 0.48
    // and 0.9 with a gap of 0.04 between. A single door spans 0.16 to 0.84.
    const float left = big ? 0.1f + 0.42f * float(d) : 0.16f, width = big ? 0.38f : 0.68f;
    t.c.FillRoundRect(t.X(left), t.Y(0.2f), t.X(left + width), t.Y(0.62f), 2, t.Solid(kGlass));
    const int per = big ? 2 : 3;
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < per; ++i) {
        // Each bottle is centred in an equal slice of its door: for the single door's three
        // bottles that gives 0.273, 0.5 and 0.727 of the width. Two rows make six bottles, or
        // eight over two doors.
        const float bx = t.X(left + width * (float(i) + 0.5f) / float(per)), by = t.Y(0.27f + 0.18f * float(row));
        const float half = t.w * (big ? 0.05f : 0.06f);
        // Adding up column, row and door makes neighbouring bottles alternate between the two
        // oranges, across the doors too.
        t.c.FillRoundRect(bx - half, by, bx + half, by + t.h * 0.13f, 2,
                          t.Solid((i + row + d) % 2 ? 0xFFF08A30u : 0xFFF4B183u));
      }
    }
    // The tap hangs under the middle of its own door, so it follows any change to the door's
    // place: 0.5 for one, 0.29 and 0.71 for two.
    const float tap = left + width / 2;
    t.c.FillRect(t.X(tap - 0.1f), t.Y(0.68f), t.X(tap + 0.1f), t.Y(0.75f), t.Solid(kMetalDark));
    t.c.FillRect(t.X(tap - 0.03f), t.Y(0.75f), t.X(tap + 0.03f), t.Y(0.8f), t.Solid(kMetalDark));
  }
  t.c.FillRect(t.X(0.2f), t.Y(0.88f), t.X(0.8f), t.Y(0.91f), t.Solid(kMetal));
}

void Juice(const Thing& t) {
  t.c.FillPolygon({{t.X(0.12f), t.Y(0.2f)}, {t.X(0.88f), t.Y(0.2f)}, {t.X(0.78f), t.Y(0.98f)}, {t.X(0.22f), t.Y(0.98f)}},
                  t.Solid(kGlass));
  // The juice is narrower than the glass on each side and starts lower, which leaves a glass rim
  // around it. The straw comes later so that it passes in front of the juice and out over the top
  // edge.
  t.c.FillPolygon({{t.X(0.16f), t.Y(0.34f)}, {t.X(0.84f), t.Y(0.34f)}, {t.X(0.76f), t.Y(0.94f)}, {t.X(0.24f), t.Y(0.94f)}},
                  t.Solid(0xFFF4A040u));
  t.c.FillRect(t.X(0.2f), t.Y(0.56f), t.X(0.8f), t.Y(0.7f), t.Band(0xFFF08A30u));
  t.c.Line(t.X(0.6f), t.Y(0.5f), t.X(0.78f), t.Y(0.02f), std::max(1.5f, t.w * 0.1f), t.Solid(0xFFE04040u));
  t.c.FillEllipse(t.X(0.2f), t.Y(0.3f), t.X(0.14f), t.Y(0.08f), t.Solid(0xFFF8E060u));
}

// A bottle of spring water (a special feature's drink): clear blue glass,
// a white label with a mountain, a blue cap; the label carries the band.
void WaterBottle(Canvas& c, float x, float y, float w, float h, uint32_t label, uint32_t glass) {
  // Works in pixels on a bare canvas, so the floor's bottle and the bubble's icon can share it.
  // The floor passes Solid's result as the glass, so a glass of 0 means a mask is being drawn and
  // the cap is left out with it.
  c.FillRoundRect(x + w * 0.38f, y, x + w * 0.62f, y + h * 0.1f, 1, glass == 0 ? 0 : 0xFF2F6FB8u);
  c.FillPolygon({{x + w * 0.4f, y + h * 0.1f}, {x + w * 0.6f, y + h * 0.1f}, {x + w * 0.86f, y + h * 0.3f},
                 {x + w * 0.14f, y + h * 0.3f}},
                glass);
  c.FillRoundRect(x + w * 0.14f, y + h * 0.28f, x + w * 0.86f, y + h, w * 0.12f, glass);
  c.FillRect(x + w * 0.14f, y + h * 0.5f, x + w * 0.86f, y + h * 0.74f, label);
  // The mountain needs both visible glass and a label that is not pure white. The floor's label is
  // 0xFFF7F7F7, just off white, and gets one; the bubble's label is pure white and stays plain, as
  // does the mask's. Changing the floor's label to pure white would lose the mountain.
  if (glass != 0 && label != 0xFFFFFFFFu) {
    c.FillPolygon({{x + w * 0.3f, y + h * 0.71f}, {x + w * 0.5f, y + h * 0.54f}, {x + w * 0.7f, y + h * 0.71f}},
                  0xFF4F8FD0u);
  }
}

// Takes pixels, for the crates, the single onion and the bubble icon alike. From its centre it
// reaches 1.6 r up, to the stem's tip, but only 0.92 r down, so callers place it below the middle:
// in a square picture of side 100, a centre at 60 and a radius of 34 span about 6 to 91.
void Onion(Canvas& c, float cx, float cy, float r, uint32_t colour, uint32_t stem) {
  c.FillEllipse(cx, cy, r, r * 0.92f, colour);
  c.FillPolygon({{cx - r * 0.35f, cy - r * 0.7f}, {cx + r * 0.35f, cy - r * 0.7f}, {cx, cy - r * 1.35f}}, colour);
  c.Line(cx, cy - r * 1.3f, cx + r * 0.2f, cy - r * 1.6f, std::max(1.0f, r * 0.15f), stem);
  c.Line(cx - r * 0.4f, cy - r * 0.5f, cx - r * 0.5f, cy + r * 0.6f, std::max(1.0f, r * 0.08f), ShadeColour(colour, 0.8f));
  c.Line(cx + r * 0.4f, cy - r * 0.5f, cx + r * 0.5f, cy + r * 0.6f, std::max(1.0f, r * 0.08f), ShadeColour(colour, 0.8f));
}

// A crate of onions; the upgraded one, two crates stacked.
void OnionCrate(const Thing& t, float top, float bottom) {
  // The top and bottom are shares of the whole picture's height, so a crate can be squeezed into
  // part of it; the positions below are shares of the crate.
  const float h = bottom - top;
  for (int i = 0; i < 4; ++i) {
    // Alternate onions sit a little lower. The radius shrinks only for a low crate: at h = 1 the
    // factor is capped at 1, at h = 0.56 it is 0.896. The centres lie just above the boards, which
    // are painted next and hide the onions' lower halves.
    Onion(t.c, t.X(0.22f + 0.19f * float(i)), t.Y(top + h * (0.34f + 0.04f * float(i % 2))), t.w * 0.1f * std::min(1.0f, h * 1.6f),
          t.Solid(0xFFC9A0DCu), t.Solid(0xFF6FA040u));
  }
  t.c.FillRect(t.X(0.06f), t.Y(top + h * 0.4f), t.X(0.94f), t.Y(top + h * 0.97f), t.Solid(kWood));
  t.c.FillRect(t.X(0.06f), t.Y(top + h * 0.52f), t.X(0.94f), t.Y(top + h * 0.68f), t.Band(0xFF9E7BB5u));
  // Three slats at 0.42, 0.69 and 0.96 of the crate's height, painted over the boards and the
  // band; being solid, they leave the mask's band whole.
  for (int i = 0; i < 3; ++i) {
    const float y = top + h * (0.42f + 0.27f * float(i));
    t.c.Line(t.X(0.06f), t.Y(y), t.X(0.94f), t.Y(y), 2, t.Solid(kWoodDark));
  }
}

void OnionMaker(const Thing& t, bool big) {
  if (!big) {
    OnionCrate(t, 0.0f, 1.0f);
    return;
  }
  // The two crates share the strip from 0.44 to 0.56. The lower one is painted last, so whatever
  // of it reaches into that strip lies in front of the upper crate.
  OnionCrate(t, 0.0f, 0.56f);
  OnionCrate(t, 0.44f, 1.0f);
}

// A film camera on a tripod: its body, a lens to the left, two reels on
// top; its body's side panel carries the colour band.
void Camera(const Thing& t) {
  // The legs come first: they meet at 0.56 of the height, inside the body's 0.28 to 0.58, so the
  // body covers the joint.
  const uint32_t leg = kMetalDark;
  t.c.Line(t.X(0.5f), t.Y(0.56f), t.X(0.16f), t.Y(0.98f), std::max(2.0f, t.w * 0.05f), t.Solid(leg));
  t.c.Line(t.X(0.5f), t.Y(0.56f), t.X(0.84f), t.Y(0.98f), std::max(2.0f, t.w * 0.05f), t.Solid(leg));
  t.c.Line(t.X(0.5f), t.Y(0.56f), t.X(0.5f), t.Y(0.98f), std::max(2.0f, t.w * 0.05f), t.Solid(leg));
  for (int k = 0; k < 2; ++k) {
    // Both radii of a reel come from the width, which keeps it round in a picture that is not
    // square. The reels sit at 0.36 and 0.66 across, and the body covers what falls below its top
    // edge.
    const float rx = t.X(0.36f + 0.3f * float(k)), ry = t.Y(0.17f);
    t.c.FillEllipse(rx, ry, t.w * 0.16f, t.w * 0.16f, t.Solid(0xFF202024u));
    t.c.FillEllipse(rx, ry, t.w * 0.06f, t.w * 0.06f, t.Solid(kMetal));
  }
  // The lens points away from the operator, who stands at its left.
  t.c.FillRoundRect(t.X(0.14f), t.Y(0.28f), t.X(0.76f), t.Y(0.58f), 3, t.Solid(0xFF303036u));
  t.c.FillRect(t.X(0.22f), t.Y(0.36f), t.X(0.66f), t.Y(0.5f), t.Band(0xFF505058u));
  // The lens hood is at the picture's right: it opens from 0.36–0.52 of the height at the body to
  // 0.3–0.58 at its mouth.
  t.c.FillPolygon({{t.X(0.76f), t.Y(0.36f)}, {t.X(0.96f), t.Y(0.3f)}, {t.X(0.96f), t.Y(0.58f)}, {t.X(0.76f), t.Y(0.52f)}},
                  t.Solid(0xFF202024u));
  t.c.FillEllipse(t.X(0.95f), t.Y(0.44f), t.w * 0.04f, t.h * 0.12f, t.Solid(0xFF4A7AB0u));
  t.c.FillEllipse(t.X(0.2f), t.Y(0.33f), t.w * 0.035f, t.w * 0.035f, t.Solid(0xFFE03030u));
}

// The studio's bin; the shiny one (a special feature) in polished brass with
// a star on its lid, the same shape and place.
void Garbage(const Thing& t, bool shiny) {
  // Both bins put their band in the same rectangle, 0.2 to 0.8 by 0.5 to 0.62, so their masks
  // match. Keep the two in step when moving either.
  if (shiny) {
    t.c.FillPolygon({{t.X(0.12f), t.Y(0.2f)}, {t.X(0.88f), t.Y(0.2f)}, {t.X(0.78f), t.Y(0.98f)}, {t.X(0.22f), t.Y(0.98f)}},
                    t.Solid(0xFFD8B040u));
    t.c.FillPolygon({{t.X(0.2f), t.Y(0.24f)}, {t.X(0.34f), t.Y(0.24f)}, {t.X(0.32f), t.Y(0.94f)}, {t.X(0.26f), t.Y(0.94f)}},
                    t.Solid(0xFFFFF0B0u));
    t.c.FillRect(t.X(0.2f), t.Y(0.5f), t.X(0.8f), t.Y(0.62f), t.Band(0xFFB08A20u));
    t.c.FillRoundRect(t.X(0.04f), t.Y(0.1f), t.X(0.96f), t.Y(0.22f), 2, t.Solid(0xFFB08A20u));
    t.c.FillStar(t.X(0.5f), t.Y(0.07f), t.w * 0.14f, t.w * 0.06f, 5, t.Solid(0xFFFFE070u));
    return;
  }
  t.c.FillPolygon({{t.X(0.12f), t.Y(0.2f)}, {t.X(0.88f), t.Y(0.2f)}, {t.X(0.78f), t.Y(0.98f)}, {t.X(0.22f), t.Y(0.98f)}},
                  t.Solid(0xFF707478u));
  for (int i = 0; i < 3; ++i) {
    const float x = t.X(0.35f + 0.15f * float(i));
    t.c.Line(x, t.Y(0.3f), x, t.Y(0.9f), 1.5f, t.Solid(0xFF55595Du));
  }
  t.c.FillRect(t.X(0.2f), t.Y(0.5f), t.X(0.8f), t.Y(0.62f), t.Band(0xFF808488u));
  t.c.FillRoundRect(t.X(0.04f), t.Y(0.1f), t.X(0.96f), t.Y(0.22f), 2, t.Solid(0xFF5A5E62u));
  t.c.FillRoundRect(t.X(0.4f), t.Y(0.02f), t.X(0.6f), t.Y(0.12f), 2, t.Solid(0xFF5A5E62u));
}

// The prop table by the set: a trestle table with a clapperboard and a
// coiled cable on it; its golden look (a special feature) a golden
// clapperboard on a red cloth.
void PropTable(const Thing& t, bool golden) {
  // The share gives way to a floor of two pixels, so thin legs survive in a small picture.
  const float lw = std::max(2.0f, t.w * 0.03f);
  // The four strokes make two crossed pairs: at the left one runs from 0.12 to 0.2 and one back
  // from 0.2 to 0.12, mirrored at the right.
  t.c.Line(t.X(0.12f), t.Y(0.56f), t.X(0.2f), t.Y(0.98f), lw, t.Solid(kWoodDark));
  t.c.Line(t.X(0.88f), t.Y(0.56f), t.X(0.8f), t.Y(0.98f), lw, t.Solid(kWoodDark));
  t.c.Line(t.X(0.2f), t.Y(0.56f), t.X(0.12f), t.Y(0.98f), lw, t.Solid(kWoodDark));
  t.c.Line(t.X(0.8f), t.Y(0.56f), t.X(0.88f), t.Y(0.98f), lw, t.Solid(kWoodDark));
  t.c.FillRect(t.X(0.02f), t.Y(0.48f), t.X(0.98f), t.Y(0.58f), t.Solid(golden ? 0xFFB02A40u : kWood));
  if (golden) t.c.FillRect(t.X(0.02f), t.Y(0.58f), t.X(0.98f), t.Y(0.7f), t.Solid(0xFF8E1C30u));
  // Nothing on this table goes through Band, so its mask has no tinted part. The return has to
  // stand before the clapperboard, the slate and the cable, whose colours do not go through Solid
  // and would land in the mask.
  if (t.mask) return;
  // The clapperboard, open, standing on the table.
  const float cx = t.X(0.36f), cy = t.Y(0.3f), size = t.w * 0.36f;
  PaintClapper(t.c, cx, cy, size, 0.3f);
  // Its slate keeps its top line only: the floor writes the scene's number
  // in the field below.
  t.c.FillRect(cx - size * 0.45f, cy + size * 0.7f * 0.2f, cx + size * 0.45f, cy + size * 0.7f * 0.7f, 0xFF262626u);
  if (golden) {
    // Gilded: its slate gold over the black, its stripes left to read.
    for (int py = int(cy - size * 0.5f); py <= int(cy + size * 0.55f); ++py) {
      for (int px = int(cx - size / 2); px <= int(cx + size / 2); ++px) {
        if (px >= 0 && py >= 0 && px < t.c.width && py < t.c.height && (t.c.At(px, py) & 0x00FFFFFFu) == 0x262626u) {
          t.c.Set(px, py, kRigGoldLeaf);
        }
      }
    }
    t.c.FillStar(t.X(0.78f), t.Y(0.26f), t.w * 0.08f, t.w * 0.035f, 5, 0xFFFFE070u);
  }
  // A coiled cable beside it.
  t.c.FillRing(t.X(0.74f), t.Y(0.42f), t.w * 0.1f, t.h * 0.06f, std::max(1.5f, t.w * 0.02f), 0xFF303036u);
}

void Broom(const Thing& t) {
  t.c.Line(t.X(0.5f), t.Y(0.02f), t.X(0.5f), t.Y(0.7f), std::max(2.0f, t.w * 0.16f), t.Solid(0xFFA67C52u));
  // The collar covers the handle's end: it spans 0.66 to 0.72 and the handle stops at 0.7.
  t.c.FillRect(t.X(0.3f), t.Y(0.66f), t.X(0.7f), t.Y(0.72f), t.Band(0xFF7A5A3Au));
  t.c.FillPolygon({{t.X(0.3f), t.Y(0.72f)}, {t.X(0.7f), t.Y(0.72f)}, {t.X(0.98f), t.Y(0.99f)}, {t.X(0.02f), t.Y(0.99f)}},
                  t.Solid(0xFFE0C070u));
  // The bristle lines fan out: their tops are 0.05 apart and their feet 0.2, so the first runs
  // from 0.4 to 0.1, the middle one stands upright at 0.5 and the last runs from 0.6 to 0.9.
  for (int i = 0; i < 5; ++i) {
    t.c.Line(t.X(0.4f + 0.05f * float(i)), t.Y(0.74f), t.X(0.1f + 0.2f * float(i)), t.Y(0.98f), 1,
             t.Solid(0xFFB89040u));
  }
}

// ---- The set's props, each with its outline (the place it goes)

void Prop(const Thing& t, const std::string& name) {
  // The first word found in the name decides, and a name with none of them gets the book at the
  // end, so an unknown prop still draws something. In each case one large shape goes through Band:
  // the vase, the shade, the phone's base or the cover.
  if (ThingNameHas(name, "vase")) {
    // The stems all start at 0.5 of the height, inside the vase, whose rim is at 0.42; painting it
    // afterwards makes them come out of its mouth.
    for (int i = 0; i < 3; ++i) {
      const float fx = t.X(0.3f + 0.2f * float(i)), fy = t.Y(0.16f + 0.06f * float(i % 2));
      t.c.Line(t.X(0.5f), t.Y(0.5f), fx, fy, 1.2f, t.Solid(0xFF4A8A3Au));
      t.c.FillEllipse(fx, fy, t.w * 0.1f, t.w * 0.1f, t.Solid(i == 1 ? 0xFFF2D544u : 0xFFE04A6Au));
    }
    t.c.FillPolygon({{t.X(0.32f), t.Y(0.42f)}, {t.X(0.68f), t.Y(0.42f)}, {t.X(0.8f), t.Y(0.75f)}, {t.X(0.62f), t.Y(0.98f)},
                     {t.X(0.38f), t.Y(0.98f)}, {t.X(0.2f), t.Y(0.75f)}},
                    t.Band(0xFF5FA8D3u));
  } else if (ThingNameHas(name, "lamp")) {
    t.c.FillPolygon({{t.X(0.28f), t.Y(0.06f)}, {t.X(0.72f), t.Y(0.06f)}, {t.X(0.9f), t.Y(0.46f)}, {t.X(0.1f), t.Y(0.46f)}},
                    t.Band(0xFFF5D76Eu));
    t.c.Line(t.X(0.5f), t.Y(0.46f), t.X(0.5f), t.Y(0.86f), 2, t.Solid(0xFF6A5A40u));
    t.c.FillEllipse(t.X(0.5f), t.Y(0.9f), t.w * 0.3f, t.h * 0.08f, t.Solid(0xFF6A5A40u));
  } else if (ThingNameHas(name, "phone")) {
    t.c.FillRoundRect(t.X(0.1f), t.Y(0.45f), t.X(0.9f), t.Y(0.95f), 3, t.Band(0xFF2E2E2Eu));
    t.c.FillRoundRect(t.X(0.06f), t.Y(0.18f), t.X(0.94f), t.Y(0.36f), 4, t.Solid(0xFF3A3A3Au));
    t.c.FillEllipse(t.X(0.12f), t.Y(0.3f), t.w * 0.1f, t.h * 0.12f, t.Solid(0xFF3A3A3Au));
    t.c.FillEllipse(t.X(0.88f), t.Y(0.3f), t.w * 0.1f, t.h * 0.12f, t.Solid(0xFF3A3A3Au));
    // The dial takes both radii from the width to stay round, unlike the earpieces above, which
    // stretch with the picture.
    t.c.FillRing(t.X(0.5f), t.Y(0.7f), t.w * 0.2f, t.w * 0.2f, 2, t.Solid(0xFFB0B0B0u));
  } else {
    t.c.FillRoundRect(t.X(0.12f), t.Y(0.2f), t.X(0.88f), t.Y(0.9f), 2, t.Band(0xFF8E3B46u));
    // The page edge and the spine lie over the cover, so they keep their own colours when the
    // cover is tinted.
    t.c.FillRect(t.X(0.2f), t.Y(0.82f), t.X(0.86f), t.Y(0.9f), t.Solid(kPaper));
    t.c.FillRect(t.X(0.12f), t.Y(0.2f), t.X(0.22f), t.Y(0.9f), t.Solid(0xFF6A2A36u));
    t.c.FillRect(t.X(0.34f), t.Y(0.38f), t.X(0.76f), t.Y(0.46f), t.Solid(0xFFE5C100u));
  }
}

// ---- Decorations

void Plant(const Thing& t) {
  // Seven leaves at steps of 0.522 radians, from -2.6 to about 0.53. Since y grows downwards,
  // negative angles point up: the leaves sweep from the upper left over the top to the lower
  // right. No shape here goes through Band, so a plant has nothing to tint.
  for (int i = 0; i < 7; ++i) {
    const float a = -2.6f + 0.87f * float(i) * 0.6f;
    t.c.FillEllipse(t.X(0.5f) + std::cos(a) * t.w * 0.28f, t.Y(0.34f) + std::sin(a) * t.h * 0.16f, t.w * 0.16f,
                    t.h * 0.09f, t.Solid(i % 2 ? 0xFF3A7D44u : 0xFF4F9A58u));
  }
  // The dark ellipse covers the middle where the leaves meet, and the pot comes last, in front of
  // what hangs over its rim.
  t.c.FillEllipse(t.X(0.5f), t.Y(0.3f), t.w * 0.18f, t.h * 0.14f, t.Solid(0xFF2F6A38u));
  t.c.FillPolygon({{t.X(0.24f), t.Y(0.6f)}, {t.X(0.76f), t.Y(0.6f)}, {t.X(0.68f), t.Y(0.98f)}, {t.X(0.32f), t.Y(0.98f)}},
                  t.Solid(0xFFB8643Au));
}

void Poster(const Thing& t) {
  t.c.FillRect(t.X(0.06f), t.Y(0.04f), t.X(0.94f), t.Y(0.96f), t.Solid(0xFF6A4A2Au));
  t.c.FillRect(t.X(0.14f), t.Y(0.1f), t.X(0.86f), t.Y(0.9f), t.Solid(0xFFD9A441u));
  // The star's radii both come from the width, so it keeps its shape however tall the poster is.
  // Like the plant, the poster has no band.
  t.c.FillStar(t.X(0.5f), t.Y(0.36f), t.w * 0.24f, t.w * 0.1f, 5, t.Solid(0xFFFFF4C0u));
  t.c.FillRect(t.X(0.22f), t.Y(0.64f), t.X(0.78f), t.Y(0.7f), t.Solid(0xFF8A3A2Au));
  t.c.FillRect(t.X(0.28f), t.Y(0.76f), t.X(0.72f), t.Y(0.8f), t.Solid(0xFF8A3A2Au));
}

// The pole comes first so that the hood hides its upper end. The darker, lower ellipse inside the
// hood reads as its opening. There is no band here either.
void HairDryer(const Thing& t) {
  t.c.Line(t.X(0.5f), t.Y(0.4f), t.X(0.5f), t.Y(0.92f), 3, t.Solid(kMetalDark));
  t.c.FillEllipse(t.X(0.5f), t.Y(0.95f), t.w * 0.3f, t.h * 0.05f, t.Solid(kMetalDark));
  t.c.FillEllipse(t.X(0.5f), t.Y(0.24f), t.w * 0.44f, t.h * 0.22f, t.Solid(0xFFB0B4B8u));
  t.c.FillEllipse(t.X(0.5f), t.Y(0.32f), t.w * 0.32f, t.h * 0.12f, t.Solid(0xFF707478u));
}

// ---- Furniture

// A director's chair: crossed wooden legs, a canvas seat and back in the
// chair's colour (the colour band); a star's is gold with a star.
void DirectorChair(const Thing& t, bool star) {
  // The star's chair differs in its colours and its star alone; the shapes are shared and the star
  // is solid, so both chairs have the same mask.
  const uint32_t wood = star ? 0xFFC89A20u : kWood, canvas = star ? 0xFFD4AF37u : 0xFFA0522Du;
  const float lw = std::max(2.0f, t.w * 0.06f);
  t.c.Line(t.X(0.18f), t.Y(0.06f), t.X(0.18f), t.Y(0.62f), lw, t.Solid(wood));
  t.c.Line(t.X(0.82f), t.Y(0.06f), t.X(0.82f), t.Y(0.62f), lw, t.Solid(wood));
  // Only the chair's back is the band. The seat further down is solid, in a shade of the canvas
  // colour, and does not change with the tint.
  t.c.FillRect(t.X(0.18f), t.Y(0.1f), t.X(0.82f), t.Y(0.34f), t.Band(canvas));
  t.c.Line(t.X(0.14f), t.Y(0.6f), t.X(0.86f), t.Y(0.97f), lw, t.Solid(ShadeColour(wood, 0.85f)));
  t.c.Line(t.X(0.86f), t.Y(0.6f), t.X(0.14f), t.Y(0.97f), lw, t.Solid(ShadeColour(wood, 0.85f)));
  t.c.Line(t.X(0.06f), t.Y(0.46f), t.X(0.94f), t.Y(0.46f), lw, t.Solid(wood));
  t.c.FillRect(t.X(0.16f), t.Y(0.52f), t.X(0.84f), t.Y(0.64f), t.Solid(ShadeColour(canvas, 0.6f)));
  if (star) t.c.FillStar(t.X(0.5f), t.Y(0.22f), t.h * 0.1f, t.h * 0.045f, 5, t.Solid(0xFFFFF4C0u));
}

// A waiting room's chair: a moulded seat and back on metal legs.
// A wait chair; the velvet one (a special feature) a red velvet armchair
// with gold legs, the same size and seat.
void VelvetChair(const Thing& t) {
  const float lw = std::max(2.0f, t.w * 0.06f);
  t.c.FillRoundRect(t.X(0.12f), t.Y(0.02f), t.X(0.88f), t.Y(0.52f), t.w * 0.18f, t.Solid(0xFF7A1426u));
  // The band is a panel inset in the darker back, so a tinted chair keeps a velvet rim. The gold
  // buttons on it are solid and stay gold.
  t.c.FillRoundRect(t.X(0.2f), t.Y(0.08f), t.X(0.8f), t.Y(0.44f), t.w * 0.12f, t.Band(0xFFB02A40u));
  for (int i = 0; i < 3; ++i) t.c.FillEllipse(t.X(0.32f + 0.18f * float(i)), t.Y(0.24f), t.w * 0.025f, t.w * 0.025f, t.Solid(kRigGoldLeaf));
  t.c.FillRoundRect(t.X(0.02f), t.Y(0.36f), t.X(0.18f), t.Y(0.66f), t.w * 0.06f, t.Solid(0xFF8E1C30u));
  t.c.FillRoundRect(t.X(0.82f), t.Y(0.36f), t.X(0.98f), t.Y(0.66f), t.w * 0.06f, t.Solid(0xFF8E1C30u));
  // Painted after the armrests, the seat covers their inner lower corners and joins them to the
  // back.
  t.c.FillRoundRect(t.X(0.08f), t.Y(0.5f), t.X(0.92f), t.Y(0.68f), t.w * 0.08f, t.Solid(0xFFA02236u));
  t.c.Line(t.X(0.16f), t.Y(0.68f), t.X(0.12f), t.Y(0.98f), lw, t.Solid(kRigGoldLeaf));
  t.c.Line(t.X(0.84f), t.Y(0.68f), t.X(0.88f), t.Y(0.98f), lw, t.Solid(kRigGoldLeaf));
}

void WaitChair(const Thing& t) {
  const float lw = std::max(2.0f, t.w * 0.05f);
  // As on the velvet chair, the band is an inset panel and the frame around it stays untinted.
  t.c.FillRoundRect(t.X(0.16f), t.Y(0.04f), t.X(0.84f), t.Y(0.5f), t.w * 0.12f, t.Solid(0xFF505860u));
  t.c.FillRoundRect(t.X(0.22f), t.Y(0.1f), t.X(0.78f), t.Y(0.42f), t.w * 0.08f, t.Band(0xFF708090u));
  t.c.FillRoundRect(t.X(0.08f), t.Y(0.5f), t.X(0.92f), t.Y(0.66f), t.w * 0.06f, t.Solid(0xFF505860u));
  t.c.Line(t.X(0.18f), t.Y(0.66f), t.X(0.14f), t.Y(0.98f), lw, t.Solid(kMetalDark));
  t.c.Line(t.X(0.82f), t.Y(0.66f), t.X(0.86f), t.Y(0.98f), lw, t.Solid(kMetalDark));
  // The rear pair: these legs stand further in and end at 0.94 instead of 0.98, which sets them
  // behind the front ones.
  t.c.Line(t.X(0.36f), t.Y(0.66f), t.X(0.38f), t.Y(0.94f), lw, t.Solid(ShadeColour(kMetalDark, 0.8f)));
  t.c.Line(t.X(0.64f), t.Y(0.66f), t.X(0.62f), t.Y(0.94f), lw, t.Solid(ShadeColour(kMetalDark, 0.8f)));
}

// A barber's chair turned to the side before a mirror on a stand: the
// upholstery carries the colour band. Its arm (drawn over the sitter) is
// the chair's armrest alone.
void HairStation(const Thing& t, bool arm) {
  const uint32_t seat = 0xFFE07B91u;
  // The arm is a picture of its own, laid out in the same shares as the chair, so it fits only
  // when both are drawn at the same size and place. It has its own band, so that it can follow the
  // chair's tint.
  if (arm) {
    t.c.FillRoundRect(t.X(0.3f), t.Y(0.53f), t.X(0.72f), t.Y(0.63f), 3, t.Solid(kMetalDark));
    t.c.FillRect(t.X(0.34f), t.Y(0.56f), t.X(0.6f), t.Y(0.59f), t.Band(ShadeColour(seat, 0.8f)));
    t.c.Line(t.X(0.66f), t.Y(0.6f), t.X(0.66f), t.Y(0.7f), 3, t.Solid(kMetal));
    return;
  }
  // The mirror on its stand, behind the chair.
  t.c.Line(t.X(0.84f), t.Y(0.36f), t.X(0.84f), t.Y(0.97f), 3, t.Solid(kMetalDark));
  t.c.FillEllipse(t.X(0.84f), t.Y(0.97f), t.w * 0.1f, t.h * 0.025f, t.Solid(kMetalDark));
  // The frame reaches down to 0.4 and hides the top of the stand, which starts at 0.36.
  t.c.FillRoundRect(t.X(0.72f), t.Y(0.02f), t.X(0.97f), t.Y(0.4f), 4, t.Solid(0xFF8A6A4Au));
  t.c.FillRoundRect(t.X(0.75f), t.Y(0.05f), t.X(0.94f), t.Y(0.37f), 3, t.Solid(kGlass));
  t.c.Line(t.X(0.78f), t.Y(0.1f), t.X(0.86f), t.Y(0.22f), 2, t.Solid(kThingWhite));
  // The chair: its base, the seat, the back, the footrest.
  t.c.FillEllipse(t.X(0.45f), t.Y(0.95f), t.w * 0.22f, t.h * 0.04f, t.Solid(kMetalDark));
  t.c.FillRect(t.X(0.42f), t.Y(0.72f), t.X(0.48f), t.Y(0.95f), t.Solid(kMetal));
  // Back and seat are both band. Their two shades tell them apart in the picture, while in the
  // mask both are the same white and merge into one shape.
  t.c.FillRoundRect(t.X(0.2f), t.Y(0.08f), t.X(0.36f), t.Y(0.66f), 5, t.Band(seat));
  t.c.FillRoundRect(t.X(0.2f), t.Y(0.58f), t.X(0.72f), t.Y(0.74f), 5, t.Band(ShadeColour(seat, 0.9f)));
  t.c.FillRoundRect(t.X(0.66f), t.Y(0.74f), t.X(0.76f), t.Y(0.88f), 2, t.Solid(kMetal));
  // Scissors and a comb on the mirror's shelf.
  t.c.FillRect(t.X(0.72f), t.Y(0.42f), t.X(0.97f), t.Y(0.45f), t.Solid(0xFF8A6A4Au));
  t.c.FillRect(t.X(0.76f), t.Y(0.39f), t.X(0.88f), t.Y(0.42f), t.Solid(kThingInk));
}

// A makeup table: a mirror ringed with bulbs over a table of pots and
// brushes, a stool before it; the stool's cushion and the table's skirt
// carry the colour band. Its arm is the table's front edge, over the
// sitter's knees.
void MakeupStation(const Thing& t, bool arm) {
  const uint32_t band = 0xFFF0A0C0u;
  // Again a separate picture in the table's own shares: its edge, from 0.5 to 0.6, overlaps the
  // lower part of the table top at 0.46 to 0.54.
  if (arm) {
    t.c.FillRect(t.X(0.54f), t.Y(0.5f), t.X(0.98f), t.Y(0.6f), t.Solid(0xFFE8D8C0u));
    t.c.FillRect(t.X(0.56f), t.Y(0.53f), t.X(0.8f), t.Y(0.56f), t.Band(ShadeColour(band, 0.85f)));
    return;
  }
  t.c.FillRoundRect(t.X(0.56f), t.Y(0.02f), t.X(0.96f), t.Y(0.46f), 4, t.Solid(0xFFF0E0C8u));
  t.c.FillRoundRect(t.X(0.6f), t.Y(0.06f), t.X(0.92f), t.Y(0.42f), 3, t.Solid(kGlass));
  // Four bulbs a side, at 0.08, 0.19, 0.3 and 0.41 of the height. Their centres, 0.58 and 0.94,
  // are the middles of the frame's side strips (0.56 to 0.6 and 0.92 to 0.96), so moving the
  // mirror means moving them.
  for (int i = 0; i < 4; ++i) {
    t.c.FillEllipse(t.X(0.58f), t.Y(0.08f + 0.11f * float(i)), t.w * 0.02f, t.w * 0.02f, t.Solid(0xFFFFF080u));
    t.c.FillEllipse(t.X(0.94f), t.Y(0.08f + 0.11f * float(i)), t.w * 0.02f, t.w * 0.02f, t.Solid(0xFFFFF080u));
  }
  t.c.FillRect(t.X(0.52f), t.Y(0.46f), t.X(0.99f), t.Y(0.54f), t.Solid(0xFFE8D8C0u));
  t.c.FillRect(t.X(0.54f), t.Y(0.54f), t.X(0.97f), t.Y(0.97f), t.Solid(0xFFE8D8C0u));
  t.c.FillRect(t.X(0.54f), t.Y(0.6f), t.X(0.97f), t.Y(0.74f), t.Band(band));
  // The lipstick and the brush rest on the table top: both have their foot at 0.46, the top's
  // upper edge.
  t.c.FillRect(t.X(0.62f), t.Y(0.4f), t.X(0.66f), t.Y(0.46f), t.Solid(0xFFD03050u));
  t.c.FillEllipse(t.X(0.76f), t.Y(0.44f), t.w * 0.035f, t.h * 0.025f, t.Solid(0xFFF5C0A0u));
  t.c.Line(t.X(0.86f), t.Y(0.46f), t.X(0.9f), t.Y(0.36f), 2, t.Solid(kThingInk));
  // The stool.
  t.c.Line(t.X(0.22f), t.Y(0.7f), t.X(0.16f), t.Y(0.97f), 3, t.Solid(kWoodDark));
  t.c.Line(t.X(0.42f), t.Y(0.7f), t.X(0.48f), t.Y(0.97f), 3, t.Solid(kWoodDark));
  // The cushion is solid and keeps its brown under a tint; the table's skirt above is the band.
  t.c.FillRoundRect(t.X(0.12f), t.Y(0.62f), t.X(0.52f), t.Y(0.72f), 4, t.Solid(0xFF8A6A5Au));
}

// A wardrobe with its doors open on a rail of clothes; shut, its doors.
void Wardrobe(const Thing& t, bool doors) {
  const uint32_t band = 0xFF6B8E23u;
  // The shut doors, for laying over the open wardrobe: they cover 0.08 to 0.92 by 0.1 to 0.95,
  // which hides the whole interior, while the coloured strip at the top, down to 0.1, stays in
  // view. They have no band of their own. The knobs are two pixels in radius at any scale.
  if (doors) {
    t.c.FillRect(t.X(0.08f), t.Y(0.1f), t.X(0.92f), t.Y(0.95f), t.Solid(kWood));
    t.c.Line(t.X(0.5f), t.Y(0.1f), t.X(0.5f), t.Y(0.95f), 2, t.Solid(kWoodDark));
    t.c.FillEllipse(t.X(0.44f), t.Y(0.52f), 2, 2, t.Solid(0xFFE5C100u));
    t.c.FillEllipse(t.X(0.56f), t.Y(0.52f), 2, 2, t.Solid(0xFFE5C100u));
    return;
  }
  t.c.FillRect(t.X(0.06f), t.Y(0.02f), t.X(0.94f), t.Y(0.98f), t.Solid(kWoodDark));
  t.c.FillRect(t.X(0.06f), t.Y(0.02f), t.X(0.94f), t.Y(0.1f), t.Band(band));
  t.c.FillRect(t.X(0.12f), t.Y(0.12f), t.X(0.88f), t.Y(0.94f), t.Solid(0xFF3A2818u));
  t.c.Line(t.X(0.12f), t.Y(0.17f), t.X(0.88f), t.Y(0.17f), 2, t.Solid(kMetal));
  // One colour for each pass of the loop below, so the count there must not exceed this table. The
  // garments centre on 0.22, 0.41, 0.6 and 0.79 and are 0.18 wide at most, which fills the
  // interior from 0.13 to 0.88: a fifth would not fit.
  static const uint32_t kClothes[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFFF2F2F2u, 0xFF9BBB59u};
  for (int i = 0; i < 4; ++i) {
    const float cx = t.X(0.22f + 0.19f * float(i));
    // The hook bridges the gap between the rail at 0.17 and the garment's shoulders at 0.22.
    t.c.Line(cx, t.Y(0.17f), cx, t.Y(0.21f), 1, t.Solid(kMetal));
    t.c.FillPolygon({{cx - t.w * 0.09f, t.Y(0.22f)}, {cx + t.w * 0.09f, t.Y(0.22f)}, {cx + t.w * 0.08f, t.Y(0.6f)},
                     {cx - t.w * 0.08f, t.Y(0.6f)}},
                    t.Solid(kClothes[i]));
  }
  t.c.FillRect(t.X(0.12f), t.Y(0.78f), t.X(0.88f), t.Y(0.82f), t.Solid(kWood));
  t.c.FillEllipse(t.X(0.3f), t.Y(0.9f), t.w * 0.08f, t.h * 0.03f, t.Solid(kThingInk));
  t.c.FillEllipse(t.X(0.65f), t.Y(0.9f), t.w * 0.08f, t.h * 0.03f, t.Solid(0xFF8A3A2Au));
  // Its doors open at the sides.
  t.c.FillRect(t.X(0.0f), t.Y(0.04f), t.X(0.07f), t.Y(0.96f), t.Solid(kWood));
  t.c.FillRect(t.X(0.93f), t.Y(0.04f), t.X(1.0f), t.Y(0.96f), t.Solid(kWood));
}

// The scene set's platform: a low stage with steps at the front, whose
// front edge carries the colour band (the set's picture stands on it).
void SceneSet(const Thing& t) {
  // Nothing is painted above 0.7 of the height; that part is left as it was for the set that
  // stands there.
  t.c.FillRect(t.X(0.0f), t.Y(0.7f), t.X(1.0f), t.Y(0.78f), t.Solid(0xFF8A6A48u));
  t.c.FillRect(t.X(0.02f), t.Y(0.78f), t.X(0.98f), t.Y(0.94f), t.Solid(0xFF6A5238u));
  t.c.FillRect(t.X(0.02f), t.Y(0.8f), t.X(0.98f), t.Y(0.86f), t.Band(0xFF7F6A93u));
  t.c.FillRect(t.X(0.38f), t.Y(0.94f), t.X(0.62f), t.Y(1.0f), t.Solid(0xFF6A5238u));
}

// The writer's devices: an open laptop, a typewriter with its sheet.
void Laptop(const Thing& t) {
  // The lid, with the screen inset in it. Nothing on the laptop or the typewriter goes through
  // Band, so neither has a part to tint.
  t.c.FillPolygon({{t.X(0.2f), t.Y(0.02f)}, {t.X(0.8f), t.Y(0.02f)}, {t.X(0.84f), t.Y(0.62f)}, {t.X(0.16f), t.Y(0.62f)}},
                  t.Solid(0xFF505860u));
  t.c.FillPolygon({{t.X(0.25f), t.Y(0.1f)}, {t.X(0.75f), t.Y(0.1f)}, {t.X(0.78f), t.Y(0.54f)}, {t.X(0.22f), t.Y(0.54f)}},
                  t.Solid(0xFF8FC0E8u));
  for (int i = 0; i < 3; ++i) {
    t.c.Line(t.X(0.32f), t.Y(0.2f + 0.1f * float(i)), t.X(0.62f), t.Y(0.2f + 0.1f * float(i)), 1, t.Solid(kThingWhite));
  }
  // The base widens towards the viewer, from 0.14–0.86 to 0.02–0.98, and starts 0.02 below the
  // lid, which leaves a thin gap for the hinge.
  t.c.FillPolygon({{t.X(0.14f), t.Y(0.64f)}, {t.X(0.86f), t.Y(0.64f)}, {t.X(0.98f), t.Y(0.96f)}, {t.X(0.02f), t.Y(0.96f)}},
                  t.Solid(0xFFB8BEC4u));
  t.c.FillRect(t.X(0.4f), t.Y(0.84f), t.X(0.6f), t.Y(0.9f), t.Solid(0xFF8A9096u));
}

void Typewriter(const Thing& t) {
  // The sheet comes first so that the carriage, from 0.3 down, covers its lower end and seems to
  // hold it.
  t.c.FillRect(t.X(0.3f), t.Y(0.0f), t.X(0.7f), t.Y(0.4f), t.Solid(kPaper));
  t.c.FillRoundRect(t.X(0.1f), t.Y(0.3f), t.X(0.9f), t.Y(0.45f), 2, t.Solid(0xFF202020u));
  t.c.FillPolygon({{t.X(0.12f), t.Y(0.45f)}, {t.X(0.88f), t.Y(0.45f)}, {t.X(0.98f), t.Y(0.98f)}, {t.X(0.02f), t.Y(0.98f)}},
                  t.Solid(0xFF3A3A40u));
  // Two rows of six keys, 0.12 apart across and 0.18 down, round because both radii come from the
  // width.
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) {
      t.c.FillEllipse(t.X(0.2f + 0.12f * float(i)), t.Y(0.6f + 0.18f * float(row)), t.w * 0.035f, t.w * 0.035f,
                      t.Solid(0xFFD8D8D8u));
    }
  }
}

// ---- Pictures inside the speech bubbles

void BubbleIcon(const Thing& t, const std::string& name, uint32_t colour) {
  // The icons are painted straight on the canvas, past Solid and Band, so the mask flag changes
  // nothing here.
  Canvas& c = t.c;
  // Sizes below are shares of the shorter side, measured from the centre, so an icon keeps its
  // shape in an oblong picture.
  const float w = t.w, h = t.h, cx = w / 2, cy = h / 2, s = std::min(w, h);
  // Drops the name's first seven characters, the length of "bubble_", so "bubble_hair" leaves
  // "hair". The std::min matters because substr throws when its start lies past the end; a shorter
  // name leaves an empty string instead. The rest is compared whole, so any further suffix makes
  // it a different wish.
  const std::string wish = name.substr(std::min(name.size(), size_t(7)));
  // Asked before the other wishes, so an actor's name wins over them. The figure is drawn far
  // larger than the icon to show only its top: for a 40 by 40 picture it is 72 by 144 and starts
  // at x = -16, so just its upper 40 rows fall inside.
  if (CastMemberNamed(wish)) {
    // The actor's face, shoulders in its colour.
    PaintPersonFigure(c, cx - s * 0.9f, 0, s * 1.8f, s * 3.6f, ActorLook(wish, colour), PersonPose());
    return;
  }
  if (wish == "dorov") {
    PaintPersonFigure(c, cx - s * 0.9f, 0, s * 1.8f, s * 3.6f, CharacterLook("dorov", colour), PersonPose());
  } else if (wish == "script") {
    // A white page the game tints with the colour wanted.
    c.FillRoundRect(cx - s * 0.3f, cy - s * 0.42f, cx + s * 0.3f, cy + s * 0.42f, 2, kThingWhite);
    // Lines at fixed steps of 0.14 of the shorter side, painted over the white page; the grey
    // strip afterwards heads the page.
    for (int i = 0; i < 4; ++i) {
      c.Line(cx - s * 0.2f, cy - s * 0.22f + i * s * 0.14f, cx + s * 0.2f, cy - s * 0.22f + i * s * 0.14f, 1.5f,
             0xFF9090A0u);
    }
    c.FillRect(cx - s * 0.3f, cy - s * 0.42f, cx + s * 0.3f, cy - s * 0.34f, 0xFFC0C0C0u);
  } else if (wish == "hair") {
    // A comb and scissors.
    c.FillRect(cx - s * 0.45f, cy - s * 0.05f, cx + s * 0.05f, cy + s * 0.05f, 0xFF8B5A2Bu);
    // Six teeth, 0.08 apart, hang from the comb's lower edge and stay within its length.
    for (int i = 0; i < 6; ++i) c.Line(cx - s * 0.42f + i * s * 0.08f, cy + s * 0.05f, cx - s * 0.42f + i * s * 0.08f, cy + s * 0.22f, 1.2f, 0xFF8B5A2Bu);
    // Two crossing blades; the rings are centred a little below their lower ends as the grips.
    c.Line(cx + s * 0.05f, cy + s * 0.3f, cx + s * 0.42f, cy - s * 0.35f, 2, kMetalDark);
    c.Line(cx + s * 0.42f, cy + s * 0.3f, cx + s * 0.05f, cy - s * 0.35f, 2, kMetalDark);
    c.FillRing(cx + s * 0.05f, cy + s * 0.36f, s * 0.08f, s * 0.08f, 1.5f, 0xFFD03030u);
    c.FillRing(cx + s * 0.42f, cy + s * 0.36f, s * 0.08f, s * 0.08f, 1.5f, 0xFFD03030u);
  } else if (wish == "cloth") {
    // A shirt on a hanger, white with grey folds and a dark edge: the game
    // tints it with the colour of the role the actor is to be dressed for.
    c.Line(cx, cy - s * 0.45f, cx, cy - s * 0.35f, 1.5f, kMetalDark);
    c.Line(cx - s * 0.35f, cy - s * 0.22f, cx, cy - s * 0.35f, 1.5f, kMetalDark);
    c.Line(cx + s * 0.35f, cy - s * 0.22f, cx, cy - s * 0.35f, 1.5f, kMetalDark);
    const std::vector<ArtPoint> shirt = {{cx - s * 0.45f, cy - s * 0.2f}, {cx + s * 0.45f, cy - s * 0.2f},
                                         {cx + s * 0.3f, cy + s * 0.45f}, {cx - s * 0.3f, cy + s * 0.45f}};
    // A copy of the shirt, enlarged about the icon's centre and painted beneath it, so that what
    // sticks out forms the dark edge. The corner at 0.45 across and -0.2 up moves to 0.504 and
    // -0.22.
    std::vector<ArtPoint> edge = shirt;
    for (ArtPoint& p : edge) p = {cx + (p.x - cx) * 1.12f, cy + (p.y - cy) * 1.1f};
    c.FillPolygon(edge, 0xFF505058u);
    c.FillPolygon(shirt, kThingWhite);
    c.Line(cx, cy - s * 0.05f, cx, cy + s * 0.4f, 1.2f, 0xFFC8C8C8u);
    c.FillPolygon({{cx - s * 0.1f, cy - s * 0.2f}, {cx + s * 0.1f, cy - s * 0.2f}, {cx, cy - s * 0.05f}}, 0xFFB8B8B8u);
  } else if (wish == "makeup") {
    // A lipstick and a powder puff.
    c.FillRect(cx - s * 0.32f, cy - s * 0.05f, cx - s * 0.08f, cy + s * 0.42f, 0xFF404048u);
    // The lipstick's tip is slanted: its right side rises to 0.35 above the centre, its left only
    // to 0.2.
    c.FillPolygon({{cx - s * 0.3f, cy - s * 0.05f}, {cx - s * 0.1f, cy - s * 0.05f}, {cx - s * 0.1f, cy - s * 0.35f},
                   {cx - s * 0.3f, cy - s * 0.2f}},
                  0xFFD03050u);
    c.FillEllipse(cx + s * 0.22f, cy + s * 0.12f, s * 0.22f, s * 0.16f, 0xFFF5C0A0u);
  } else if (wish == "item_sandwich") {
    c.FillPolygon({{cx - s * 0.45f, cy + s * 0.3f}, {cx + s * 0.45f, cy + s * 0.3f}, {cx, cy - s * 0.4f}}, 0xFFE3C16Fu);
    c.Line(cx - s * 0.36f, cy + s * 0.2f, cx + s * 0.36f, cy + s * 0.2f, 3, 0xFF6FBF4Au);
    c.Line(cx - s * 0.28f, cy + s * 0.08f, cx + s * 0.28f, cy + s * 0.08f, 2.5f, 0xFFD04040u);
  } else if (wish == "item_water2") {
    // The pure white label makes WaterBottle leave the mountain out.
    WaterBottle(c, cx - s * 0.3f, cy - s * 0.46f, s * 0.6f, s * 0.92f, kThingWhite, 0xFFBFE0F8u);
  } else if (wish == "item_water") {
    c.FillPolygon({{cx - s * 0.25f, cy - s * 0.35f}, {cx + s * 0.25f, cy - s * 0.35f}, {cx + s * 0.18f, cy + s * 0.42f},
                   {cx - s * 0.18f, cy + s * 0.42f}},
                  kGlass);
    c.FillPolygon({{cx - s * 0.22f, cy - s * 0.12f}, {cx + s * 0.22f, cy - s * 0.12f}, {cx + s * 0.17f, cy + s * 0.38f},
                   {cx - s * 0.17f, cy + s * 0.38f}},
                  0xFFF4A040u);
    c.Line(cx + s * 0.05f, cy, cx + s * 0.2f, cy - s * 0.48f, 2, 0xFFE04040u);
  } else if (wish == "onion") {
    Onion(c, cx, cy + s * 0.08f, s * 0.3f, 0xFFC9A0DCu, 0xFF6FA040u);
  } else if (wish == "camera") {
    // The reels go first, so the body covers their lower parts.
    c.FillEllipse(cx - s * 0.2f, cy - s * 0.25f, s * 0.17f, s * 0.17f, 0xFF202024u);
    c.FillEllipse(cx + s * 0.2f, cy - s * 0.25f, s * 0.17f, s * 0.17f, 0xFF202024u);
    c.FillRoundRect(cx - s * 0.35f, cy - s * 0.1f, cx + s * 0.3f, cy + s * 0.3f, 2, 0xFF303036u);
    c.FillPolygon({{cx + s * 0.3f, cy}, {cx + s * 0.5f, cy - s * 0.1f}, {cx + s * 0.5f, cy + s * 0.35f}, {cx + s * 0.3f, cy + s * 0.22f}},
                  0xFF202024u);
    c.FillEllipse(cx + s * 0.18f, cy, s * 0.05f, s * 0.05f, 0xFFE03030u);
  } else if (wish == "broom") {
    c.Line(cx + s * 0.35f, cy - s * 0.45f, cx - s * 0.05f, cy + s * 0.1f, 3, 0xFFA67C52u);
    c.FillPolygon({{cx - s * 0.05f, cy + s * 0.02f}, {cx + s * 0.1f, cy + s * 0.15f}, {cx - s * 0.2f, cy + s * 0.48f},
                   {cx - s * 0.45f, cy + s * 0.3f}},
                  0xFFE0C070u);
  } else if (wish == "wait_chair") {
    c.FillRoundRect(cx - s * 0.25f, cy - s * 0.45f, cx + s * 0.25f, cy, s * 0.08f, 0xFF8064A2u);
    c.FillRoundRect(cx - s * 0.32f, cy, cx + s * 0.32f, cy + s * 0.12f, s * 0.04f, 0xFF6A5090u);
    c.Line(cx - s * 0.25f, cy + s * 0.12f, cx - s * 0.28f, cy + s * 0.45f, 2, kMetalDark);
    c.Line(cx + s * 0.25f, cy + s * 0.12f, cx + s * 0.28f, cy + s * 0.45f, 2, kMetalDark);
  } else if (wish == "handsfull") {
    // Two hands, each holding something, and a "no more" bar.
    for (int k = -1; k <= 1; k += 2) {
      c.FillEllipse(cx + k * s * 0.25f, cy + s * 0.15f, s * 0.16f, s * 0.2f, 0xFFF1C6A8u);
      c.FillRect(cx + k * s * 0.25f - s * 0.12f, cy - s * 0.3f, cx + k * s * 0.25f + s * 0.12f, cy, k < 0 ? 0xFFF7F4E8u : 0xFFF4A040u);
    }
    c.Line(cx - s * 0.45f, cy + s * 0.45f, cx + s * 0.45f, cy - s * 0.45f, 3, 0xFFD03030u);
  } else if (wish == "grandma_good") {
    c.FillEllipse(cx, cy, s * 0.42f, s * 0.42f, 0xFFF2D544u);
    c.FillEllipse(cx - s * 0.14f, cy - s * 0.1f, s * 0.05f, s * 0.07f, kThingInk);
    c.FillEllipse(cx + s * 0.14f, cy - s * 0.1f, s * 0.05f, s * 0.07f, kThingInk);
    // The mouth is the lower part of an ellipse centred 0.05 below the face's middle: the first
    // test keeps points inside the ellipse, the second cuts away all above 0.06, which leaves a
    // flat top and a round bottom.
    c.Fill(cx - s * 0.25f, cy, cx + s * 0.25f, cy + s * 0.3f, [&](float px, float py) {
      const float dx = (px - cx) / (s * 0.25f), dy = (py - cy - s * 0.05f) / (s * 0.2f);
      return dx * dx + dy * dy <= 1 && py > cy + s * 0.06f;
    }, 0xFF8A3030u);
  } else if (wish == "waiting") {
    // An hourglass.
    c.FillRect(cx - s * 0.3f, cy - s * 0.45f, cx + s * 0.3f, cy - s * 0.38f, kWood);
    c.FillRect(cx - s * 0.3f, cy + s * 0.38f, cx + s * 0.3f, cy + s * 0.45f, kWood);
    c.FillPolygon({{cx - s * 0.24f, cy - s * 0.38f}, {cx + s * 0.24f, cy - s * 0.38f}, {cx, cy}}, kGlass);
    c.FillPolygon({{cx, cy}, {cx + s * 0.24f, cy + s * 0.38f}, {cx - s * 0.24f, cy + s * 0.38f}}, kGlass);
    // The sand lies wholly in the lower bulb and is a little smaller than it, so a rim of glass
    // stays visible.
    c.FillPolygon({{cx, cy + s * 0.1f}, {cx + s * 0.18f, cy + s * 0.36f}, {cx - s * 0.18f, cy + s * 0.36f}}, 0xFFE0C070u);
  } else {
    // An unknown wish gets a plain disc in the caller's colour, so the bubble is not left empty.
    c.FillEllipse(cx, cy, s * 0.35f, s * 0.35f, colour);
  }
}

// A broken thing: its own colours dulled, cracked across, taped off with a
// cross of yellow and black hazard tape, sparks flying from it and dark
// smoke over it: out of order, not a grey shape.
void Break(Canvas& c) {
  // The dulling has to precede the drawing below: done later it would grey the tape and the sparks
  // too. Fully clear pixels are skipped and keep their value.
  for (uint32_t& p : c.argb) {
    if ((p >> 24) == 0) continue;
    const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
    // The grey weighs red, green and blue 3:6:1. Each channel is then averaged with it and cut to
    // seven tenths, in whole numbers: pure red (255, 0, 0) has a grey of 76 and becomes (115, 26,
    // 26). No channel can pass 178, so none spills into its neighbour when they are packed again;
    // the alpha is kept.
    const int grey = (r * 3 + g * 6 + b) / 10;
    auto dull = [grey](int v) { return (v + grey) / 2 * 7 / 10; };
    p = (p & 0xFF000000u) | uint32_t(dull(r)) << 16 | uint32_t(dull(g)) << 8 | uint32_t(dull(b));
  }
  const float w = float(c.width), h = float(c.height), s = std::min(w, h), t = std::max(1.5f, s * 0.035f);
  const uint32_t crack = 0xFF101014u;
  // Each stroke begins where the one before ended, which makes a single jagged crack.
  c.Line(w * 0.3f, h * 0.2f, w * 0.45f, h * 0.42f, t, crack);
  c.Line(w * 0.45f, h * 0.42f, w * 0.38f, h * 0.56f, t, crack);
  c.Line(w * 0.38f, h * 0.56f, w * 0.55f, h * 0.8f, t, crack);
  // The tape: two bands from corner to corner, in slanted yellow and black
  // stripes.
  const float band = s * 0.14f;
  for (int k = 0; k < 2; ++k) {
    // Both bands run from left to right: the first falls from 0.28 to 0.84 of the height and the
    // second rises between the same two, which makes the cross.
    const ArtPoint from = {w * 0.06f, k ? h * 0.84f : h * 0.28f}, to = {w * 0.94f, k ? h * 0.28f : h * 0.84f};
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // d is the band's direction with length 1 and n is at right angles to it, half the band long.
    // So at(along, side) takes pixels along the tape and, for side, -1 and 1 as its two edges.
    const ArtPoint d = {(to.x - from.x) / length, (to.y - from.y) / length}, n = {-d.y * band / 2, d.x * band / 2};
    auto at = [&](float along, float side) {
      return ArtPoint{from.x + d.x * along + n.x * side, from.y + d.y * along + n.y * side};
    };
    // A dark strip a quarter wider on each side and a pixel longer at each end lies under the
    // yellow one and shows as its outline.
    c.FillPolygon({at(-1, -1.25f), at(length + 1, -1.25f), at(length + 1, 1.25f), at(-1, 1.25f)}, 0xFF1A1A1Au);
    c.FillPolygon({at(0, -1), at(length, -1), at(length, 1), at(0, 1)}, 0xFFF2C200u);
    // Stripes start every 1.2 band widths and are 0.6 wide, so black and yellow take equal shares.
    // One edge is shifted by 0.4 of the band for the slant, and the std::min calls hold the last
    // stripe to the tape's end.
    for (float along = 0; along < length; along += band * 1.2f) {
      const float a = along, b = std::min(length, along + band * 0.6f);
      c.FillPolygon({at(a, 1), at(b, 1), at(std::min(length, b + band * 0.4f), -1), at(std::min(length, a + band * 0.4f), -1)},
                    0xFF1A1A1Au);
    }
  }
  // Sparks at its top right, smoke over it.
  c.FillStar(w * 0.82f, h * 0.2f, s * 0.14f, s * 0.05f, 6, 0xFFFFE14Au);
  c.FillStar(w * 0.82f, h * 0.2f, s * 0.07f, s * 0.03f, 6, 0xFFFFFFFFu);
  // The smoke's alpha is below FF, so the picture under it still shows faintly.
  c.FillEllipse(w * 0.5f, h * 0.1f, w * 0.14f, h * 0.08f, 0xC0303034u);
  c.FillEllipse(w * 0.64f, h * 0.07f, w * 0.1f, h * 0.06f, 0xB0404044u);
}

// The camera man as a ghost, pulsing where he is wanted: at a broken
// station (to mend it) and beside the camera (to film). A pale figure with
// a dark rim, so that the broken station and the camera show through him.
void RepairSilhouette(const Thing& t) {
  // The person goes on a canvas of its own because only its outline is wanted: the loop reads its
  // alpha and ignores its colours. Reading there and writing to t.c also keeps the neighbour test
  // free of pixels already changed.
  Canvas figure(t.c.width, t.c.height);
  PaintPersonFigure(figure, 0, 0, t.w, t.h, CharacterLook("hungryman", 0xFF7F7F7Fu), PersonPose());
  for (int y = 0; y < t.c.height; ++y) {
    for (int x = 0; x < t.c.width; ++x) {
      // Pixels less than half covered are left out, so the ghost has a hard border.
      if ((figure.At(x, y) >> 24) < 128) continue;
      bool edge = false;
      // A pixel is rim when any in the five by five block around it is outside the figure, which
      // makes a dark rim about two pixels thick lying inside the shape. The rim is nearly opaque
      // (E0), the inside about a third (58). The loops stop at the first find.
      for (int dy = -2; dy <= 2 && !edge; ++dy) {
        for (int dx = -2; dx <= 2 && !edge; ++dx) edge = (figure.At(x + dx, y + dy) >> 24) < 128;
      }
      t.c.Set(x, y, edge ? 0xE02A2230u : 0x58F4F8FFu);
    }
  }
}

// The furniture the store upgrades: its bought grade ("<name>_2") wears a
// gold star, so that a purchase shows on the floor.
bool IsStation(const std::string& look) {
  // The food, drink and onion makers are not listed: their painters draw the "_2" grade
  // differently themselves. A look added here gets the star from PaintFloorThing.
  return look == "director_chair" || look == "star_chair" || look == "wait_chair" || look == "hair_station" ||
         look == "makeup_station" || look == "wardrobe" || look == "scene_set";
}

void UpgradeBadge(Canvas& c) {
  // The star's radius is 0.16 of the shorter side and its centre lies 1.1 radii in from the top
  // and right edges: in a 100 by 100 picture, radius 16 at (82.4, 17.6). A larger dark star one
  // pixel lower goes first and shows as its edge.
  const float s = std::min(c.width, c.height) * 0.16f, cx = c.width - s * 1.1f, cy = s * 1.1f;
  c.FillStar(cx, cy + 1, s * 1.15f, s * 0.55f, 5, 0xFF5A4410u);
  c.FillStar(cx, cy, s, s * 0.45f, 5, 0xFFF2C12Eu);
}

// The rim of a thing's picture: where it goes on the set.
void Outline(Canvas& c, const Canvas& thing) {
  // Reads one canvas and writes another; in one canvas, the pixels already changed would spoil the
  // test of their neighbours.
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // More than half opaque counts as inside. A pixel of alpha 128 is therefore outside here,
      // while RepairSilhouette takes it as inside.
      const bool in = (thing.At(x, y) >> 24) > 128;
      bool edge = false;
      // Only an inside pixel looks at its eight neighbours, so the rim lies within the shape and
      // is one pixel thick. The rest of the inside gets a faint white, and pixels outside are not
      // touched.
      for (int dy = -1; dy <= 1 && in && !edge; ++dy) {
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = (thing.At(x + dx, y + dy) >> 24) <= 128;
      }
      if (edge) c.Set(x, y, 0xFFFFFFFFu);
      else if (in) c.Set(x, y, 0x50FFFFFFu);
    }
  }
}

// The sign of a touch the floor did not take: a white disc, a red rim and
// a red bar across it.
void Refused(const Thing& t, uint32_t colour) {
  // The disc is 0.46 of the shorter side in radius, which leaves a small margin. The ink disc
  // shows as a line of 1.5 pixels around the smaller white one.
  const float cx = t.w / 2, cy = t.h / 2, r = std::min(t.w, t.h) * 0.46f;
  t.c.FillEllipse(cx, cy, r, r, kThingInk);
  t.c.FillEllipse(cx, cy, r - 1.5f, r - 1.5f, kThingWhite);
  const float rim = r * 0.2f;
  t.c.FillRing(cx, cy, r - 1.5f, r - 1.5f, rim, colour | 0xFF000000u);
  // The bar's ends lie on the middle of the rim, at 45 degrees, where 0.7071 is both sine and
  // cosine. For a side of 100: r is 46, the rim 9.2, and d = (46 - 1.5 - 4.6) × 0.7071, about
  // 28.2.
  const float d = (r - 1.5f - rim * 0.5f) * 0.7071f;
  t.c.Line(cx - d, cy - d, cx + d, cy + d, rim, colour | 0xFF000000u);
}

using Painter = std::function<void(const Thing&, const std::string&, uint32_t)>;

// The one list of looks: an entry added here is both known to IsFloorThing and painted by
// PaintFloorThing. The key is the exact look, while variants come from the name passed along with
// it. The table is built at the first call and kept for the whole run.
const std::map<std::string, Painter>& Painters() {
  static const std::map<std::string, Painter> kPainters = {
      {"script", [](const Thing& t, const std::string&, uint32_t) { Script(t); }},
      {"food_maker", [](const Thing& t, const std::string& n, uint32_t c) { FoodMaker(t, ThingNameHas(n, "_2"), c); }},
      {"sandwich", [](const Thing& t, const std::string&, uint32_t) { Sandwich(t); }},
      {"drink_maker", [](const Thing& t, const std::string& n, uint32_t) { DrinkMaker(t, ThingNameHas(n, "_2")); }},
      {"juice", [](const Thing& t, const std::string&, uint32_t) { Juice(t); }},
      {"onion_maker", [](const Thing& t, const std::string& n, uint32_t) { OnionMaker(t, ThingNameHas(n, "_2")); }},
      {"onion", [](const Thing& t, const std::string&, uint32_t) {
         // The single onion has no natural panel to tint, so a rectangle across its belly serves
         // as the band.
         Onion(t.c, t.w / 2, t.h * 0.6f, std::min(t.w, t.h) * 0.34f, t.Solid(0xFFC9A0DCu), t.Solid(0xFF6FA040u));
         t.c.FillRect(t.w * 0.3f, t.h * 0.58f, t.w * 0.7f, t.h * 0.7f, t.Band(0xFFB888CCu));
       }},
      {"camera", [](const Thing& t, const std::string&, uint32_t) { Camera(t); }},
      {"garbage", [](const Thing& t, const std::string& n, uint32_t) { Garbage(t, ThingNameHas(n, "garbage2")); }},
      {"water_bottle", [](const Thing& t, const std::string&, uint32_t) {
         // The glass passes through Solid, so in a mask it is 0, which WaterBottle takes as its
         // sign to draw the label alone.
         WaterBottle(t.c, t.X(0.1f), 0, t.X(0.8f), t.h, t.Band(0xFFF7F7F7u), t.Solid(0xC0BFE0F8u));
       }},
      {"prop_table", [](const Thing& t, const std::string& n, uint32_t) { PropTable(t, ThingNameHas(n, "_4")); }},
      {"velvet_chair", [](const Thing& t, const std::string&, uint32_t) { VelvetChair(t); }},
      {"broom", [](const Thing& t, const std::string&, uint32_t) { Broom(t); }},
      {"prop", [](const Thing& t, const std::string& n, uint32_t) { Prop(t, n); }},
      {"plant", [](const Thing& t, const std::string&, uint32_t) { Plant(t); }},
      {"poster", [](const Thing& t, const std::string&, uint32_t) { Poster(t); }},
      {"hair_dryer", [](const Thing& t, const std::string&, uint32_t) { HairDryer(t); }},
      {"director_chair", [](const Thing& t, const std::string&, uint32_t) { DirectorChair(t, false); }},
      {"star_chair", [](const Thing& t, const std::string&, uint32_t) { DirectorChair(t, true); }},
      {"wait_chair", [](const Thing& t, const std::string&, uint32_t) { WaitChair(t); }},
      {"hair_station", [](const Thing& t, const std::string& n, uint32_t) { HairStation(t, ThingNameHas(n, "_arm")); }},
      {"makeup_station", [](const Thing& t, const std::string& n, uint32_t) { MakeupStation(t, ThingNameHas(n, "_arm")); }},
      {"wardrobe", [](const Thing& t, const std::string& n, uint32_t) { Wardrobe(t, ThingNameHas(n, "_doors")); }},
      {"scene_set", [](const Thing& t, const std::string&, uint32_t) { SceneSet(t); }},
      {"laptop", [](const Thing& t, const std::string&, uint32_t) { Laptop(t); }},
      {"typewriter", [](const Thing& t, const std::string&, uint32_t) { Typewriter(t); }},
      {"bubble_icon", [](const Thing& t, const std::string& n, uint32_t colour) { BubbleIcon(t, n, colour); }},
      {"refused", [](const Thing& t, const std::string&, uint32_t colour) { Refused(t, colour); }},
      {"repair_silhouette", [](const Thing& t, const std::string&, uint32_t) { RepairSilhouette(t); }},
  };
  return kPainters;
}

}  // namespace

// Tells whether PaintFloorThing would paint this look; for any other it does nothing.
bool IsFloorThing(const std::string& look) { return Painters().count(look) > 0; }

// Paints one frame of a cheering body: arms, neck and shirt, with no head or legs, which
// PaintAudiencePart draws. The sway follows one sine wave over `count` frames, so frame `count`
// would equal frame 0 and the loop closes without a jump. A count of zero or less is taken as one
// to keep the division valid.
void PaintAudienceFrame(Canvas& c, int frame, int count) {
  const float w = float(c.width), h = float(c.height);
  const float sway = std::sin(6.2831853f * float(frame) / float(std::max(1, count))) * w * 0.06f;
  const uint32_t shirt = 0xFF5A6E8Cu, skin = 0xFFE8B898u;
  // Arms up from the shoulders, waving, their hands open.
  for (const float side : {-1.0f, 1.0f}) {
    // The sway is multiplied by the side, so the hands move apart and together. Of 8 frames, frame
    // 2 has the full sway: the hands are at 0.14 and 0.86 of the width, against 0.2 and 0.8 at
    // rest. The shirt is painted afterwards and covers the arms' lower ends.
    const float sx = w * (0.5f + side * 0.2f), hx = w * (0.5f + side * 0.3f) + sway * side;
    c.Line(sx, h * 0.32f, hx, h * 0.06f, w * 0.11f, shirt);
    c.FillEllipse(hx, h * 0.05f, w * 0.06f, w * 0.06f, skin);
  }
  c.FillRect(w * 0.45f, h * 0.23f, w * 0.55f, h * 0.28f, skin);
  c.FillRoundRect(w * 0.28f, h * 0.26f, w * 0.72f, h * 0.76f, w * 0.08f, shirt);
  c.Line(w * 0.5f, h * 0.3f, w * 0.5f, h * 0.74f, std::max(1.0f, w * 0.02f), ShadeColour(shirt, 0.8f));
}

// The list chooses the part, head or legs, and the group the person: "shapef" gives the woman's
// version, anything else the man's, and "_02" the second set of colours. With any other list the
// canvas is left as it was.
void PaintAudiencePart(Canvas& c, const std::string& list, const std::string& group) {
  const float w = float(c.width), h = float(c.height);
  const bool woman = ThingNameHas(group, "shapef");
  const bool second = ThingNameHas(group, "_02");
  if (list == "character_head_arms") {
    // The back of a head: hair over it, the ears beside.
    const uint32_t hair = woman ? (second ? 0xFFD8B060u : 0xFF6A3E22u) : (second ? 0xFF8A5A30u : 0xFF2A2420u);
    // The ears go first; the hair starts at 0.08 of the width and covers most of each, leaving the
    // outer edge. The woman's longer hair then runs down to the picture's bottom.
    c.FillEllipse(w * 0.1f, h * 0.55f, w * 0.1f, h * 0.14f, 0xFFE0AE8Eu);
    c.FillEllipse(w * 0.9f, h * 0.55f, w * 0.1f, h * 0.14f, 0xFFE0AE8Eu);
    c.FillEllipse(w * 0.5f, h * 0.5f, w * 0.42f, h * 0.48f, hair);
    if (woman) c.FillRoundRect(w * 0.18f, h * 0.5f, w * 0.82f, h, w * 0.2f, hair);
  } else if (list == "character_shape") {
    // Trousers, or a skirt over the legs.
    const uint32_t cloth = woman ? (second ? 0xFF8C3A4Au : 0xFF3A6A4Au) : (second ? 0xFF4A4A5Au : 0xFF2E3E66u);
    if (woman) {
      // The skirt fills the upper 0.55 and flares to the full width; the bare legs continue from
      // exactly there.
      c.FillPolygon({{w * 0.1f, 0}, {w * 0.9f, 0}, {w, h * 0.55f}, {0, h * 0.55f}}, cloth);
      c.FillRect(w * 0.22f, h * 0.55f, w * 0.42f, h, 0xFFE8B898u);
      c.FillRect(w * 0.58f, h * 0.55f, w * 0.78f, h, 0xFFE8B898u);
    } else {
      c.FillRect(w * 0.05f, 0, w * 0.47f, h, cloth);
      c.FillRect(w * 0.53f, 0, w * 0.95f, h, cloth);
      // Joins the two trouser legs over the top fifth, closing the gap between 0.47 and 0.53.
      c.FillRect(w * 0.05f, 0, w * 0.95f, h * 0.2f, cloth);
    }
  }
}

// Draws a dial filled clockwise from the top by `share`: 0.25 fills the quarter between twelve and
// three o'clock, and 1 or more the whole disc.
void PaintTimerFace(Canvas& c, float share) {
  const float cx = c.width / 2.0f, r = std::min(float(c.width), float(c.height)) * 0.4f;
  // The dial sits one pixel above the bottom rather than in the middle, to leave room for the
  // knob. At 50 by 50 the radius is 20 and the centre 29 down: the dial spans 9 to 49 and the knob
  // starts at 3.
  const float cy = c.height - r - 1.0f;
  // The knob on top, as a kitchen timer's.
  c.FillRoundRect(cx - r * 0.22f, cy - r - r * 0.3f, cx + r * 0.22f, cy - r + 1.0f, 1, kThingWhite);
  // A faint full disc behind the wedge, so the part not filled can still be seen.
  c.FillEllipse(cx, cy, r, r, WithAlpha(kThingWhite, 0x60));
  const float inner = r * 0.78f;
  c.Fill(cx - inner, cy - inner, cx + inner, cy + inner,
         [&](float x, float y) {
           const float dx = x - cx, dy = y - cy;
           if (dx * dx + dy * dy > inner * inner) return false;
           // With dx first and -dy second the angle is 0 straight up and grows clockwise. A point
           // to the right gives a quarter turn; one to the left gives minus a quarter, which the
           // next line turns into three quarters. Without that step the left half would count as
           // filled at any share from 0 up.
           float a = std::atan2(dx, -dy);
           if (a < 0) a += 6.2831853f;
           return a <= share * 6.2831853f;
         },
         kThingWhite);
  c.FillRing(cx, cy, r, r, std::max(1.5f, r * 0.14f), kThingWhite);
}

// An unknown look leaves the canvas untouched. The painter gets the name whole, suffixes included,
// so "hair_station_arm" with "_mask" or "_outline" added still draws the arm.
void PaintFloorThing(const std::string& look, Canvas& canvas, const std::string& name, uint32_t colour) {
  const auto found = Painters().find(look);
  if (found == Painters().end()) return;
  const bool mask = ThingNameHas(name, "_mask");
  // The outline is asked for by the name's ending, unlike the mask, and the size test keeps the
  // subtraction from going below zero. The thing is painted in full on a canvas of its own, since
  // Outline needs its finished alpha; only the rim and the faint fill reach the caller's canvas.
  if (name.size() > 8 && name.compare(name.size() - 8, 8, "_outline") == 0) {
    Canvas thing(canvas.width, canvas.height);
    found->second(Thing{thing, float(canvas.width), float(canvas.height), false}, name, colour);
    Outline(canvas, thing);
    return;
  }
  found->second(Thing{canvas, float(canvas.width), float(canvas.height), mask}, name, colour);
  // Both additions work over the finished picture, and the mask is spared them because their
  // colours would spoil its white band.
  if (!mask && ThingNameHas(name, "_break")) Break(canvas);
  // The badge wants "_2" at the very end: "hair_station_2" gets the star, while
  // "hair_station_2_arm" and "hair_station_2_break" do not.
  if (!mask && IsStation(look) && name.size() > 2 && name.compare(name.size() - 2, 2, "_2") == 0) UpgradeBadge(canvas);
}

}  // namespace zvanim
