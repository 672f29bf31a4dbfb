/*
 * Paints the art generator's pictures by look name on a Canvas. PaintImageLook takes a look's
 * painter from the table in Looks and hands names the table lacks to the help, floor mark and
 * floor thing painters; PaintStripFrame draws one frame of an animated strip. Small painters such
 * as Set, Camera and PaintPerson are shared building blocks, placed mostly by fractions of the
 * canvas or of the box they are given, so that a picture keeps its layout at other sizes. Later
 * shapes cover earlier ones, so the order of the calls matters. Variation comes from a hash of the
 * picture's name, not from stored state.
 */
#include "anim/art_looks.h"

#include "anim/art_climax.h"
#include "anim/art_floor_things.h"
#include "anim/art_help.h"
#include "anim/art_minigame.h"
#include "anim/art_people.h"
#include "anim/art_tutorial.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "anim/art_awards.h"
#include "anim/art_casting.h"
#include "anim/art_comics.h"
#include "anim/art_icons.h"
#include "anim/art_judges.h"
#include "anim/art_sets.h"
#include "anim/art_store_tags.h"
#include "anim/art_take_marks.h"

namespace zvanim {

namespace {

// Colours are 0xAARRGGBB words; these are opaque and stay the same whatever `colour` a picture is
// given.
constexpr uint32_t kGold = 0xFFE5C100u, kGoldDark = 0xFF9A7A10u, kInk = 0xFF2A2230u, kSkin = 0xFFF1C6A8u;

// The actors' colours (as the sample's data gives them), for the scenes.
constexpr uint32_t kActorColours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u, 0xFF8064A2u, 0xFF4BACC6u, 0xFFF79646u};

// Whether (x, y) lies in the rounded box.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  // The left and top edges belong to the box, the right and bottom ones do not, so boxes laid edge
  // to edge share no point.
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  // (cx, cy) is the nearest point of the box shrunk by r; away from the corners the distance left
  // is at most r. With a box from 0 to 100 and r = 10, the point (2, 2) is measured from (10, 10):
  // 64 + 64 = 128 is over 100, so it is outside, while (3, 3) gives 98 and is inside. The box
  // should be at least 2 * r wide and high.
  const float cx = std::min(std::max(x, x0 + r), x1 - r), cy = std::min(std::max(y, y0 + r), y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// An arrow from (x0, y) to (x1, y), its head at x1.
void Arrow(Canvas& c, float x0, float x1, float y, float size, uint32_t colour) {
  // The shaft ends one `size` short of the tip and the head reaches back 1.3 sizes, so the two
  // overlap without a gap and the shaft does not blunt the point. Equal x0 and x1 count as
  // pointing left.
  const float dir = x1 > x0 ? 1.0f : -1.0f;
  c.Line(x0, y, x1 - dir * size, y, size * 0.45f, colour);
  c.FillPolygon({{x1, y}, {x1 - dir * size * 1.3f, y - size * 0.8f}, {x1 - dir * size * 1.3f, y + size * 0.8f}}, colour);
}

// A station where an actor is served: a counter with a mirror over it.
void Station(Canvas& c, float cx, float foot, float w, uint32_t colour) {
  // h is the height of the counter top; the rest is measured upwards from `foot`, y growing
  // downwards. The mirror goes first and reaches 0.02 h below the counter top, so the counter
  // covers its lower edge and no gap shows between them.
  const float h = w * 0.55f;
  c.FillRoundRect(cx - w * 0.32f, foot - h * 1.9f, cx + w * 0.32f, foot - h * 0.98f, w * 0.08f, 0xFF5A4632u);
  c.FillRoundRect(cx - w * 0.27f, foot - h * 1.82f, cx + w * 0.27f, foot - h * 1.05f, w * 0.06f, 0xFFBFE3F0u);
  c.Line(cx - w * 0.12f, foot - h * 1.7f, cx - w * 0.2f, foot - h * 1.5f, w * 0.025f, 0xFFFFFFFFu);
  c.FillRoundRect(cx - w * 0.5f, foot - h, cx + w * 0.5f, foot - h * 0.6f, w * 0.05f, colour);
  c.FillRect(cx - w * 0.46f, foot - h * 0.62f, cx - w * 0.38f, foot, ShadeColour(colour, 0.6f));
  c.FillRect(cx + w * 0.38f, foot - h * 0.62f, cx + w * 0.46f, foot, ShadeColour(colour, 0.6f));
}

// The set: a stage with a backdrop framed by curtains, standing on `foot`.
void Set(Canvas& c, float cx, float foot, float w, uint32_t backdrop) {
  // The height follows from the width, so a caller picks w to fit: in HelpProps w is 1.05 of the
  // canvas height, which makes the set about 0.65 of it high. People are painted after the set, or
  // its backdrop would hide them.
  const float h = w * 0.62f;
  c.FillRect(cx - w * 0.5f, foot - h, cx + w * 0.5f, foot - h * 0.12f, backdrop);
  c.FillRect(cx - w * 0.5f, foot - h * 0.12f, cx + w * 0.5f, foot, 0xFF6B4A2Fu);
  c.FillRect(cx - w * 0.5f, foot - h * 0.14f, cx + w * 0.5f, foot - h * 0.1f, 0xFF8C6A40u);
  // One pass for each curtain, `side` being -1 for the left and 1 for the right. The cloth hangs
  // from the outer edge to 0.34 w from the middle and narrows to 0.02 w near the floor, leaving
  // the stage open.
  for (int side = -1; side <= 1; side += 2) {
    const float edge = cx + side * w * 0.5f, inner = cx + side * w * 0.34f;
    c.FillPolygon({{edge, foot - h}, {inner, foot - h}, {edge - side * w * 0.02f, foot - h * 0.1f}, {edge, foot - h * 0.1f}},
                  0xFFA8263Au);
  }
  // The rail comes last and sticks out 0.02 w on both sides, so it covers the curtains' upper
  // ends.
  c.FillRect(cx - w * 0.52f, foot - h * 1.06f, cx + w * 0.52f, foot - h * 0.94f, 0xFF8E1C2Eu);
}

// A camera on its tripod, its lens towards -x when `left`.
void Camera(Canvas& c, float cx, float foot, float size, bool left) {
  const float d = left ? -1.0f : 1.0f;
  c.Line(cx, foot - size * 0.5f, cx - size * 0.3f, foot, size * 0.05f, 0xFF303030u);
  c.Line(cx, foot - size * 0.5f, cx + size * 0.3f, foot, size * 0.05f, 0xFF303030u);
  c.Line(cx, foot - size * 0.5f, cx, foot, size * 0.05f, 0xFF303030u);
  c.FillRoundRect(cx - size * 0.3f, foot - size * 0.85f, cx + size * 0.3f, foot - size * 0.5f, size * 0.05f, 0xFF404040u);
  // The lens is 0.2 sizes long and starts at the side of the body; the two conditions keep the
  // smaller x first in either direction. With cx = 50 and size = 10 it covers 45 to 47 facing left
  // and 53 to 55 facing right.
  c.FillRect(cx + d * size * 0.3f - (left ? size * 0.2f : 0), foot - size * 0.78f, cx + d * size * 0.3f + (left ? 0 : size * 0.2f),
             foot - size * 0.57f, 0xFF202020u);
  c.FillEllipse(cx - size * 0.12f, foot - size * 0.95f, size * 0.12f, size * 0.12f, 0xFF505050u);
  c.FillEllipse(cx + size * 0.14f, foot - size * 0.95f, size * 0.12f, size * 0.12f, 0xFF505050u);
}

// A cone of light from (x, top) widening to `spread` at `foot`.
void Spotlight(Canvas& c, float x, float top, float foot, float spread) {
  // The light is mostly transparent, so what was painted before it shines through. Scene calls
  // this between the set and the actors, which puts the beam behind the people.
  c.FillPolygon({{x - spread * 0.08f, top}, {x + spread * 0.08f, top}, {x + spread * 0.5f, foot}, {x - spread * 0.5f, foot}},
                0x30FFF6C8u);
  c.FillEllipse(x, foot, spread * 0.5f, spread * 0.08f, 0x38FFF6C8u);
}

// A script: paper with a coloured cover band.
void Script(Canvas& c, float cx, float cy, float size, uint32_t colour) {
  // The grey sheet is 0.03 sizes larger on each side than the paper put over it, and that rim is
  // the script's outline.
  c.FillRect(cx - size * 0.4f, cy - size * 0.5f, cx + size * 0.4f, cy + size * 0.5f, 0xFF6D6A60u);
  c.FillRect(cx - size * 0.37f, cy - size * 0.47f, cx + size * 0.37f, cy + size * 0.47f, 0xFFF2F2E6u);
  c.FillRect(cx - size * 0.37f, cy + size * 0.12f, cx + size * 0.37f, cy + size * 0.34f, colour);
  for (int line = 0; line < 3; ++line) {
    // The lines of text start at -0.32, -0.20 and -0.08 sizes from the middle, so the last one
    // ends above the cover band at 0.12.
    const float y = cy - size * 0.32f + line * size * 0.12f;
    c.FillRect(cx - size * 0.26f, y, cx + size * 0.26f, y + size * 0.04f, 0xFF9A9A90u);
  }
}

// ---- Looks

// Television noise: grey specks in rows, some rows lighter or darker as a
// picture rolls, the same for every run of the generator; within the
// rounded corners of the set drawn over it (PaintTelevision).
void Noise(Canvas& c, const std::string& name) {
  // The radius is worked out as PaintTelevision works out that of its case, so the noise ends
  // where the case does when both have the same size. Change the two together.
  const float r = std::min(c.width, c.height) * 0.1f;
  // Grey levels that are never a label's colour.
  static const uint8_t kLevels[] = {0x22, 0x3C, 0x58, 0x74, 0x90, 0xAC, 0xC8, 0xDE};
  // The state must not be 0, because shifts and exclusive ors would then give 0 for ever; setting
  // the lowest bit rules that out. The seed is the name's hash, so two names can give different
  // noise.
  uint32_t state = ArtHash(name.c_str()) | 1u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < c.height; ++y) {
    // One draw per row shifts the whole row by -2 to 2 levels, which makes the lighter and darker
    // bands.
    const int band = int(next() % 5) - 2;
    for (int x = 0; x < c.width; ++x) {
      // The shifted level is held within the table's eight entries: a draw of 7 in a row with band
      // 2 gives 9 and becomes 7. The number is drawn before the corner test, so pixels left out at
      // the corners still use one up and the pattern does not depend on the radius.
      const int level = std::min(7, std::max(0, int(next() % 8) + band));
      const uint32_t g = kLevels[level];
      // The pixel's centre is tested, not its corner, which keeps the four rounded corners alike.
      if (InRoundRect(x + 0.5f, y + 0.5f, 0, 0, float(c.width), float(c.height), r)) {
        c.Set(x, y, 0xFF000000u | g << 16 | g << 8 | g);
      }
    }
  }
}

// The goal summary's picture of a level: a studio with its set, two actors
// in the light and the camera, its colours varied by the picture's name.
void Scene(Canvas& c, const std::string& name, uint32_t colour) {
  const float w = float(c.width), h = float(c.height);
  const uint32_t seed = ArtHash(name.c_str());
  c.FillRect(0, 0, w, h * 0.72f, ShadeColour(colour, 0.55f));
  c.FillRect(0, h * 0.72f, w, h, 0xFF6F5A44u);
  // Five lines one pixel thick, from 0.775 h to 0.995 h, part the floor into boards.
  for (int board = 1; board < 6; ++board) c.FillRect(0, h * 0.72f + board * h * 0.055f, w, h * 0.72f + board * h * 0.055f + 1, 0xFF5E4A36u);
  Set(c, w * 0.44f, h * 0.86f, w * 0.62f, ShadeColour(colour, 1.15f));
  Spotlight(c, w * 0.44f, 0, h * 0.86f, w * 0.5f);
  // Two colours are picked from one hash. They can coincide: seed 30 gives index 0 for a, and (5 +
  // 1 + 0) % 6 = 0 for b as well. The call for the second actor then takes index (30 + 3) % 6 = 3,
  // which always differs from the first as it is half the table away.
  const uint32_t a = kActorColours[seed % 6], b = kActorColours[(seed / 6 + 1 + seed % 6) % 6];
  PaintPerson(c, w * 0.34f, h * 0.86f, h * 0.5f, a);
  PaintPerson(c, w * 0.54f, h * 0.86f, h * 0.47f, b == a ? kActorColours[(seed + 3) % 6] : b);
  // The camera stands lower in the picture than the actors' feet and is painted last, so it reads
  // as nearer to the viewer.
  Camera(c, w * 0.86f, h * 0.95f, h * 0.42f, true);
}

// The help book's pictures: what to do, drawn as things and arrows, on the
// light wall the later pages' pictures have, so that each picture shows
// whole from its top edge.
void FillHelpWall(Canvas& c, float w, float foot) { c.FillRect(0, 0, w, foot, 0xFFDCE3EAu); }

// Reads from left to right: an actor, an arrow, the actor at a station, an arrow, the actor on the
// set. The three figures share one colour so that they read as the same actor. At the station and
// on the set the figure is raised by 0.05 h, to stand on the thing and not at its front edge.
void HelpActors(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.86f;
  FillHelpWall(c, w, foot);
  c.FillRect(0, foot, w, h, 0xFF7A6E60u);
  PaintPerson(c, w * 0.12f, foot, h * 0.6f, kActorColours[1]);
  Arrow(c, w * 0.2f, w * 0.32f, h * 0.5f, h * 0.06f, 0xFF2E4A6Bu);
  Station(c, w * 0.45f, foot, h * 0.6f, 0xFFE07B91u);
  PaintPerson(c, w * 0.45f, foot - h * 0.05f, h * 0.5f, kActorColours[1]);
  Arrow(c, w * 0.58f, w * 0.68f, h * 0.5f, h * 0.06f, 0xFF2E4A6Bu);
  Set(c, w * 0.82f, foot, h * 0.82f, 0xFFDCE6F0u);
  PaintPerson(c, w * 0.82f, foot - h * 0.05f, h * 0.5f, kActorColours[1]);
}

// Aunt Dodir, drawn as the floor draws her, asks for a prop (the vase in
// her balloon); it goes to its outlined place on the set; the camera man
// waits at the camera to film.
void HelpProps(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.86f;
  FillHelpWall(c, w, foot);
  c.FillRect(0, foot, w, h, 0xFF7A6E60u);
  // PaintPersonFigure is given a box, not a middle and a foot line as PaintPerson is. The box is
  // half as wide as high, so its corner is found by going half a width left of the middle and
  // `tall` above the foot.
  const float tall = h * 0.7f, person = tall * 0.5f;
  const PersonLook dodir = CharacterLook("auntdodir", 0xFF7030A0u);
  PaintPersonFigure(c, w * 0.12f - person / 2, foot - tall, person, tall, dodir,
                    PoseOf("directing", 0, 4, dodir.carried));
  // Her balloon with the prop she asks for.
  const float bx = w * 0.25f, by = h * 0.2f, br = h * 0.15f;
  // Both dark shapes, the oval and its tail, are painted before both white ones. The white shapes
  // are a little smaller, which leaves the dark rim, and they run into each other; painting oval
  // and tail one after the other would draw a dark line across the joint.
  c.FillEllipse(bx, by, br * 1.25f + 2, br + 2, 0xFF3A3440u);
  c.FillPolygon({{bx - br * 0.7f, by + br * 0.5f}, {bx - br * 0.2f, by + br * 0.8f}, {w * 0.16f, foot - tall * 0.8f}},
                0xFF3A3440u);
  c.FillEllipse(bx, by, br * 1.25f, br, 0xFFFFFFFFu);
  c.FillPolygon({{bx - br * 0.66f, by + br * 0.48f}, {bx - br * 0.24f, by + br * 0.74f}, {w * 0.165f, foot - tall * 0.82f}},
                0xFFFFFFFFu);
  // `bottom` is where the vase stands and the flowers reach about 1.29 sizes above it. That
  // decides the sizes below: in the balloon the vase spans from 0.61 br above the middle to 0.55
  // br below, and on the set from 0.88 s above to 0.8 s below, so it stays inside both.
  auto vase = [&](float cx, float bottom, float size) {
    c.FillRoundRect(cx - size * 0.3f, bottom - size * 0.7f, cx + size * 0.3f, bottom, size * 0.12f, 0xFF5FA8D3u);
    c.FillRect(cx - size * 0.16f, bottom - size * 0.85f, cx + size * 0.16f, bottom - size * 0.65f, 0xFF4A90BDu);
    for (int k = -1; k <= 1; ++k) {
      c.Line(cx, bottom - size * 0.8f, cx + k * size * 0.25f, bottom - size * 1.15f, size * 0.05f, 0xFF3A8A3Au);
      c.FillEllipse(cx + k * size * 0.25f, bottom - size * 1.18f, size * 0.11f, size * 0.11f, 0xFFE05070u);
    }
  };
  vase(bx, by + br * 0.55f, br * 0.9f);
  Arrow(c, w * 0.3f, w * 0.42f, h * 0.5f, h * 0.06f, 0xFF2E4A6Bu);
  Set(c, w * 0.62f, foot, h * 1.05f, 0xFFDCE6F0u);
  // The prop's place on the set, outlined, and the prop going into it.
  const float px = w * 0.62f, py = foot - h * 0.3f, s = h * 0.12f;
  // The place is a see-through white box with four opaque bars, three pixels thick, laid along its
  // sides. The vase follows, so that it stands in front of the outline.
  c.FillRoundRect(px - s, py - s, px + s, py + s, 3, 0x60FFFFFFu);
  c.FillRoundRect(px - s, py - s, px + s, py - s + 3, 1, 0xFFFFFFFFu);
  c.FillRoundRect(px - s, py + s - 3, px + s, py + s, 1, 0xFFFFFFFFu);
  c.FillRoundRect(px - s, py - s, px - s + 3, py + s, 1, 0xFFFFFFFFu);
  c.FillRoundRect(px + s - 3, py - s, px + s, py + s, 1, 0xFFFFFFFFu);
  vase(px, py + s * 0.8f, s * 1.3f);
  // The camera man by the camera.
  Camera(c, w * 0.81f, foot + h * 0.04f, h * 0.4f, true);
  const PersonLook cameraman = CharacterLook("hungryman", 0xFF7F7F7Fu);
  PaintPersonFigure(c, w * 0.92f - person / 2, foot - tall, person, tall, cameraman,
                    PoseOf("stand", 0, 1, cameraman.carried));
}

void HelpHappy(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.86f;
  FillHelpWall(c, w, foot);
  c.FillRect(0, foot, w, h, 0xFF7A6E60u);
  for (int i = 0; i < 3; ++i) {
    // The actors stand at 0.2, 0.5 and 0.8 of the width, with colours 0, 2 and 4 of the table. A
    // fourth one would need another choice of colour, as index 6 is past its end.
    const float x = w * (0.2f + 0.3f * i);
    const uint32_t colour = kActorColours[i * 2];
    PaintPerson(c, x, foot, h * 0.56f, colour);
    Script(c, x + h * 0.17f, foot - h * 0.3f, h * 0.16f, colour);
    for (int heart = 0; heart < 3; ++heart) c.FillHeart(x - h * 0.1f + heart * h * 0.1f, foot - h * 0.68f, h * 0.09f, 0xFFE03030u);
  }
}

// The number a picture's name ends with (its studio's, its trophy's), 1 when none.
int TrailingNumber(const std::string& name) {
  // Walks back from the end over digits, so just the last run counts: "banner_12" gives 12, while
  // "a2b" and an empty name give 1. A minus sign is not read, so "x-3" gives 3.
  size_t start = name.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  return start < name.size() ? std::atoi(name.c_str() + start) : 1;
}

// The meta goal's backdrop: a wall with the row of places where the
// studios' banners hang (scripts/score_card.lua lays the banners there),
// each place an empty frame on a peg until its banner is earned.
void BannerWall(Canvas& c, uint32_t colour) {
  // Positions are given on a 960 x 720 screen and scaled by sx and sy to the canvas. They have to
  // agree with the script that lays the banners here.
  const float w = float(c.width), h = float(c.height), sx = w / 960, sy = h / 720;
  c.FillRect(0, 0, w, h, colour);
  c.FillPolygon({{w * 0.42f, 0}, {w * 0.58f, 0}, {w * 0.78f, h}, {w * 0.22f, h}}, 0x14FFF6C8u);
  c.FillRect(0, 590 * sy, w, h, ShadeColour(colour, 0.8f));
  for (int i = 0; i < 5; ++i) {
    // The places are 150 wide and 175 apart, so they start at 60, 235, 410, 585 and 760 and the
    // last ends at 910.
    const float x0 = (60 + 175.0f * i) * sx, y0 = 460 * sy, x1 = x0 + 150 * sx, y1 = y0 + 90 * sy;
    // Two cords run from the peg, 22 above the frame, to points 20 in from the frame's corners.
    // The peg is painted after them and covers the spot where they meet.
    c.Line((x0 + x1) / 2, y0 - 22 * sy, x0 + 20 * sx, y0 + 4 * sy, 2 * sx, 0x60FFFFFFu);
    c.Line((x0 + x1) / 2, y0 - 22 * sy, x1 - 20 * sx, y0 + 4 * sy, 2 * sx, 0x60FFFFFFu);
    c.FillEllipse((x0 + x1) / 2, y0 - 22 * sy, 5 * sx, 5 * sy, 0xFF8A6A30u);
    // The frame is the part of the outer rounded box outside the inner one, a band three units
    // wide. Filling the whole box would put this tint under the fainter one inside as well.
    c.Fill(x0, y0, x1, y1,
           [&](float px, float py) {
             return InRoundRect(px, py, x0, y0, x1, y1, 10 * sx) &&
                    !InRoundRect(px, py, x0 + 3 * sx, y0 + 3 * sy, x1 - 3 * sx, y1 - 3 * sy, 8 * sx);
           },
           0x50FFFFFFu);
    c.FillRoundRect(x0 + 3 * sx, y0 + 3 * sy, x1 - 3 * sx, y1 - 3 * sy, 8 * sx, 0x18FFFFFFu);
  }
}

// A judge's portrait (the goal summary's judge of a studio): head and
// shoulders in the judge's colour, the hair styled by the picture's name.
void Portrait(Canvas& c, const std::string& name, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  // The hash is tested against 2, 3 and 5 for long hair, a bun and glasses, so the features
  // combine freely and the pattern repeats after 30 seeds. Seed 21 has all three (remainders 1, 0
  // and 1), seed 20 has none.
  const uint32_t seed = ArtHash(name.c_str()), hair = ShadeColour(colour, 0.45f);
  c.FillEllipse(cx, h * 1.02f, w * 0.46f, h * 0.36f, colour);
  c.FillPolygon({{cx - w * 0.1f, h * 0.66f}, {cx + w * 0.1f, h * 0.66f}, {cx, h * 0.8f}}, 0xFFF2F2E6u);
  c.FillRect(cx - w * 0.08f, h * 0.5f, cx + w * 0.08f, h * 0.68f, kSkin);
  // This oval is larger than the face and must come before it; painted later, it would cover the
  // face.
  if (seed % 2) c.FillEllipse(cx, h * 0.42f, w * 0.3f, h * 0.34f, hair);  // long hair behind
  c.FillEllipse(cx, h * 0.4f, w * 0.22f, h * 0.24f, kSkin);
  c.FillEllipse(cx, h * 0.22f, w * 0.24f, h * 0.11f, hair);
  if (seed % 3 == 0) c.FillEllipse(cx, h * 0.1f, w * 0.12f, h * 0.08f, hair);  // a bun
  c.FillEllipse(cx - w * 0.08f, h * 0.4f, w * 0.025f, h * 0.03f, kInk);
  c.FillEllipse(cx + w * 0.08f, h * 0.4f, w * 0.025f, h * 0.03f, kInk);
  c.Line(cx - w * 0.06f, h * 0.5f, cx + w * 0.06f, h * 0.5f, h * 0.018f, 0xFFA04040u);
  if (seed % 5 == 1) {  // glasses
    c.FillRing(cx - w * 0.08f, h * 0.4f, w * 0.065f, h * 0.055f, 2, kInk);
    c.FillRing(cx + w * 0.08f, h * 0.4f, w * 0.065f, h * 0.055f, 2, kInk);
  }
}

// A set of the drama on the floor: its wall in the line's colour between
// curtains, the scene's furniture (a hospital's bed under a red cross, or a
// sofa under a window), the stage's floor with its front edge, where the
// set's colour layer lies.
void Stage(Canvas& c, const std::string& name, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), floor = h * 0.74f;
  c.FillRect(0, 0, w, floor, colour);
  c.FillRect(0, floor - h * 0.04f, w, floor, ShadeColour(colour, 0.85f));
  // The picture's name alone decides the furniture: "hospital" anywhere in it gives the bed, other
  // names the sofa. The match is case-sensitive.
  if (name.find("hospital") != std::string::npos) {
    const float cx = w * 0.5f, cy = h * 0.22f, arm = h * 0.07f;
    c.FillRect(cx - arm * 0.35f, cy - arm, cx + arm * 0.35f, cy + arm, 0xFFD03A3Au);
    c.FillRect(cx - arm, cy - arm * 0.35f, cx + arm, cy + arm * 0.35f, 0xFFD03A3Au);
    // The bed is built from back to front: the headboard, the frame, the mattress, the pillow and
    // the blanket, each partly covering the one before.
    c.FillRoundRect(w * 0.3f, floor - h * 0.3f, w * 0.36f, floor, 2, 0xFF6E8CA8u);
    c.FillRoundRect(w * 0.3f, floor - h * 0.17f, w * 0.72f, floor - h * 0.08f, 3, 0xFF6E8CA8u);
    c.FillRoundRect(w * 0.33f, floor - h * 0.24f, w * 0.72f, floor - h * 0.15f, 4, 0xFFFAFAF6u);
    c.FillRoundRect(w * 0.34f, floor - h * 0.28f, w * 0.44f, floor - h * 0.21f, 4, 0xFFFFFFFFu);
    c.FillRoundRect(w * 0.46f, floor - h * 0.25f, w * 0.72f, floor - h * 0.15f, 4, 0xFF8FB8D8u);
  } else {
    c.FillRoundRect(w * 0.4f, h * 0.1f, w * 0.6f, h * 0.36f, 3, 0xFF8A6A40u);
    c.FillRect(w * 0.42f, h * 0.13f, w * 0.58f, h * 0.33f, 0xFFBFE3F0u);
    c.FillRoundRect(w * 0.3f, floor - h * 0.22f, w * 0.7f, floor - h * 0.02f, 6, 0xFF9E5A4Au);
    c.FillRoundRect(w * 0.34f, floor - h * 0.14f, w * 0.66f, floor - h * 0.04f, 4, 0xFFB87060u);
  }
  // The curtains reach in to 0.14 w and 0.86 w at the top and narrow to 0.04 w at the floor. The
  // furniture lies between 0.3 w and 0.72 w, so it stays clear of them.
  for (int side = -1; side <= 1; side += 2) {
    const float edge = side < 0 ? 0 : w, inner = w / 2 + side * w * 0.36f;
    c.FillPolygon({{edge, 0}, {inner, 0}, {edge - side * w * 0.04f, floor}, {edge, floor}}, 0xFFA8263Au);
  }
  c.FillRect(0, 0, w, h * 0.07f, 0xFF8E1C2Eu);
  c.FillRect(0, floor, w, h, 0xFF8C6A40u);
  c.FillRect(0, floor, w, floor + h * 0.03f, 0xFFA8845Au);
}

