/*
 * Paints a standing cartoon person out of simple canvas shapes: body, then arms, then head, later
 * shapes covering earlier ones. A PersonLook, filled for a named actor by ActorLook, carries the
 * build, colours and clothes, while the arm pose, mood and facing come with each call. Nothing is
 * kept between calls: each painter works out its positions again from the centre line, the foot
 * line and the full height, so parts painted separately line up only when they get the same three
 * values. Sizes are multiples of a tenth of the height, and y grows downwards, so parts of the
 * body sit at foot minus something. The functions in persons_art do the work and the zvanim
 * functions at the end forward to them.
 */
#include "anim/art_persons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zvanim {

// The drawing lives in a namespace of its own, and the public names pass on
// to it: the tools are compiled in unity batches, where the unnamed
// namespaces of several files would meet.
namespace persons_art {

constexpr uint32_t kEye = 0xFF2A2230u, kLips = 0xFF9E3A3Au, kMouth = 0xFF6A1A20u, kTeeth = 0xFFF6F4EEu;
// Also the white of the eyes in PaintPersonHead, so a new collar colour changes the eyes too.
constexpr uint32_t kCollar = 0xFFF4F2EAu;

// Lengths of a person of that height: a tenth of it, and how much wider a
// broad build is.
struct Measure {
  // Only widths of the torso, trousers and arms are multiplied by broad; heights use u alone, so a
  // broad and a slim person of one height have shoulders, hips and head at the same levels. For a
  // height of 200, u is 20, and a broad shoulder half-width of 1.42 u grows from 28.4 to about
  // 31.8.
  float u, broad;
  Measure(float height, bool broadBuild) : u(height / 10), broad(broadBuild ? 1.12f : 1.0f) {}
};

// A stroke along the curve y = base + bend * (1 - t^2), t from -1 to 1,
// over [x0, x1]: a smile when bend > 0, a frown when below.
void Curve(Canvas& c, float x0, float x1, float base, float bend, float thickness, uint32_t colour) {
  // Eight straight pieces stand in for the curve. Both ends lie on base and the middle is off by
  // the full bend; the first piece runs from t = -1 to -0.75, where the offset has already reached
  // 0.4375 of bend.
  constexpr int kSteps = 8;
  for (int i = 0; i < kSteps; ++i) {
    const float t0 = -1 + 2.0f * i / kSteps, t1 = -1 + 2.0f * (i + 1) / kSteps;
    const float ax = x0 + (x1 - x0) * (t0 + 1) / 2, bx = x0 + (x1 - x0) * (t1 + 1) / 2;
    c.Line(ax, base + bend * (1 - t0 * t0), bx, base + bend * (1 - t1 * t1), thickness, colour);
  }
}

// One arm from the shoulder through the elbow to the hand: a sleeve and a
// hand at its end.
void Arm(Canvas& c, const Measure& m, const PersonLook& look, ArtPoint shoulder, ArtPoint elbow, ArtPoint hand) {
  // The sleeve takes the build's width but the hand does not, so broad and slim people have hands
  // of one size.
  const float sleeve = m.u * 0.66f * m.broad;
  const uint32_t cloth = ShadeColour(look.top, 0.88f);
  c.Line(shoulder.x, shoulder.y, elbow.x, elbow.y, sleeve, cloth);
  c.Line(elbow.x, elbow.y, hand.x, hand.y, sleeve * 0.9f, cloth);
  // The cuff, then the hand beyond it.
  const float dx = hand.x - elbow.x, dy = hand.y - elbow.y, d = std::max(0.001f, std::sqrt(dx * dx + dy * dy));
  // The hand's centre is pushed 0.12 u past the given point along the forearm, so it shows beyond
  // the sleeve whichever way the arm points. The lower limit on d keeps the division valid when
  // elbow and hand coincide.
  c.FillEllipse(hand.x + dx / d * m.u * 0.12f, hand.y + dy / d * m.u * 0.12f, m.u * 0.3f, m.u * 0.3f, look.skin);
  c.FillEllipse(hand.x + dx / d * m.u * 0.12f, hand.y + dy / d * m.u * 0.12f, m.u * 0.3f, m.u * 0.3f,
                WithAlpha(ShadeColour(look.skin, 0.8f), 40));
}

// The hair that falls behind the head (long hair, a bob, a ponytail).
void HairBehind(Canvas& c, float cx, float hy, const Measure& m, const PersonLook& look) {
  // Has to run before the head's skin is drawn, or this hair would cover the face. Styles not
  // listed have nothing behind the head.
  const float u = m.u;
  switch (look.hairStyle) {
    case HairStyle::Long:
      c.FillRoundRect(cx - u * 1.32f, hy - u * 1.0f, cx + u * 1.32f, hy + u * 2.0f, u * 0.9f, look.hair);
      break;
    case HairStyle::Bob:
      c.FillRoundRect(cx - u * 1.34f, hy - u * 1.05f, cx + u * 1.34f, hy + u * 0.85f, u * 0.7f, look.hair);
      break;
    case HairStyle::Ponytail:
      c.FillEllipse(cx + u * 1.25f, hy + u * 0.3f, u * 0.42f, u * 1.05f, look.hair);
      c.FillEllipse(cx + u * 1.0f, hy - u * 0.6f, u * 0.3f, u * 0.3f, ShadeColour(look.hair, 0.8f));
      break;
    default:
      break;
  }
}

// The hair over the top of the head.
void HairOver(Canvas& c, float cx, float hy, const Measure& m, const PersonLook& look) {
  // The same radii as the skin ellipse in PaintPersonHead. inHead tests a slightly larger ellipse,
  // 1.08 times as wide and 1.06 times as high, so the hair covers the skin's edge without a rim
  // showing; change the head's size in both places together.
  const float u = m.u, rx = u * 1.05f, ry = u * 1.2f;
  auto inHead = [&](float x, float y) {
    const float a = (x - cx) / (rx * 1.08f), b = (y - hy) / (ry * 1.06f);
    return a * a + b * b <= 1;
  };
  switch (look.hairStyle) {
    case HairStyle::Bald:
      // Only two strips at the sides remain, more than 0.78 of the half-width from the middle and
      // between 0.6 u above and 0.2 u below the head's centre. The return skips the cap and
      // parting below.
      c.Fill(
          cx - rx * 1.1f, hy - ry, cx + rx * 1.1f, hy + u * 0.2f,
          [&](float x, float y) { return inHead(x, y) && std::abs(x - cx) > rx * 0.78f && y > hy - u * 0.6f; },
          look.hair);
      return;
    case HairStyle::Curly:
      // Nine curls on the upper half of the head's outline: the angle goes from pi to 2 pi, where
      // the sine is negative and so points up the canvas. The middle one, i = 4, sits on the
      // centre line at hy - 1.29 u.
      for (int i = 0; i <= 8; ++i) {
        const float a = 3.1415927f * (1.0f + i / 8.0f);
        c.FillEllipse(cx + std::cos(a) * rx * 1.0f, hy - u * 0.15f + std::sin(a) * ry * 0.95f, u * 0.42f, u * 0.42f,
                      look.hair);
      }
      // Fills the crown inside the ring of curls, down to 0.55 u above the head's centre.
      c.Fill(
          cx - rx, hy - ry * 1.1f, cx + rx, hy, [&](float x, float y) { return inHead(x, y) && y < hy - u * 0.55f; },
          look.hair);
      return;
    default:
      break;
  }
  // A cap of hair down to the brow, with a side parting, and the temples.
  const bool longer = look.hairStyle == HairStyle::Long || look.hairStyle == HairStyle::Bob;
  // The box must contain the whole shape, since the test runs only inside it: it ends at hy + 0.5
  // u, just under the longest temples at hy + 0.45 u.
  c.Fill(
      cx - rx * 1.1f, hy - ry * 1.1f, cx + rx * 1.1f, hy + u * 0.5f,
      [&](float x, float y) {
        if (!inHead(x, y)) return false;
        // The fringe slants: one u left of the middle it ends at hy - 0.68 u, one u right at hy -
        // 0.32 u.
        const float fringe = hy - u * 0.5f + (x - cx) * 0.18f;
        const float temples = longer ? hy + u * 0.45f : hy - u * 0.05f;
        return y < fringe || (std::abs(x - cx) > rx * 0.8f && y < temples);
      },
      look.hair);
  c.Line(cx - u * 0.35f, hy - ry * 0.95f, cx - u * 0.2f, hy - u * 0.65f, u * 0.07f, ShadeColour(look.hair, 0.7f));
  // The bun sits on top of the cap, so it needs the cap drawn first; a ponytail has its tail from
  // HairBehind and only the cap here.
  if (look.hairStyle == HairStyle::Bun) c.FillEllipse(cx, hy - ry * 1.12f, u * 0.5f, u * 0.42f, look.hair);
}

PersonLook ActorLook(const std::string& name, uint32_t colour) {
  PersonLook look;
  // Forces the colour opaque, so a caller may pass plain RGB: 0x406080 becomes 0xFF406080. It
  // comes before the bottoms, which are shaded from it.
  look.top = colour | 0xFF000000u;
  // Stays in force for a name that matches none below; such a person keeps the default look in the
  // given colour. Names are compared exactly, in lower case.
  look.bottom = ShadeColour(look.top, 0.45f);
  // The actors as the game data describes them: build, hair colour; their
  // hair styles and clothes are the sample's own.
  if (name == "mara") {
    look.skirt = true;
    look.hair = 0xFF784828u;
    look.hairStyle = HairStyle::Long;
    look.bottom = ShadeColour(look.top, 0.7f);
  } else if (name == "jorek") {
    look.broad = true;
    look.hair = 0xFF28201Cu;
    look.hairStyle = HairStyle::Short;
    look.beard = true;
    look.bottom = 0xFF34384Au;
    look.skin = 0xFFD9A582u;
  } else if (name == "vela") {
    look.skirt = true;
    look.hair = 0xFFDEBE78u;
    look.hairStyle = HairStyle::Ponytail;
    look.bottom = ShadeColour(look.top, 0.65f);
  } else if (name == "bram") {
    look.broad = true;
    look.hair = 0xFF965A32u;
    look.hairStyle = HairStyle::Curly;
    look.glasses = true;
    look.bottom = 0xFF4A3C30u;
  } else if (name == "tobin") {
    look.broad = true;
    look.hair = 0xFF5A3C1Eu;
    look.hairStyle = HairStyle::Short;
    // A tie is given by its colour: PaintPersonBody draws one when this is not zero and buttons
    // otherwise.
    look.tie = 0xFF8E1C2Eu;
    look.bottom = 0xFF2E3440u;
    look.skin = 0xFFB98A66u;
  } else if (name == "ilsa") {
    look.skirt = true;
    look.hair = 0xFFAA281Eu;
    look.hairStyle = HairStyle::Bob;
    look.bottom = ShadeColour(look.top, 0.6f);
    look.skin = 0xFFF4D2B8u;
  }
  return look;
}

void PaintPersonBody(Canvas& c, float cx, float foot, float height, const PersonLook& look) {
  // The layers overlap on purpose, to leave no gaps: trousers reach 0.25 u above the hips and the
  // torso hides their top, while bare legs start 0.5 u above the hem of the skirt. Moving one
  // level means checking its neighbours.
  const Measure m(height, look.broad);
  const float u = m.u, b = m.broad;
  // Legs, in trousers or bare under a skirt, and the shoes.
  if (look.skirt) {
    for (int side = -1; side <= 1; side += 2) {
      c.FillRoundRect(cx + side * u * 0.62f - u * 0.24f, foot - u * 3.0f, cx + side * u * 0.62f + u * 0.24f,
                      foot - u * 0.3f, u * 0.2f, ShadeColour(look.skin, 0.92f));
    }
  } else {
    // Only the outer edge widens with the build; the gap between the legs stays 0.16 u.
    c.FillRoundRect(cx - u * 1.05f * b, foot - u * 4.7f, cx - u * 0.08f, foot - u * 0.3f, u * 0.3f, look.bottom);
    c.FillRoundRect(cx + u * 0.08f, foot - u * 4.7f, cx + u * 1.05f * b, foot - u * 0.3f, u * 0.3f, look.bottom);
    c.Line(cx, foot - u * 4.2f, cx, foot - u * 2.6f, u * 0.08f, ShadeColour(look.bottom, 0.7f));
  }
  for (int side = -1; side <= 1; side += 2) {
    const float sx = cx + side * u * (look.skirt ? 0.7f : 0.6f * b);
    c.FillEllipse(sx + side * u * 0.12f, foot - u * 0.3f, u * 0.6f, u * 0.32f, look.shoes);
    // Squares off the lower half of the ellipse, so the shoe stands flat on the foot line.
    c.FillRect(sx + side * u * 0.12f - u * 0.6f, foot - u * 0.3f, sx + side * u * 0.12f + u * 0.6f, foot, look.shoes);
    c.FillEllipse(sx + side * u * 0.3f, foot - u * 0.42f, u * 0.2f, u * 0.08f, WithAlpha(0xFFFFFFFFu, 60));
  }
  // The torso: shoulders down to the hips, a skirt flaring from the waist.
  const float shoulder = foot - u * 7.35f, hips = foot - u * 4.45f;
  if (look.skirt) {
    c.FillPolygon({{cx - u * 1.1f, hips - u * 0.3f},
                   {cx + u * 1.1f, hips - u * 0.3f},
                   {cx + u * 1.75f, foot - u * 2.5f},
                   {cx - u * 1.75f, foot - u * 2.5f}},
                  look.bottom);
    c.FillRect(cx - u * 1.75f, foot - u * 2.72f, cx + u * 1.75f, foot - u * 2.5f, ShadeColour(look.bottom, 0.75f));
  }
  // The neck goes in before the torso, which covers its lower part; the skin triangle over the
  // collar further down opens the neckline again.
  c.FillRoundRect(cx - u * 0.3f, shoulder - u * 0.65f, cx + u * 0.3f, shoulder + u * 0.5f, u * 0.1f,
                  ShadeColour(look.skin, 0.9f));
  c.FillPolygon({{cx - u * 1.38f * b, shoulder + u * 0.3f},
                 {cx + u * 1.38f * b, shoulder + u * 0.3f},
                 {cx + u * 1.12f * b, hips},
                 {cx - u * 1.12f * b, hips}},
                look.top);
  // Rounds the shoulders over the square top corners of the tapering torso.
  c.FillRoundRect(cx - u * 1.42f * b, shoulder, cx + u * 1.42f * b, shoulder + u * 1.4f, u * 0.55f, look.top);
  c.FillRect(cx - u * 0.04f, shoulder + u * 0.5f, cx + u * 0.04f, hips, ShadeColour(look.top, 0.78f));
  if (!look.skirt)
    c.FillRect(cx - u * 1.12f * b, hips - u * 0.28f, cx + u * 1.12f * b, hips, ShadeColour(look.bottom, 0.6f));
  // The collar; a tie or buttons down the front.
  c.FillPolygon({{cx - u * 0.5f, shoulder}, {cx + u * 0.5f, shoulder}, {cx, shoulder + u * 0.8f}}, kCollar);
  // Smaller than the collar triangle and drawn over it, so a border of collar is left around the
  // throat.
  c.FillPolygon({{cx - u * 0.26f, shoulder}, {cx + u * 0.26f, shoulder}, {cx, shoulder + u * 0.42f}},
                ShadeColour(look.skin, 0.9f));
  if (look.tie) {
    c.FillPolygon({{cx - u * 0.14f, shoulder + u * 0.45f},
                   {cx + u * 0.14f, shoulder + u * 0.45f},
                   {cx + u * 0.26f, hips - u * 0.7f},
                   {cx, hips - u * 0.4f},
                   {cx - u * 0.26f, hips - u * 0.7f}},
                  look.tie);
  } else {
    for (int i = 0; i < 3; ++i) {
      c.FillEllipse(cx, shoulder + u * (1.2f + 0.75f * i), u * 0.11f, u * 0.11f, ShadeColour(look.top, 0.6f));
    }
  }
}

void PaintPersonArms(Canvas& c, float cx, float foot, float height, const PersonLook& look, ArmPose arms) {
  const Measure m(height, look.broad);
  // The shoulder joint lies 0.4 u below the top of the torso, so the round end of the sleeve joins
  // inside the shoulder.
  const float u = m.u, b = m.broad, sy = foot - u * 6.95f;
  for (int side = -1; side <= 1; side += 2) {
    const float s = float(side);
    // The hanging arm is the starting point for both sides, and a pose replaces only what it
    // moves. In the one-armed poses the other arm therefore keeps these values.
    ArtPoint elbow{cx + s * u * 1.6f * b, foot - u * 5.6f}, hand{cx + s * u * 1.62f * b, foot - u * 4.25f};
    switch (arms) {
      case ArmPose::Up:
        elbow = {cx + s * u * 2.0f * b, foot - u * 8.4f};
        hand = {cx + s * u * 2.35f * b, foot - u * 9.8f};
        break;
      case ArmPose::WaveHigh:
        // A side above zero is the right of the picture, so both waves use that arm.
        if (side > 0) {
          elbow = {cx + u * 2.35f * b, foot - u * 7.1f};
          hand = {cx + u * 2.45f * b, foot - u * 9.2f};
        }
        break;
      case ArmPose::WaveLow:
        if (side > 0) {
          elbow = {cx + u * 2.35f * b, foot - u * 7.0f};
          hand = {cx + u * 3.05f * b, foot - u * 8.6f};
        }
        break;
      case ArmPose::Akimbo:
        elbow = {cx + s * u * 2.35f * b, foot - u * 5.9f};
        hand = {cx + s * u * 1.2f * b, foot - u * 4.75f};
        break;
      case ArmPose::Hold:
        elbow = {cx + s * u * 1.7f * b, foot - u * 5.5f};
        // Not multiplied by the build, so the hands stay 1.1 u apart in front of the body for
        // every person.
        hand = {cx + s * u * 0.55f, foot - u * 5.35f};
        break;
      case ArmPose::Point:
      case ArmPose::PointLeft:
        // Point picks the picture's right arm and PointLeft its left. The hand ends 3.5 u from the
        // centre, 3.92 u for a broad build, and about 0.4 u more with the hand itself, so the
        // canvas needs that room at the side.
        if (side == (arms == ArmPose::Point ? 1 : -1)) {
          elbow = {cx + s * u * 2.4f * b, foot - u * 6.95f};
          hand = {cx + s * u * 3.5f * b, foot - u * 7.1f};
        }
        break;
      case ArmPose::Down:
        break;
    }
    Arm(c, m, look, {cx + s * u * 1.2f * b, sy}, elbow, hand);
  }
}

void PaintPersonHead(Canvas& c, float cx, float foot, float height, const PersonLook& look, Mood mood, Facing facing) {
  const Measure m(height, look.broad);
  // The height is the whole person's, not the head's; the head's centre is measured up from the
  // foot line. Sizes here use u alone, so a broad build gets the same head.
  const float u = m.u, hy = foot - height * kPersonHeadHeight;
  // Turning only slides things sideways: the ears by 0.1 u, the face by 0.16 u, and pupils and
  // nose a little more. The skull, hair and beard stay centred on cx.
  const float turn = facing == Facing::Left ? -1.0f : facing == Facing::Right ? 1.0f : 0.0f;
  HairBehind(c, cx, hy, m, look);
  // Ears, the head, the hair over it.
  c.FillEllipse(cx - u * 1.05f + turn * u * 0.1f, hy + u * 0.05f, u * 0.22f, u * 0.3f, ShadeColour(look.skin, 0.9f));
  c.FillEllipse(cx + u * 1.05f + turn * u * 0.1f, hy + u * 0.05f, u * 0.22f, u * 0.3f, ShadeColour(look.skin, 0.9f));
  c.FillEllipse(cx, hy, u * 1.05f, u * 1.2f, look.skin);
  const float fx = cx + turn * u * 0.16f;
  // Painted after the skin and before the features, so the mouth stays visible on top of the
  // beard. Its upper edge is at hy + 0.28 u in the middle and rises towards the ears, to hy + 0.18
  // u at one u out.
  if (look.beard) {
    c.Fill(
        cx - u * 1.1f, hy, cx + u * 1.1f, hy + u * 1.3f,
        [&](float x, float y) {
          const float a = (x - cx) / (u * 1.07f), bb = (y - hy) / (u * 1.22f);
          return a * a + bb * bb <= 1 && y > hy + u * 0.28f - std::abs(x - cx) * 0.1f;
        },
        look.hair);
  }
  HairOver(c, cx, hy, m, look);
  // Cheeks, eyes, brows, nose.
  if (mood == Mood::Beam || mood == Mood::Smile) {
    c.FillEllipse(fx - u * 0.62f, hy + u * 0.35f, u * 0.24f, u * 0.15f, 0x50E06060u);
    c.FillEllipse(fx + u * 0.62f, hy + u * 0.35f, u * 0.24f, u * 0.15f, 0x50E06060u);
  }
  for (int side = -1; side <= 1; side += 2) {
    const float ex = fx + side * u * 0.4f, ey = hy - u * 0.05f;
    if (mood == Mood::Beam) {
      // The negative bend arches the line upwards, giving a closed, laughing eye with no white or
      // pupil.
      Curve(c, ex - u * 0.17f, ex + u * 0.17f, ey + u * 0.05f, -u * 0.14f, u * 0.09f, kEye);
    } else {
      c.FillEllipse(ex, ey, u * 0.16f, u * 0.2f, kCollar);
      c.FillEllipse(ex + turn * u * 0.06f, ey + u * 0.02f, u * 0.1f, u * 0.14f, kEye);
    }
    // Inner is the end nearer the nose on both sides, because side flips the offset. Lowering it
    // and raising the outer end makes the angry slant for Frown and Shout.
    const float inner = ex - side * u * 0.2f, outer = ex + side * u * 0.2f, by = hy - u * 0.4f;
    const uint32_t brow = ShadeColour(look.hair, 0.8f);
    if (mood == Mood::Frown || mood == Mood::Shout) {
      c.Line(inner, by + u * 0.14f, outer, by - u * 0.08f, u * 0.1f, brow);
    } else if (mood == Mood::Beam) {
      c.Line(inner, by - u * 0.06f, outer, by - u * 0.02f, u * 0.09f, brow);
    } else {
      c.Line(inner, by, outer, by, u * 0.09f, brow);
    }
    // Drawn after the eye and brow so the frame lies over them; the bridge is added once, after
    // both eyes.
    if (look.glasses) c.FillRing(ex, ey, u * 0.3f, u * 0.26f, u * 0.07f, 0xFF2A2230u);
  }
  if (look.glasses) c.Line(fx - u * 0.12f, hy - u * 0.08f, fx + u * 0.12f, hy - u * 0.08f, u * 0.07f, 0xFF2A2230u);
  c.Line(fx + turn * u * 0.08f, hy + u * 0.08f, fx + turn * u * 0.14f + u * 0.05f, hy + u * 0.32f, u * 0.09f,
         ShadeColour(look.skin, 0.72f));
  // The mouth, by the mood.
  const float my = hy + u * 0.62f;
  switch (mood) {
    case Mood::Beam:
      // The lower half of an ellipse, cut flat at my.
      c.Fill(
          fx - u * 0.45f, my - u * 0.05f, fx + u * 0.45f, my + u * 0.45f,
          [&](float x, float y) {
            const float a = (x - fx) / (u * 0.42f), bb = (y - my) / (u * 0.4f);
            return y >= my && a * a + bb * bb <= 1;
          },
          kMouth);
      // The teeth fit inside the mouth: at their lower edge, 0.1 u down, the opening is still
      // about 0.41 u to each side against their 0.36 u.
      c.FillRect(fx - u * 0.36f, my, fx + u * 0.36f, my + u * 0.1f, kTeeth);
      break;
    case Mood::Smile:
      Curve(c, fx - u * 0.36f, fx + u * 0.36f, my, u * 0.16f, u * 0.1f, kLips);
      break;
    case Mood::Frown:
      // The base is lowered by 0.16 u because the bend lifts the middle by 0.14 u, which keeps the
      // frown at about the height of the other mouths.
      Curve(c, fx - u * 0.3f, fx + u * 0.3f, my + u * 0.16f, -u * 0.14f, u * 0.1f, kLips);
      break;
    case Mood::Shout:
      c.FillEllipse(fx, my + u * 0.1f, u * 0.22f, u * 0.26f, kMouth);
      break;
    case Mood::Neutral:
      c.Line(fx - u * 0.25f, my + u * 0.06f, fx + u * 0.25f, my + u * 0.06f, u * 0.09f, kLips);
      break;
  }
}

void PaintPersonWhole(Canvas& c, float cx, float foot, float height, const PersonLook& look, ArmPose arms, Mood mood,
                      Facing facing) {
  // The order matters: held hands must lie over the chest, and the head over the neck. The calls
  // name persons_art because the Canvas argument also brings in zvanim's functions of the same
  // names, and a bare call would be ambiguous once those are declared. Facing reaches only the
  // head; body and arms are always seen from the front.
  persons_art::PaintPersonBody(c, cx, foot, height, look);
  persons_art::PaintPersonArms(c, cx, foot, height, look, arms);
  persons_art::PaintPersonHead(c, cx, foot, height, look, mood, facing);
}

}  // namespace persons_art

// The public names, each passing on to its drawing above.
PersonLook ActorLook(const std::string& name, uint32_t colour) { return persons_art::ActorLook(name, colour); }
void PaintPersonWhole(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, ArmPose arms,
                      Mood mood, Facing facing) {
  persons_art::PaintPersonWhole(canvas, cx, foot, height, look, arms, mood, facing);
}
// The three parts can be called one by one, for instance to paint something between body and arms;
// keep the order body, arms, head and pass the same centre, foot, height and look to each.
void PaintPersonBody(Canvas& canvas, float cx, float foot, float height, const PersonLook& look) {
  persons_art::PaintPersonBody(canvas, cx, foot, height, look);
}
void PaintPersonArms(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, ArmPose arms) {
  persons_art::PaintPersonArms(canvas, cx, foot, height, look, arms);
}
void PaintPersonHead(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, Mood mood,
                     Facing facing) {
  persons_art::PaintPersonHead(canvas, cx, foot, height, look, mood, facing);
}

}  // namespace zvanim