using ImageLook = std::function<void(Canvas&, const std::string&, uint32_t)>;

// The table is built on the first call and kept. The painters have different parameters, so most
// entries are lambdas that bring them to the one ImageLook signature, dropping what a painter has
// no use for or turning the name into a number. A new entry is known to IsImageLook and
// PaintImageLook at once.
const std::map<std::string, ImageLook>& Looks() {
  static const std::map<std::string, ImageLook> kLooks = {
      {"noise", [](Canvas& c, const std::string& name, uint32_t) { Noise(c, name); }},
      // The television at rest (dark glass) and playing (its screen open
      // over the noise under it).
      {"tv_off", [](Canvas& c, const std::string&, uint32_t lamp) {
         PaintTelevision(c, 0, 0, float(c.width), float(c.height), 0xFF24302Cu, lamp);
       }},
      {"tv_on", [](Canvas& c, const std::string&, uint32_t lamp) {
         PaintTelevision(c, 0, 0, float(c.width), float(c.height), 0, lamp);
       }},
      // The options, More games and e-mail screens' pictures.
      {"speaker_on", [](Canvas& c, const std::string&, uint32_t colour) { PaintSoundSwitch(c, false, true, colour); }},
      {"speaker_off", [](Canvas& c, const std::string&, uint32_t colour) { PaintSoundSwitch(c, false, false, colour); }},
      {"note_on", [](Canvas& c, const std::string&, uint32_t colour) { PaintSoundSwitch(c, true, true, colour); }},
      {"note_off", [](Canvas& c, const std::string&, uint32_t colour) { PaintSoundSwitch(c, true, false, colour); }},
      {"slider_knob", [](Canvas& c, const std::string&, uint32_t colour) { PaintSliderKnob(c, colour); }},
      {"game_icon", PaintGameIcon},
      {"maker_emblem", [](Canvas& c, const std::string&, uint32_t colour) { PaintMakerEmblem(c, colour); }},
      {"envelope", [](Canvas& c, const std::string&, uint32_t colour) { PaintEnvelope(c, colour); }},
      {"scene", [](Canvas& c, const std::string& name, uint32_t colour) { Scene(c, name, colour); }},
      {"help_actors", [](Canvas& c, const std::string&, uint32_t) { HelpActors(c); }},
      {"help_props", [](Canvas& c, const std::string&, uint32_t) { HelpProps(c); }},
      {"help_happy", [](Canvas& c, const std::string&, uint32_t) { HelpHappy(c); }},
      {"studio_banner", [](Canvas& c, const std::string& name, uint32_t colour) {
         // The number at the end of the picture's name picks the studio, so a name without one
         // gets the emblem of studio 1.
         PaintStudioBanner(c, 0, 0, float(c.width), float(c.height), colour, TrailingNumber(name));
       }},
      {"stage", [](Canvas& c, const std::string& name, uint32_t colour) { Stage(c, name, colour); }},
      {"portrait", [](Canvas& c, const std::string& name, uint32_t colour) { Portrait(c, name, colour); }},
      {"banner_wall", [](Canvas& c, const std::string&, uint32_t colour) { BannerWall(c, colour); }},
      {"venue_banner", [](Canvas& c, const std::string& name, uint32_t) {
         PaintVenueBanner(c, 0, 0, float(c.width), float(c.height), TrailingNumber(name));
       }},
      {"pointer_down", [](Canvas& c, const std::string&, uint32_t colour) {
         PaintPointer(c, colour, PointerDirection::Down);
       }},
      {"pointer_right", [](Canvas& c, const std::string&, uint32_t colour) {
         PaintPointer(c, colour, PointerDirection::Right);
       }},
      {"comic", [](Canvas& c, const std::string& name, uint32_t) { PaintComicPage(c, name); }},
      {"minigame", PaintMinigamePicture},
      {"climax", PaintClimaxPicture},
      {"clapperboard", [](Canvas& c, const std::string&, uint32_t colour) {
         PaintClapperboard(c, 0, 0, float(c.width), float(c.height), colour);
       }},
      {"trophy", [](Canvas& c, const std::string& name, uint32_t colour) {
         PaintTrophy(c, TrailingNumber(name), 0, 0, float(c.width), float(c.height), colour);
       }},
      {"trophy_box", [](Canvas& c, const std::string& name, uint32_t colour) {
         // The box has two forms, chosen by whether the number is 1; a name without a number
         // counts as 1 too.
         PaintTrophyBox(c, TrailingNumber(name) == 1, colour);
       }},
      // The upgrade store's price tags, by state.
      {"price_tag", PaintPriceTag},
      {"studio_set", PaintStudioSetLook},
      {"studio_backdrop", PaintStudioBackdropLook},
      // The casting screen's cards, glow, portraits and heroine.
      {"casting_role", PaintCastingRole},
      {"casting_role_locked", [](Canvas& c, const std::string&, uint32_t colour) { PaintCastingRoleLocked(c, colour); }},
      {"casting_glow", [](Canvas& c, const std::string&, uint32_t colour) { PaintCastingGlow(c, colour); }},
      {"casting_actor", PaintCastingActor},
      {"casting_actor_locked", [](Canvas& c, const std::string&, uint32_t colour) { PaintCastingActorLocked(c, colour); }},
      {"casting_heroine", [](Canvas& c, const std::string&, uint32_t colour) { PaintCastingHeroine(c, colour); }},
      // The goal summary's judge of each studio, one of the score card's five.
      {"judge_portrait", [](Canvas& c, const std::string& name, uint32_t) {
         static const char* const kJudges[] = {"grandmma", "lady", "rockman", "pregnant", "rocker"};
         int judge = 0;
         for (int i = 0; i < 5; ++i) {
           // The underscores on both sides are part of the match: "judge_lady_won" gives 1, but
           // "judge_lady" finds nothing and stays at 0, the first judge. Should several match, the
           // last in the table wins.
           if (name.find(std::string("_") + kJudges[i] + "_") != std::string::npos) judge = i;
         }
         PaintJudgePortrait(c, judge);
       }},
      // The look games' badge of a match.
      {"match_badge", [](Canvas& c, const std::string&, uint32_t colour) { PaintMatchBadge(c, colour); }},
  };
  return kLooks;
}

// A number of seven strokes (or a times sign for 10) in the box, its
// strokes in `colour` over a dark edge that keeps it readable on any floor.
void Numeral(Canvas& c, float x, float y, float w, float h, int number, uint32_t colour) {
  // The strokes' thickness follows the shorter side of the box, while the digit's own frame leaves
  // 0.28 w free at the sides and 0.14 h at top and bottom, which gives the thick dark edge room.
  const float t = std::min(w, h) * 0.15f;
  const float x0 = x + w * 0.28f, x1 = x + w * 0.72f, y0 = y + h * 0.14f, y1 = y + h * 0.5f, y2 = y + h * 0.86f;
  std::vector<std::array<float, 4>> strokes;
  if (number >= 10) {
    strokes = {{{x0, y0 + h * 0.12f, x1, y2 - h * 0.12f}}, {{x1, y0 + h * 0.12f, x0, y2 - h * 0.12f}}};
  } else {
    // Segments a (top), b, c (right), d (bottom), e, f (left), g (middle).
    static const char* const kDigits[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    // Numbers from 10 up have taken the branch above, so the remainder is the number itself, which
    // must not be negative. Each letter adds one stroke: 7 is "abc", the top and the two right
    // ones. The letter g has no case of its own and falls to the default.
    for (const char* seg = kDigits[number % 10]; *seg; ++seg) {
      switch (*seg) {
        case 'a': strokes.push_back({{x0, y0, x1, y0}}); break;
        case 'b': strokes.push_back({{x1, y0, x1, y1}}); break;
        case 'c': strokes.push_back({{x1, y1, x1, y2}}); break;
        case 'd': strokes.push_back({{x0, y2, x1, y2}}); break;
        case 'e': strokes.push_back({{x0, y1, x0, y2}}); break;
        case 'f': strokes.push_back({{x0, y0, x0, y1}}); break;
        default: strokes.push_back({{x0, y1, x1, y1}}); break;
      }
    }
  }
  // All dark strokes go down before the first coloured one. Done stroke by stroke, the dark edge
  // of a later stroke would cut into the colour of an earlier one where they meet. The edge shows
  // 0.45 t on each side.
  for (const auto& s : strokes) c.Line(s[0], s[1], s[2], s[3], t * 1.9f, 0xFF202028u);
  for (const auto& s : strokes) c.Line(s[0], s[1], s[2], s[3], t, colour | 0xFF000000u);
}

}  // namespace

// This list and the branches of PaintStripFrame must be kept together: a look added here without a
// branch there would be painted as an arrow to the right.
bool IsStripLook(const std::string& look) {
  return look == "numbers" || look == "counts" || look == "twinkle" || look == "arrow_left" || look == "arrow_right";
}

void PaintStripFrame(const std::string& look, Canvas& c, float x, float y, float w, float h, int frame,
                     uint32_t colour) {
  if (look == "numbers") {
    // Frame 0 shows 1 and frame 8 shows 9; from frame 9 on Numeral draws the times sign.
    Numeral(c, x, y, w, h, frame + 1, colour);
  } else if (look == "counts") {
    // Here the frame is the number itself, 0 to 8, and frame 9 is the times sign, so this strip
    // has no 9.
    Numeral(c, x, y, w, h, frame == 9 ? 10 : frame, colour);
  } else if (look == "twinkle") {
    // Each frame turns the star by 0.35 radians, about 20 degrees, and the sine lets its radius
    // swing between 0.22 and 0.46 of the shorter side, so it stays within the box.
    const float angle = frame * 0.35f, r = std::min(w, h) * (0.34f + 0.12f * std::sin(frame * 1.1f));
    std::vector<ArtPoint> star;
    for (int i = 0; i < 8; ++i) {
      // Eight points, an eighth of a turn apart, lie by turns at the full radius and at 0.32 of
      // it, which makes a star with four rays.
      const float a = angle + i * 0.7853982f, d = i % 2 == 0 ? r : r * 0.32f;
      star.push_back({x + w / 2 + d * std::cos(a), y + h / 2 + d * std::sin(a)});
    }
    c.FillEllipse(x + w / 2, y + h / 2, r * 0.7f, r * 0.7f, WithAlpha(colour, 70));
    c.FillPolygon(star, colour | 0xFF000000u);
    c.FillEllipse(x + w / 2, y + h / 2, r * 0.2f, r * 0.2f, 0xFFFFFFF0u);
  } else {
    // The sine of quarter turns is 0, 1, 0, -1, so the arrow rocks in a cycle of four frames: in a
    // box 50 wide it moves by 0, 4, 0 and -4 pixels along its direction. With the tip at 0.4 w
    // from the middle and a nudge of 0.08 w it stays inside the frame's box.
    const float d = look == "arrow_left" ? -1.0f : 1.0f, nudge = std::sin(frame * 1.5707963f) * w * 0.08f * d;
    const float cx = x + w / 2 + nudge, cy = y + h / 2;
    // The seven points start at the tip and go round the head and the shaft; d mirrors them for
    // the left arrow.
    const std::vector<ArtPoint> arrow = {{cx + d * w * 0.4f, cy}, {cx + d * w * 0.02f, cy - h * 0.38f},
                                         {cx + d * w * 0.02f, cy - h * 0.16f}, {cx - d * w * 0.38f, cy - h * 0.16f},
                                         {cx - d * w * 0.38f, cy + h * 0.16f}, {cx + d * w * 0.02f, cy + h * 0.16f},
                                         {cx + d * w * 0.02f, cy + h * 0.38f}};
    // The shadow is the same outline two pixels lower, and is painted first so that the arrow
    // covers most of it.
    std::vector<ArtPoint> shadow = arrow;
    for (ArtPoint& p : shadow) p.y += 2;
    c.FillPolygon(shadow, 0x80202028u);
    c.FillPolygon(arrow, colour | 0xFF000000u);
  }
}

bool IsImageLook(const std::string& look) {
  // These are the four families PaintImageLook can paint; a family added to one of the two
  // functions belongs in the other.
  return Looks().count(look) > 0 || IsHelpLook(look) || IsFloorThing(look) || IsFloorMarkLook(look);
}

void PaintImageLook(const std::string& look, Canvas& canvas, const std::string& name, uint32_t colour) {
  // The table is asked first, so an entry there hides a look of the same name in the other
  // families. The last branch takes whatever is left without a test, so callers should ask
  // IsImageLook first.
  const auto found = Looks().find(look);
  if (found != Looks().end()) found->second(canvas, name, colour);
  else if (IsHelpLook(look)) PaintHelpLook(look, canvas);
  else if (IsFloorMarkLook(look)) PaintFloorMark(look, canvas, colour);
  else PaintFloorThing(look, canvas, name, colour);
}

void PaintPerson(Canvas& c, float cx, float foot, float height, uint32_t colour) {
  // The figure is laid out in tenths of its height, measured up from `foot`: the legs to 3.6, the
  // body to 7.3, the middle of the head at 8.5. For a height of 100 the head's middle is 85 above
  // the foot line. The hair ends at 10.1, a touch over the height.
  const float u = height / 10;
  const uint32_t dark = ShadeColour(colour, 0.6f);
  c.FillRoundRect(cx - u * 1.1f, foot - u * 3.6f, cx - u * 0.15f, foot, u * 0.4f, 0xFF3A3440u);
  c.FillRoundRect(cx + u * 0.15f, foot - u * 3.6f, cx + u * 1.1f, foot, u * 0.4f, 0xFF3A3440u);
  c.FillPolygon({{cx - u * 1.7f, foot - u * 3.4f}, {cx + u * 1.7f, foot - u * 3.4f}, {cx + u * 1.4f, foot - u * 7.3f},
                 {cx - u * 1.4f, foot - u * 7.3f}},
                colour);
  // The arms overlap the body's sides, so they are given the darker shade to stand out from it.
  c.Line(cx - u * 1.5f, foot - u * 6.9f, cx - u * 2.0f, foot - u * 4.2f, u * 0.7f, dark);
  c.Line(cx + u * 1.5f, foot - u * 6.9f, cx + u * 2.0f, foot - u * 4.2f, u * 0.7f, dark);
  c.FillEllipse(cx, foot - u * 8.5f, u * 1.25f, u * 1.45f, kSkin);
  c.FillEllipse(cx, foot - u * 9.35f, u * 1.3f, u * 0.75f, ShadeColour(colour, 0.45f));
  c.FillEllipse(cx - u * 0.45f, foot - u * 8.5f, u * 0.16f, u * 0.2f, kInk);
  c.FillEllipse(cx + u * 0.45f, foot - u * 8.5f, u * 0.16f, u * 0.2f, kInk);
}

void PaintStudioBanner(Canvas& c, float x, float y, float w, float h, uint32_t colour, int studio) {
  const float mid = y + h / 2, top = y + h * 0.22f, bottom = y + h * 0.78f, notch = w * 0.08f;
  // The ribbon's forked ends, darker, behind its middle.
  const uint32_t dark = ShadeColour(colour, 0.7f);
  for (int side = -1; side <= 1; side += 2) {
    // The ends begin 0.26 w from the middle, well under the ribbon that reaches 0.36 w, so no gap
    // shows. The fork is cut back to 0.9 w on the right, just outside the ribbon's end at 0.86 w,
    // and likewise on the left.
    const float edge = side < 0 ? x + w * 0.02f : x + w * 0.98f, inner = x + w / 2 + side * w * 0.26f;
    c.FillPolygon({{inner, top + h * 0.1f}, {edge, top + h * 0.1f}, {edge - side * notch, mid + h * 0.05f},
                   {edge, bottom + h * 0.1f}, {inner, bottom + h * 0.1f}},
                  dark);
  }
  c.FillRoundRect(x + w * 0.14f, top, x + w * 0.86f, bottom, h * 0.06f, colour);
  c.FillRect(x + w * 0.14f, top + h * 0.05f, x + w * 0.86f, top + h * 0.08f, kGold);
  c.FillRect(x + w * 0.14f, bottom - h * 0.08f, x + w * 0.86f, bottom - h * 0.05f, kGold);
  PaintStudioEmblem(c, x + w / 2, mid, h * 0.4f, studio);
}

void PaintVenueBanner(Canvas& c, float x, float y, float w, float h, int studio) {
  // Studio 0 is no studio: a plain grey banner without an emblem.
  const bool plain = studio < 1 || studio > 5;
  const uint32_t colour = plain ? 0xFF9A9A9Au : StudioColour(studio);
  const float rod = h * 0.04f;
  // The cloth with a pointed foot, its trim, the studio's emblem and a
  // light plate under it where the screen writes the studio's name.
  c.FillPolygon({{x + w * 0.1f, y + rod}, {x + w * 0.9f, y + rod}, {x + w * 0.9f, y + h * 0.86f}, {x + w * 0.5f, y + h},
                 {x + w * 0.1f, y + h * 0.86f}},
                ShadeColour(colour, 0.7f));
  // This cloth is 0.04 w narrower on each side than the darker one below it, which leaves the dark
  // trim.
  c.FillPolygon({{x + w * 0.14f, y + rod}, {x + w * 0.86f, y + rod}, {x + w * 0.86f, y + h * 0.84f},
                 {x + w * 0.5f, y + h * 0.96f}, {x + w * 0.14f, y + h * 0.84f}},
                colour);
  c.FillRect(x + w * 0.14f, y + h * 0.1f, x + w * 0.86f, y + h * 0.12f, kGold);
  if (!plain) PaintStudioEmblem(c, x + w / 2, y + h * 0.34f, w * 0.3f, studio);
  c.FillRoundRect(x + w * 0.16f, y + h * 0.57f, x + w * 0.84f, y + h * 0.77f, w * 0.04f, 0xFFFFF8E4u);
  c.FillRect(x + w * 0.14f, y + h * 0.8f, x + w * 0.86f, y + h * 0.82f, kGold);
  // The rod follows the cloth and covers its upper edge; the knobs come after it, to lie over its
  // ends.
  c.FillRoundRect(x, y, x + w, y + rod * 1.6f, rod * 0.8f, 0xFF5A3A22u);
  c.FillEllipse(x + rod, y + rod * 0.8f, rod, rod, kGoldDark);
  c.FillEllipse(x + w - rod, y + rod * 0.8f, rod, rod, kGoldDark);
}

void PaintClapperboard(Canvas& c, float x, float y, float w, float h, uint32_t colour) {
  // Sizes are for a board 48 units across, u being one unit; `stick` is the part of the height
  // kept for the clapper.
  const float u = std::min(w, h) / 48, stick = h * 0.24f;
  // Three rounded boxes, each smaller than the last, make the dark edge, the coloured frame and
  // the slate.
  c.FillRoundRect(x + u, y + stick, x + w - u, y + h - u, 4 * u, ShadeColour(colour, 0.6f));
  c.FillRoundRect(x + 2 * u, y + stick + u, x + w - 2 * u, y + h - 2 * u, 3 * u, colour | 0xFF000000u);
  c.FillRoundRect(x + 5 * u, y + stick + 4 * u, x + w - 5 * u, y + h - 5 * u, 2 * u, 0xFF2B2B30u);
  // The stick, open a little at its hinge, striped black and white.
  const float x0 = x + u, x1 = x + w - u, y0 = y + 2 * u, y1 = y + stick;
  c.FillPolygon({{x0, y1}, {x1, y0}, {x1, y0 + (y1 - y0) * 0.7f}, {x0, y1 + u}}, 0xFF1C1C20u);
  for (int i = 0; i < 4; ++i) {
    // The four stripes start at 0.08, 0.33, 0.58 and 0.83 of the stick's length and are 0.12 wide,
    // so the last ends at 0.95.
    const float a = x0 + (x1 - x0) * (0.08f + 0.25f * float(i)), b = a + (x1 - x0) * 0.12f;
    // The stick rises from y1 at its hinge to y0 at the far end. These are the heights of its
    // upper edge at a and at b, so the stripes follow the slope.
    const float ya = y1 - (y1 - y0) * (a - x0) / (x1 - x0), yb = y1 - (y1 - y0) * (b - x0) / (x1 - x0);
    c.FillPolygon({{a, ya - u * 0.3f}, {b, yb - u * 0.3f}, {b - 2 * u, yb + (y1 - y0) * 0.55f}, {a - 2 * u, ya + (y1 - y0) * 0.55f}},
                  0xFFF2F2EEu);
  }
  c.FillEllipse(x0 + 2 * u, y1 - u, 1.6f * u, 1.6f * u, 0xFFB0B0B8u);
}

void PaintTrophyCup(Canvas& c, float x, float y, float w, float h, uint32_t colour) {
  // The cup is drawn on a grid of 100 units to the shorter side, centred across the box but
  // measured down from its top.
  const float cx = x + w / 2, u = std::min(w, h) / 100;
  const uint32_t gold = colour | 0xFF000000u, dark = ShadeColour(gold, 0.72f), light = MixColour(gold, 0xFFFFFFFFu, 0.45f);
  // The stand: a dark plinth under a gold step.
  c.FillRoundRect(cx - 30 * u, y + 84 * u, cx + 30 * u, y + 96 * u, 3 * u, 0xFF5A3A22u);
  c.FillRoundRect(cx - 20 * u, y + 76 * u, cx + 20 * u, y + 86 * u, 2 * u, dark);
  c.FillRect(cx - 6 * u, y + 58 * u, cx + 6 * u, y + 78 * u, dark);
  // The handles, then the bowl over them.
  for (int k = -1; k <= 1; k += 2) c.FillRing(cx + k * 30 * u, y + 28 * u, 13 * u, 14 * u, 5 * u, dark);
  c.Fill(cx - 34 * u, y + 8 * u, cx + 34 * u, y + 62 * u, [&](float px, float py) {
    // The bowl is the lower half of an ellipse 32 units wide to each side and 50 deep, its centre
    // at the rim. At 50 units from the top, dy is 0.8, so dx may be up to 0.6 and the bowl is 19.2
    // units wide to each side. It overlaps the stem, painted before it, by 2 units.
    const float dx = (px - cx) / (32 * u), dy = (py - (y + 10 * u)) / (50 * u);
    return py >= y + 10 * u && dx * dx + dy * dy <= 1.0f;
  }, gold);
  c.FillRoundRect(cx - 34 * u, y + 6 * u, cx + 34 * u, y + 14 * u, 3 * u, light);
  c.Fill(cx - 24 * u, y + 16 * u, cx - 14 * u, y + 50 * u, [&](float px, float py) {
    // The gleam keeps a straight left edge and tapers from 8 units wide at the top to 2 at the
    // bottom.
    return px - (cx - 24 * u) < 6 * u * (1 - (py - (y + 16 * u)) / (34 * u)) + 2 * u;
  }, WithAlpha(0xFFFFFFFFu, 110));
  c.FillStar(cx, y + 32 * u, 12 * u, 5 * u, 5, light);
}

void PaintTelevision(Canvas& c, float x, float y, float w, float h, uint32_t screen, uint32_t lamp) {
  const float r = std::min(w, h) * 0.1f;
  // The screen takes the left of the case; knobs and the lamp the right.
  const float sx0 = x + w * 0.07f, sy0 = y + h * 0.09f, sx1 = x + w * 0.75f, sy1 = y + h * 0.91f;
  const float sr = std::min(w, h) * 0.08f;
  // The case, its trim and the dark rim are filled around this shape, so the pixels of the screen
  // are left as they were unless `screen` is set.
  auto inScreen = [&](float px, float py) { return InRoundRect(px, py, sx0, sy0, sx1, sy1, sr); };
  c.Fill(x, y, x + w, y + h,
         [&](float px, float py) { return InRoundRect(px, py, x, y, x + w, y + h, r) && !inScreen(px, py); },
         0xFF6B4426u);
  c.Fill(x, y, x + w, y + h,
         [&](float px, float py) {
           return InRoundRect(px, py, x + w * 0.03f, y + h * 0.04f, x + w * 0.97f, y + h * 0.96f, r * 0.8f) &&
                  !InRoundRect(px, py, sx0 - w * 0.02f, sy0 - h * 0.03f, sx1 + w * 0.02f, sy1 + h * 0.03f, sr * 1.2f);
         },
         0xFF8A5A34u);
  c.Fill(x, y, x + w, y + h,
         [&](float px, float py) {
           return InRoundRect(px, py, sx0 - w * 0.02f, sy0 - h * 0.03f, sx1 + w * 0.02f, sy1 + h * 0.03f, sr * 1.2f) &&
                  !inScreen(px, py);
         },
         0xFF2A2622u);
  // 0 means no glass: what lies under the television shows through. The looks tv_off and tv_on
  // differ in this argument alone.
  if (screen) {
    c.Fill(sx0, sy0, sx1, sy1, inScreen, screen);
    // A gleam across the glass.
    c.Fill(sx0, sy0, sx1, sy1,
           [&](float px, float py) {
             // Adding part of the height to the distance from the left makes the band slant: ten
             // pixels lower it lies eight further left. On a screen 68 wide it runs from about 12
             // to 23 pixels along the top edge.
             const float t = (px - sx0) + (py - sy0) * 0.8f;
             return inScreen(px, py) && t > (sx1 - sx0) * 0.18f && t < (sx1 - sx0) * 0.34f;
           },
           0x30FFFFFFu);
  }
  const float kx = x + w * 0.87f, knob = std::min(w, h) * 0.075f;
  c.FillEllipse(kx, y + h * 0.24f, knob, knob, 0xFF2A2622u);
  c.FillEllipse(kx, y + h * 0.24f, knob * 0.6f, knob * 0.6f, 0xFFB0A090u);
  c.FillEllipse(kx, y + h * 0.5f, knob, knob, 0xFF2A2622u);
  c.FillEllipse(kx, y + h * 0.5f, knob * 0.6f, knob * 0.6f, 0xFFB0A090u);
  // The lamp, lit in its colour.
  c.FillEllipse(kx, y + h * 0.78f, knob * 0.95f, knob * 0.95f, 0xFF2A2622u);
  // The lamp's colour is made opaque, and the larger dark disc under it stays visible as a rim.
  c.FillEllipse(kx, y + h * 0.78f, knob * 0.7f, knob * 0.7f, lamp | 0xFF000000u);
}

}  // namespace zvanim
