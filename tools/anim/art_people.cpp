#include "anim/art_people.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace zvanim {

namespace {

constexpr uint32_t kPeopleInk = 0xFF2A2230u, kPeopleWhite = 0xFFFFFFFFu, kMouth = 0xFF8A3030u, kBlush = 0x50E07070u;
constexpr float kTau = 6.2831853f;

// Lengths of a figure: u is a tenth of its height, cx its middle, top the
// top of its box. Every level below is measured in u from the top.
struct Frame {
  float x, y, w, h, u, cx;
  float X(float du) const { return cx + du * u; }
  float Y(float dv) const { return y + dv * u; }
};

Frame FrameOf(float x, float y, float w, float h) { return {x, y, w, h, h / 10.0f, x + w / 2.0f}; }

bool NameHas(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Where the hands are for the arms' pose, left then right, with their
// elbows; in u from the middle and the top.
struct ArmPath {
  float ex, ey, hx, hy;
};

void ArmsOf(const PersonPose& pose, ArmPath* left, ArmPath* right) {
  const float wobble = std::sin(kTau * float(pose.frame) / float(std::max(1, pose.frames)));
  const bool seated = pose.body == PersonPose::SitFront || pose.body == PersonPose::SitSide ||
                      pose.body == PersonPose::Asleep;
  // Seated hands rest on the lap.
  const ArmPath down = seated ? ArmPath{1.75f, 4.2f, 1.3f, 5.6f} : ArmPath{1.75f, 4.2f, 1.85f, 5.5f};
  *left = down;
  *right = down;
  switch (pose.arms) {
    case PersonPose::Down:
      break;
    case PersonPose::Wave:
      *right = {2.05f, 2.1f, 2.0f + 0.35f * wobble, 0.85f};
      break;
    case PersonPose::Up:
      *left = *right = {2.0f, 1.9f, 2.25f + 0.1f * wobble, 0.75f};
      break;
    case PersonPose::Hips:
      *left = *right = {2.3f, 4.0f, 1.25f, 5.3f};
      break;
    case PersonPose::Fists:
      *left = *right = {2.1f, 3.5f, 1.45f, 2.35f + 0.25f * wobble};
      break;
    case PersonPose::ToMouth:
      *right = {1.9f, 4.1f, -0.55f, 1.95f};
      break;
    case PersonPose::Hold:
      *left = *right = {1.75f, 4.3f, 0.75f, 4.05f};
      break;
    case PersonPose::Forward:
      *left = *right = {1.8f, 4.2f, 0.95f, 4.7f + 0.15f * wobble};
      break;
    case PersonPose::Spread:
      *left = *right = {2.1f, 3.1f, 2.4f, 3.3f + 0.35f * wobble};
      break;
    case PersonPose::Point:
      *right = {2.0f, 2.3f, 2.4f, 1.2f};
      break;
    case PersonPose::Crossed:
      *left = *right = {1.75f, 4.2f, -0.8f, 3.9f};
      break;
    case PersonPose::Shoulder:
      *right = {2.05f, 3.7f, 1.6f, 2.5f};
      break;
  }
}

// ---- Pieces of a person

void Legs(Canvas& c, const Frame& f, const PersonLook& look, const PersonPose& pose) {
  const uint32_t trousers = look.skirt ? look.skin : look.legs;
  const float legTop = look.skirt ? 6.8f : 5.5f, thick = look.skirt ? 0.6f : 0.95f;
  auto shoe = [&](float sx, float sy, float toward) {
    c.FillEllipse(f.X(sx + 0.15f * toward), f.Y(sy), 0.6f * f.u, 0.26f * f.u, look.shoes);
  };
  switch (pose.body) {
    case PersonPose::Stand:
      for (int side = -1; side <= 1; side += 2) {
        const float inner = side * 0.1f, outer = side * (0.1f + thick);
        c.FillRoundRect(f.X(std::min(inner, outer)), f.Y(legTop), f.X(std::max(inner, outer)), f.Y(9.7f), 0.3f * f.u,
                        trousers);
        shoe(side * (0.1f + thick / 2), 9.72f, float(side));
      }
      break;
    case PersonPose::Walk: {
      const float swing = 0.65f * std::sin(kTau * float(pose.frame) / float(std::max(1, pose.frames)));
      for (int side = -1; side <= 1; side += 2) {
        const float hip = side * 0.55f, foot = hip + (pose.facing == PersonPose::Side ? side * swing * 1.6f : 0);
        const float lift = pose.facing == PersonPose::Side ? 0 : std::max(0.0f, side * swing) * 0.9f;
        c.Line(f.X(hip), f.Y(legTop + 0.3f), f.X(foot), f.Y(9.45f - lift), thick * f.u, trousers);
        shoe(foot, 9.72f - lift, pose.facing == PersonPose::Side ? 1.0f : float(side));
      }
      break;
    }
    case PersonPose::SitFront:
    case PersonPose::Asleep:
      // Thighs toward the viewer (short and wide), knees, shins down.
      for (int side = -1; side <= 1; side += 2) {
        const float a = side * 0.05f, b = side * 1.2f;
        c.FillRoundRect(f.X(std::min(a, b)), f.Y(5.5f), f.X(std::max(a, b)), f.Y(7.1f), 0.45f * f.u,
                        look.skirt ? look.skin : look.legs);
        c.FillEllipse(f.X(side * 0.62f), f.Y(6.95f), 0.55f * f.u, 0.3f * f.u, ShadeColour(trousers, 0.85f));
        c.FillRoundRect(f.X(std::min(side * 0.2f, side * 1.0f)), f.Y(7.0f), f.X(std::max(side * 0.2f, side * 1.0f)),
                        f.Y(9.7f), 0.3f * f.u, trousers);
        shoe(side * 0.62f, 9.72f, float(side));
      }
      break;
    case PersonPose::SitSide:
      // Both legs forward to the right: thighs level, shins down.
      for (int k = 0; k < 2; ++k) {
        const float dx = k * 0.35f, dy = k * 0.15f;
        const uint32_t shade = k == 0 ? ShadeColour(look.skirt ? look.skin : look.legs, 0.85f)
                                      : (look.skirt ? look.skin : look.legs);
        c.Line(f.X(-0.3f + dx), f.Y(6.1f + dy), f.X(1.7f + dx), f.Y(6.3f + dy), 1.0f * f.u, shade);
        c.Line(f.X(1.8f + dx), f.Y(6.3f + dy), f.X(1.85f + dx), f.Y(9.4f), 0.8f * f.u,
               k == 0 ? ShadeColour(trousers, 0.85f) : trousers);
        c.FillEllipse(f.X(2.15f + dx), f.Y(9.7f), 0.6f * f.u, 0.26f * f.u, look.shoes);
      }
      break;
  }
}

void Torso(Canvas& c, const Frame& f, const PersonLook& look, const PersonPose& pose) {
  const uint32_t top = look.top;
  c.FillRect(f.X(-0.32f), f.Y(1.8f), f.X(0.32f), f.Y(2.7f), ShadeColour(look.skin, 0.9f));
  c.FillPolygon({{f.X(-1.45f), f.Y(2.55f)}, {f.X(1.45f), f.Y(2.55f)}, {f.X(1.2f), f.Y(5.8f)}, {f.X(-1.2f), f.Y(5.8f)}},
                top);
  c.FillEllipse(f.X(-1.2f), f.Y(2.85f), 0.45f * f.u, 0.4f * f.u, top);
  c.FillEllipse(f.X(1.2f), f.Y(2.85f), 0.45f * f.u, 0.4f * f.u, top);
  if (look.skirt) {
    const float hem = pose.body == PersonPose::Stand || pose.body == PersonPose::Walk ? 7.5f : 7.2f;
    const float flare = pose.body == PersonPose::SitSide ? 2.0f : 1.7f;
    c.FillPolygon({{f.X(-1.2f), f.Y(5.3f)}, {f.X(1.2f), f.Y(5.3f)}, {f.X(flare), f.Y(hem)}, {f.X(-1.7f), f.Y(hem)}},
                  ShadeColour(top, 0.88f));
  } else {
    c.FillRect(f.X(-1.2f), f.Y(5.45f), f.X(1.2f), f.Y(5.8f), ShadeColour(look.legs, 0.7f));
  }
  if (pose.facing == PersonPose::Back) return;
  // The collar's V.
  c.FillPolygon({{f.X(-0.45f), f.Y(2.55f)}, {f.X(0.45f), f.Y(2.55f)}, {f.X(0), f.Y(3.2f)}}, look.skin);
  if (look.apron) {
    c.FillRoundRect(f.X(-0.95f), f.Y(3.3f), f.X(0.95f), f.Y(look.skirt ? 7.3f : 7.0f), 0.3f * f.u, kPeopleWhite);
    c.FillRect(f.X(-0.95f), f.Y(3.3f), f.X(0.95f), f.Y(3.5f), look.accent);
  }
  if (look.tie) {
    c.FillPolygon({{f.X(-0.18f), f.Y(2.75f)}, {f.X(0.18f), f.Y(2.75f)}, {f.X(0.28f), f.Y(4.3f)}, {f.X(0), f.Y(4.6f)},
                   {f.X(-0.28f), f.Y(4.3f)}},
                  look.accent);
  }
  if (look.scarf) {
    c.FillRoundRect(f.X(-0.9f), f.Y(2.3f), f.X(0.9f), f.Y(2.85f), 0.25f * f.u, look.accent);
    c.FillPolygon({{f.X(0.3f), f.Y(2.7f)}, {f.X(0.8f), f.Y(2.7f)}, {f.X(0.95f), f.Y(4.2f)}, {f.X(0.45f), f.Y(4.1f)}},
                  look.accent);
  }
}

void Arm(Canvas& c, const Frame& f, float side, const ArmPath& arm, uint32_t sleeve, uint32_t skin) {
  const float sx = f.X(side * 1.3f), sy = f.Y(2.85f);
  const float ex = f.X(side * arm.ex), ey = f.Y(arm.ey), hx = f.X(side * arm.hx), hy = f.Y(arm.hy);
  c.Line(sx, sy, ex, ey, 0.62f * f.u, sleeve);
  c.Line(ex, ey, hx, hy, 0.55f * f.u, ShadeColour(sleeve, 0.95f));
  c.FillEllipse(hx, hy, 0.33f * f.u, 0.33f * f.u, skin);
}

// Hair behind the head (long hair, a ponytail), drawn before the face. Seen
// from the side (the face to the right) it falls down the back of the head
// only: below the chin, hair in front of the neck would read as a beard.
void HairBack(Canvas& c, const Frame& f, HairStyle style, uint32_t hair, bool back, bool side = false) {
  switch (style) {
    case HairStyle::Long:
      c.FillRoundRect(f.X(-1.05f), f.Y(0.6f), f.X(side ? 0.1f : 1.05f), f.Y(3.3f), 0.6f * f.u, hair);
      break;
    case HairStyle::Ponytail:
      c.FillEllipse(f.X(back ? 0 : (side ? -1.05f : 1.05f)), f.Y(back ? 2.3f : 1.5f), 0.38f * f.u, 0.85f * f.u, hair);
      break;
    case HairStyle::Curly:
      // A cloud of curls standing out round the head to the jaw, its edge
      // in bumps that read as curls even where the figure is small.
      // (Its top stays in the picture's box, whose top is the hair's.)
      // It ends above the chin, which it must leave clear.
      c.FillEllipse(f.X(side ? -0.15f : 0), f.Y(1.1f), 1.02f * f.u, 0.75f * f.u, hair);
      for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * float(i) / 12.0f;
        if (std::sin(a) > 0.6f) continue;
        c.FillEllipse(f.X((side ? -0.15f : 0) + 1.02f * std::cos(a)), f.Y(1.1f + 0.75f * std::sin(a)), 0.31f * f.u,
                      0.31f * f.u, hair);
      }
      break;
    default:
      break;
  }
}

// Hair behind the head seen from the front: what falls behind the face
// and the neck is hidden by them, so only what shows beside them is drawn
// (drawn over the neck, long hair would read as a beard).
void HairBehindFace(Canvas& c, const Frame& f, HairStyle style, uint32_t hair) {
  Canvas behind(c.width, c.height);
  HairBack(behind, f, style, hair, false);
  for (int py = 0; py < c.height; ++py) {
    for (int px = 0; px < c.width; ++px) {
      const uint32_t colour = behind.At(px, py);
      if (!(colour >> 24)) continue;
      if (std::fabs(px + 0.5f - f.X(0)) < 0.8f * f.u && py + 0.5f > f.Y(0.7f)) continue;
      c.Blend(px, py, colour | 0xFF000000u, float(colour >> 24) / 255.0f);
    }
  }
}

// The marks on hair (a curl's turn, a shine): darker on light hair, and
// lighter on dark hair, where darker would not show and the hair's shape
// would be lost against a dark stage.
uint32_t HairMarkColour(uint32_t hair) {
  const uint32_t sum = ((hair >> 16) & 255) + ((hair >> 8) & 255) + (hair & 255);
  return sum < 200 ? MixColour(hair, 0xFF9890A8u, 0.45f) : ShadeColour(hair, 0.72f);
}

// The hair over the head: from the crown to the brows, and the style's own
// shape (a bun, curls, spikes). Seen from the side, the locks hang by the
// back of the head, not over the cheek.
void HairFront(Canvas& c, const Frame& f, HairStyle style, uint32_t hair, bool back, bool side = false) {
  if (style == HairStyle::Bald) {
    c.FillEllipse(f.X(-0.78f), f.Y(1.0f), 0.16f * f.u, 0.3f * f.u, hair);
    c.FillEllipse(f.X(0.78f), f.Y(1.0f), 0.16f * f.u, 0.3f * f.u, hair);
    return;
  }
  const float cx = f.X(0), cy = f.Y(1.15f), rx = 0.86f * f.u, ry = 0.98f * f.u;
  const float line = back ? f.Y(2.0f) : f.Y(style == HairStyle::Long ? 0.75f : 0.7f);
  // Short hair is cropped close to the skull, flat on top.
  const float crown = style == HairStyle::Short ? f.Y(0.3f) : f.Y(0.1f);
  c.Fill(cx - rx, crown, cx + rx, line, [&](float px, float py) {
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0f && py <= line && py >= crown;
  }, hair);
  // Sides down past the ears.
  if (!back) {
    const float sideEnd = style == HairStyle::Long ? 2.6f : 1.2f;
    c.FillRoundRect(f.X(-0.9f), f.Y(0.6f), f.X(-0.62f), f.Y(sideEnd), 0.12f * f.u, hair);
    if (!side) c.FillRoundRect(f.X(0.62f), f.Y(0.6f), f.X(0.9f), f.Y(sideEnd), 0.12f * f.u, hair);
  }
  switch (style) {
    case HairStyle::Bun:
      // A knot on the crown as wide as half the head, on a band.
      c.FillEllipse(f.X(0), f.Y(0.3f), 0.5f * f.u, 0.3f * f.u, hair);
      if (!back) c.Line(f.X(-0.3f), f.Y(0.5f), f.X(0.3f), f.Y(0.5f), 0.07f * f.u, ShadeColour(hair, 0.75f));
      break;
    case HairStyle::Curly:
      // Big curls all round the crown and down past the ears, each marked
      // by its own turn; the top ones within the picture's box, whose top
      // is the hair's (cut there, they would read as a flat cap).
      for (int i = 0; i < 9; ++i) {
        const float a = 3.1415927f * (-0.1f + 1.2f * float(i) / 8.0f);
        const float x = -0.98f * std::cos(a), y = 1.3f - 0.9f * std::sin(a);
        if (side && x > 0.5f) continue;
        c.FillEllipse(f.X(x), f.Y(y), 0.38f * f.u, 0.38f * f.u, hair);
      }
      for (int i = 0; i < 9; ++i) {
        const float a = 3.1415927f * (-0.1f + 1.2f * float(i) / 8.0f);
        const float x = -0.98f * std::cos(a), y = 1.3f - 0.9f * std::sin(a);
        if (side && x > 0.5f) continue;
        c.FillRing(f.X(x), f.Y(y), 0.19f * f.u, 0.2f * f.u, 0.07f * f.u, HairMarkColour(hair));
      }
      break;
    case HairStyle::Spiky:
      // Tall spikes standing up across the crown.
      for (int i = 0; i < 5; ++i) {
        const float dx = -0.72f + 0.36f * float(i);
        c.FillPolygon({{f.X(dx - 0.25f), f.Y(0.62f)}, {f.X(dx + 0.25f), f.Y(0.62f)}, {f.X(dx + 0.08f), f.Y(0.0f)}},
                      hair);
      }
      break;
    default:
      break;
  }
  // Dark hair catches the light on the crown, so that its shape shows on a
  // dark ground too.
  const uint32_t sum = ((hair >> 16) & 255) + ((hair >> 8) & 255) + (hair & 255);
  if (sum < 200 && !back && style != HairStyle::Curly) {
    const float top = style == HairStyle::Short ? 0.42f : 0.3f;
    c.Line(f.X(-0.5f), f.Y(top + 0.18f), f.X(-0.12f), f.Y(top), 0.09f * f.u, HairMarkColour(hair));
  }
}

void Face(Canvas& c, const Frame& f, const PersonLook& look, const PersonPose& pose, bool side) {
  const float ex = side ? 0.35f : 0.32f;
  if (pose.face == PersonPose::Closed) {
    for (int k = side ? 1 : -1; k <= 1; k += 2) {
      c.Line(f.X(k * ex - 0.14f), f.Y(1.2f), f.X(k * ex + 0.14f), f.Y(1.22f), 0.09f * f.u, kPeopleInk);
    }
  } else {
    for (int k = side ? 1 : -1; k <= 1; k += 2) {
      c.FillEllipse(f.X(k * ex), f.Y(1.15f), 0.11f * f.u, 0.14f * f.u, kPeopleInk);
      // Brows: angry ones slant down to the nose.
      const float in = pose.face == PersonPose::Frown ? 0.1f : -0.03f;
      c.Line(f.X(k * (ex - 0.16f)), f.Y(0.9f + in), f.X(k * (ex + 0.16f)), f.Y(0.9f - in), 0.07f * f.u,
             ShadeColour(look.hair, 0.8f));
    }
  }
  if (!side) {
    c.FillEllipse(f.X(-0.5f), f.Y(1.45f), 0.17f * f.u, 0.1f * f.u, kBlush);
    c.FillEllipse(f.X(0.5f), f.Y(1.45f), 0.17f * f.u, 0.1f * f.u, kBlush);
  } else {
    c.FillPolygon({{f.X(0.8f), f.Y(1.15f)}, {f.X(1.0f), f.Y(1.42f)}, {f.X(0.78f), f.Y(1.45f)}}, look.skin);
  }
  const float mx = side ? 0.45f : 0.0f;
  switch (pose.face) {
    case PersonPose::Smile:
    case PersonPose::Closed:
      c.Fill(f.X(mx - 0.3f), f.Y(1.5f), f.X(mx + 0.3f), f.Y(1.8f), [&](float px, float py) {
        const float dx = (px - f.X(mx)) / (0.3f * f.u), dy = (py - f.Y(1.52f)) / (0.22f * f.u);
        return dx * dx + dy * dy <= 1.0f && py >= f.Y(1.55f);
      }, kMouth);
      break;
    case PersonPose::Flat:
      c.Line(f.X(mx - 0.22f), f.Y(1.62f), f.X(mx + 0.22f), f.Y(1.62f), 0.08f * f.u, kMouth);
      break;
    case PersonPose::Frown:
      c.Line(f.X(mx - 0.25f), f.Y(1.72f), f.X(mx), f.Y(1.6f), 0.09f * f.u, kMouth);
      c.Line(f.X(mx), f.Y(1.6f), f.X(mx + 0.25f), f.Y(1.72f), 0.09f * f.u, kMouth);
      break;
    case PersonPose::Open:
      c.FillEllipse(f.X(mx), f.Y(1.65f), 0.18f * f.u, 0.16f * f.u, kMouth);
      break;
  }
}

void Head(Canvas& c, const Frame& f, const PersonLook& look, const PersonPose& pose) {
  const bool back = pose.facing == PersonPose::Back, side = pose.facing == PersonPose::Side;
  if (back || side) {
    HairBack(c, f, look.hairStyle, look.hair, back, side);
  } else {
    HairBehindFace(c, f, look.hairStyle, look.hair);
  }
  c.FillEllipse(f.X(-0.84f), f.Y(1.2f), 0.14f * f.u, 0.22f * f.u, ShadeColour(look.skin, 0.92f));
  c.FillEllipse(f.X(0.84f), f.Y(1.2f), 0.14f * f.u, 0.22f * f.u, ShadeColour(look.skin, 0.92f));
  c.FillEllipse(f.X(0), f.Y(1.2f), 0.82f * f.u, 0.92f * f.u, look.skin);
  if (!back) Face(c, f, look, pose, side);
  if (look.beard && !back) {
    c.Fill(f.X(-0.8f), f.Y(1.3f), f.X(0.8f), f.Y(2.2f), [&](float px, float py) {
      const float dx = (px - f.X(0)) / (0.8f * f.u), dy = (py - f.Y(1.35f)) / (0.8f * f.u);
      return dx * dx + dy * dy <= 1.0f && py >= f.Y(1.4f) &&
             !(std::fabs(px - f.X(0)) < 0.3f * f.u && py < f.Y(1.8f) && py > f.Y(1.5f));
    }, look.hair);
  }
  if (look.hat == Headwear::None) HairFront(c, f, look.hairStyle, look.hair, back, side);
  if (look.glasses && !back) {
    for (int k = -1; k <= 1; k += 2) c.FillRing(f.X(k * 0.32f), f.Y(1.15f), 0.24f * f.u, 0.2f * f.u, 0.07f * f.u, kPeopleInk);
    c.Line(f.X(-0.1f), f.Y(1.12f), f.X(0.1f), f.Y(1.12f), 0.06f * f.u, kPeopleInk);
  }
  switch (look.hat) {
    case Headwear::ChefHat:
      c.FillRect(f.X(-0.72f), f.Y(0.35f), f.X(0.72f), f.Y(0.85f), look.hatColour);
      c.FillEllipse(f.X(-0.45f), f.Y(0.3f), 0.45f * f.u, 0.3f * f.u, look.hatColour);
      c.FillEllipse(f.X(0.45f), f.Y(0.3f), 0.45f * f.u, 0.3f * f.u, look.hatColour);
      c.FillEllipse(f.X(0), f.Y(0.25f), 0.5f * f.u, 0.25f * f.u, look.hatColour);
      c.Line(f.X(-0.7f), f.Y(0.78f), f.X(0.7f), f.Y(0.78f), 0.06f * f.u, 0xFFC8C8C8u);
      break;
    case Headwear::Beret:
      HairFront(c, f, look.hairStyle, look.hair, back, side);
      c.FillEllipse(f.X(0.15f), f.Y(0.45f), 1.0f * f.u, 0.38f * f.u, look.hatColour);
      c.FillEllipse(f.X(0.2f), f.Y(0.12f), 0.1f * f.u, 0.1f * f.u, look.hatColour);
      break;
    case Headwear::Cap:
      HairFront(c, f, look.hairStyle, look.hair, back, side);
      c.Fill(f.X(-0.85f), f.Y(0.2f), f.X(0.85f), f.Y(0.8f), [&](float px, float py) {
        const float dx = (px - f.X(0)) / (0.86f * f.u), dy = (py - f.Y(0.85f)) / (0.68f * f.u);
        return dx * dx + dy * dy <= 1.0f && py <= f.Y(0.8f);
      }, look.hatColour);
      if (!back) c.FillRoundRect(f.X(-0.9f), f.Y(0.7f), f.X(0.5f), f.Y(0.88f), 0.08f * f.u, ShadeColour(look.hatColour, 0.8f));
      break;
    case Headwear::None:
      break;
  }
}

// A thing in a hand at (hx, hy).
void HeldItem(Canvas& c, const Frame& f, PersonPose::Item item, float hx, float hy) {
  const float u = f.u;
  switch (item) {
    case PersonPose::NoItem:
      break;
    case PersonPose::Sandwich:
      c.FillPolygon({{hx - 0.55f * u, hy + 0.1f * u}, {hx + 0.5f * u, hy + 0.1f * u}, {hx, hy - 0.55f * u}}, 0xFFE3C16Fu);
      c.Line(hx - 0.4f * u, hy - 0.05f * u, hx + 0.35f * u, hy - 0.05f * u, 0.1f * u, 0xFF6FBF4Au);
      break;
    case PersonPose::Cup:
      c.FillRoundRect(hx - 0.28f * u, hy - 0.55f * u, hx + 0.28f * u, hy + 0.25f * u, 0.08f * u, 0xFFF4B183u);
      c.Line(hx + 0.05f * u, hy - 0.55f * u, hx + 0.2f * u, hy - 0.95f * u, 0.07f * u, 0xFFE04040u);
      break;
    case PersonPose::Script:
      c.FillRect(f.X(-0.85f), hy - 0.65f * u, f.X(0.85f), hy + 0.5f * u, 0xFFF7F4E8u);
      for (int i = 0; i < 3; ++i) {
        c.Line(f.X(-0.6f), hy - 0.35f * u + i * 0.3f * u, f.X(0.55f), hy - 0.35f * u + i * 0.3f * u, 0.06f * u,
               0xFF9090A0u);
      }
      break;
    case PersonPose::Pen:
      c.FillRect(f.X(-0.8f), f.Y(4.0f), f.X(0.3f), f.Y(4.8f), 0xFFF7F4E8u);
      c.Line(hx, hy, hx - 0.35f * u, hy + 0.45f * u, 0.1f * u, 0xFF2040A0u);
      break;
    case PersonPose::Wrench:
      c.Line(hx, hy, hx + 0.6f * u, hy - 0.8f * u, 0.18f * u, 0xFF9AA0A8u);
      c.FillRing(hx + 0.7f * u, hy - 0.95f * u, 0.25f * u, 0.25f * u, 0.1f * u, 0xFF9AA0A8u);
      break;
    case PersonPose::Onion:
      c.FillEllipse(hx, hy - 0.2f * u, 0.35f * u, 0.33f * u, 0xFFC9A0DCu);
      break;
  }
}

// The role's own thing: in hand, on the shoulder, or beside the person.
void RoleThing(Canvas& c, const Frame& f, Carried carried, const PersonPose& pose, float hx, float hy) {
  const float u = f.u;
  switch (carried) {
    case Carried::None:
      break;
    case Carried::Camera: {
      // A shoulder camera: its body, the lens toward the viewer, a handle
      // and a red lamp. Raised to the eye while filming, on the shoulder
      // otherwise, on the floor beside him while his hands are busy.
      float left, top;
      const bool filming = pose.arms == PersonPose::Hold && pose.item == PersonPose::NoItem;
      if (pose.body == PersonPose::Asleep || pose.item != PersonPose::NoItem) {
        left = f.X(0.7f);
        top = f.Y(8.3f);
      } else if (filming) {
        left = f.X(0.05f);
        top = f.Y(0.75f);
      } else {
        left = f.X(0.45f);
        top = f.Y(1.85f);
      }
      const uint32_t body = 0xFF3A3A40u;
      c.FillRoundRect(left, top, left + 1.95f * u, top + 1.2f * u, 0.2f * u, body);
      c.FillRect(left + 0.4f * u, top - 0.3f * u, left + 1.4f * u, top, 0xFF55555Cu);
      c.FillEllipse(left + 0.65f * u, top + 0.62f * u, 0.48f * u, 0.48f * u, 0xFF15151Au);
      c.FillEllipse(left + 0.65f * u, top + 0.62f * u, 0.3f * u, 0.3f * u, 0xFF4A7AB0u);
      c.FillEllipse(left + 0.55f * u, top + 0.5f * u, 0.1f * u, 0.1f * u, 0xFFD8E8FFu);
      c.FillEllipse(left + 1.6f * u, top + 0.3f * u, 0.14f * u, 0.14f * u, 0xFFE03030u);
      break;
    }
    case Carried::Megaphone: {
      // A cone from the hand toward the right, at the mouth while directing.
      const float ax = pose.arms == PersonPose::ToMouth ? f.X(0.55f) : hx, ay = pose.arms == PersonPose::ToMouth ? f.Y(1.7f) : hy;
      c.FillPolygon({{ax - 0.1f * u, ay - 0.2f * u}, {ax + 1.3f * u, ay - 0.6f * u}, {ax + 1.3f * u, ay + 0.6f * u},
                     {ax - 0.1f * u, ay + 0.2f * u}},
                    0xFFF2C200u);
      c.FillEllipse(ax + 1.3f * u, ay, 0.15f * u, 0.6f * u, 0xFFB08A00u);
      break;
    }
    case Carried::Notebook:
      c.FillRect(hx - 0.4f * u, hy - 0.6f * u, hx + 0.4f * u, hy + 0.4f * u, 0xFF8E3B46u);
      c.FillRect(hx - 0.3f * u, hy - 0.5f * u, hx + 0.3f * u, hy + 0.3f * u, 0xFFF7F4E8u);
      break;
    case Carried::Scissors:
      c.Line(hx, hy, hx + 0.7f * u, hy - 0.8f * u, 0.12f * u, 0xFFB8C0C8u);
      c.Line(hx, hy, hx + 0.9f * u, hy - 0.5f * u, 0.12f * u, 0xFFB8C0C8u);
      c.FillRing(hx - 0.1f * u, hy + 0.15f * u, 0.18f * u, 0.18f * u, 0.08f * u, 0xFFD03030u);
      break;
    case Carried::Brush:
      c.Line(hx, hy, hx + 0.3f * u, hy - 1.0f * u, 0.14f * u, 0xFF202020u);
      c.FillEllipse(hx + 0.35f * u, hy - 1.1f * u, 0.18f * u, 0.28f * u, 0xFFF0A0C0u);
      break;
    case Carried::Mop:
      c.Line(hx, hy - 2.2f * u, hx + 0.3f * u, f.Y(9.3f), 0.18f * u, 0xFFA67C52u);
      c.FillRoundRect(hx - 0.5f * u, f.Y(9.2f), hx + 1.0f * u, f.Y(9.9f), 0.2f * u, 0xFFD8D8C8u);
      break;
    case Carried::Ladle:
      c.Line(hx, hy, hx + 0.2f * u, hy - 1.2f * u, 0.12f * u, 0xFF9AA0A8u);
      c.FillEllipse(hx + 0.2f * u, hy - 1.3f * u, 0.3f * u, 0.22f * u, 0xFF9AA0A8u);
      break;
    case Carried::AutographBook:
      c.FillRect(hx - 0.45f * u, hy - 0.7f * u, hx + 0.45f * u, hy + 0.3f * u, 0xFFFF66CCu);
      c.FillStar(hx, hy - 0.2f * u, 0.3f * u, 0.13f * u, 5, 0xFFFFF080u);
      break;
  }
}

// Marks of the mood beside the head: steam of anger, hearts of joy, the
// "z"s of sleep.
void MoodMarks(Canvas& c, const Frame& f, const PersonPose& pose) {
  const float u = f.u;
  if (pose.steam) {
    for (int k = -1; k <= 1; k += 2) {
      const float x0 = f.X(k * 1.35f), y0 = f.Y(0.55f) - 0.15f * u * float(pose.frame % 2);
      c.FillEllipse(x0, y0, 0.3f * u, 0.22f * u, 0xE0F0F0F0u);
      c.FillEllipse(x0 + k * 0.35f * u, y0 - 0.3f * u, 0.22f * u, 0.18f * u, 0xE0F0F0F0u);
    }
    c.FillEllipse(f.X(0), f.Y(1.2f), 0.8f * u, 0.9f * u, 0x40FF2020u);
  }
  if (pose.hearts) {
    const float bob = 0.2f * u * float(pose.frame % 2);
    for (int k = -1; k <= 1; k += 2) {
      const float hx = f.X(k * 1.5f), hy = f.Y(0.5f) - bob;
      c.FillEllipse(hx - 0.13f * u, hy, 0.16f * u, 0.16f * u, 0xFFE03050u);
      c.FillEllipse(hx + 0.13f * u, hy, 0.16f * u, 0.16f * u, 0xFFE03050u);
      c.FillPolygon({{hx - 0.28f * u, hy + 0.05f * u}, {hx + 0.28f * u, hy + 0.05f * u}, {hx, hy + 0.38f * u}},
                    0xFFE03050u);
    }
  }
  if (pose.body == PersonPose::Asleep) {
    const float shift = 0.2f * u * float(pose.frame % 2);
    for (int i = 0; i < 2; ++i) {
      const float s = (0.3f + 0.12f * i) * u, zx = f.X(1.3f + 0.5f * i), zy = f.Y(0.8f - 0.6f * i) - shift;
      c.Line(zx - s, zy - s, zx + s, zy - s, 0.08f * u, 0xFF3050A0u);
      c.Line(zx + s, zy - s, zx - s, zy + s, 0.08f * u, 0xFF3050A0u);
      c.Line(zx - s, zy + s, zx + s, zy + s, 0.08f * u, 0xFF3050A0u);
    }
  }
}

// A dark rim around everything painted in the box, so that a figure reads
// against any floor.
void Rim(Canvas& c, int x0, int y0, int x1, int y1, float width) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(c.width, x1);
  y1 = std::min(c.height, y1);
  if (x1 <= x0 || y1 <= y0) return;
  const int w = x1 - x0, h = y1 - y0, reach = std::max(1, int(std::ceil(width)));
  std::vector<uint8_t> alpha(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(c.At(x0 + x, y0 + y) >> 24);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alpha[size_t(y) * size_t(w) + size_t(x)] >= 200) continue;
      int best = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || dx * dx + dy * dy > reach * reach) continue;
          best = std::max(best, int(alpha[size_t(ny) * size_t(w) + size_t(nx)]));
        }
      }
      if (best > 0) c.Blend(x0 + x, y0 + y, WithAlpha(kPeopleInk, 255), float(best) / 255.0f * 0.85f);
    }
  }
}

// The floor's smile (Face, still): the mouth a full beard is open around.
bool InFloorSmile(const Frame& f, float px, float py) {
  const float dx = (px - f.X(0)) / (0.34f * f.u), dy = (py - f.Y(1.52f)) / (0.26f * f.u);
  return dx * dx + dy * dy <= 1.0f && py >= f.Y(1.51f);
}

// The five beards the hair station offers, each of its own shape where it
// grows: a broad moustache over the lip; a pointed goatee on the chin alone;
// a chin strap along the jaw from ear to ear, the lip and chin left bare; a
// full beard over cheeks, jaw and lip; and none, the face shaven (the look
// every actor starts with). Each is drawn whole, then left open where
// `mouth` holds (pixel coordinates): the mouth shows through it, never the
// skin around the mouth.
void PaintBeard(Canvas& c, const Frame& f, int style, uint32_t beard,
                const std::function<bool(float, float)>& mouth) {
  const float u = f.u;
  Canvas b(c.width, c.height);
  auto moustache = [&] {
    b.FillPolygon({{f.X(-0.5f), f.Y(1.56f)}, {f.X(-0.08f), f.Y(1.4f)}, {f.X(0), f.Y(1.46f)}, {f.X(0.08f), f.Y(1.4f)},
                   {f.X(0.5f), f.Y(1.56f)}, {f.X(0.42f), f.Y(1.62f)}, {f.X(0), f.Y(1.55f)}, {f.X(-0.42f), f.Y(1.62f)}},
                  beard);
  };
  // Inside the face's outline (the head layer's) and over the neck below
  // the chin: a beard never lies over the hair beside the face.
  auto inFace = [&](float px, float py) {
    const float dx = (px - f.X(0)) / (0.82f * u), dy = (py - f.Y(1.2f)) / (0.92f * u);
    return dx * dx + dy * dy <= 1.0f || (py > f.Y(1.9f) && std::fabs(px - f.X(0)) < 0.3f * u);
  };
  switch (style) {
    case 0:
      moustache();
      break;
    case 1:
      b.FillPolygon({{f.X(-0.22f), f.Y(1.78f)}, {f.X(0.22f), f.Y(1.78f)}, {f.X(0.12f), f.Y(2.2f)}, {f.X(0), f.Y(2.42f)},
                     {f.X(-0.12f), f.Y(2.2f)}},
                    beard);
      break;
    case 2:
      // A band along the jaw from below the cheekbones, a fifth of a length
      // wide at the chin and narrowing up the cheeks.
      b.Fill(f.X(-0.86f), f.Y(1.3f), f.X(0.86f), f.Y(2.25f), [&](float px, float py) {
        const float dx = (px - f.X(0)) / (0.84f * u), dy = (py - f.Y(1.2f)) / (1.0f * u);
        const float ix = (px - f.X(0)) / (0.66f * u), iy = (py - f.Y(1.12f)) / (0.86f * u);
        return dx * dx + dy * dy <= 1.0f && ix * ix + iy * iy > 1.0f && py >= f.Y(1.4f) && inFace(px, py);
      }, beard);
      break;
    case 3:
      b.Fill(f.X(-0.88f), f.Y(1.1f), f.X(0.88f), f.Y(2.55f), [&](float px, float py) {
        const float dx = (px - f.X(0)) / (0.86f * u), dy = (py - f.Y(1.3f)) / (1.2f * u);
        return dx * dx + dy * dy <= 1.0f && py >= f.Y(1.25f) && inFace(px, py);
      }, beard);
      moustache();
      break;
    default:
      break;
  }
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = b.At(x, y);
      if (!(p >> 24)) continue;
      // Open only around the mouth: a moustache or a goatee keeps its shape.
      if (style == 3 && mouth && mouth(float(x) + 0.5f, float(y) + 0.5f)) continue;
      c.Blend(x, y, p | 0xFF000000u, float(p >> 24) / 255.0f);
    }
  }
}

}  // namespace

PersonPose PoseOf(const std::string& a, int frame, int frames, Carried carried) {
  PersonPose pose;
  pose.frame = frame;
  pose.frames = std::max(1, frames);
  if (NameHas(a, "sit_front")) pose.body = PersonPose::SitFront;
  if (NameHas(a, "sit_side")) pose.body = PersonPose::SitSide;
  if (NameHas(a, "walk") || NameHas(a, "leave") || NameHas(a, "appear")) pose.body = PersonPose::Walk;
  if (NameHas(a, "walk_back") || NameHas(a, "working_back")) pose.facing = PersonPose::Back;
  if (NameHas(a, "walk_side")) pose.facing = PersonPose::Side;
  if (a == "sleep") {
    pose.body = PersonPose::Asleep;
    pose.face = PersonPose::Closed;
  }
  if (NameHas(a, "hello") || (NameHas(a, "leave") && !NameHas(a, "angry")) || a == "disappear") pose.arms = PersonPose::Wave;
  if (NameHas(a, "happy") || a == "win" || a == "scorewin" || a == "recive") {
    pose.arms = PersonPose::Up;
    pose.hearts = true;
  }
  if (NameHas(a, "angry") || a == "lose" || a == "scorelose") {
    pose.arms = PersonPose::Hips;
    pose.face = PersonPose::Frown;
  }
  if (NameHas(a, "veryangry") || NameHas(a, "very_angry") || NameHas(a, "very+very") || NameHas(a, "very very") ||
      NameHas(a, "leaveangry")) {
    pose.arms = PersonPose::Fists;
    pose.face = PersonPose::Frown;
    pose.steam = true;
  }
  if (NameHas(a, "idle02")) pose.face = PersonPose::Flat;
  if (NameHas(a, "eating")) {
    pose.arms = PersonPose::ToMouth;
    pose.item = PersonPose::Sandwich;
    pose.face = PersonPose::Open;
  }
  if (NameHas(a, "drinking")) {
    pose.arms = PersonPose::ToMouth;
    pose.item = PersonPose::Cup;
  }
  if (NameHas(a, "reading")) {
    pose.arms = PersonPose::Hold;
    pose.item = PersonPose::Script;
  }
  if (NameHas(a, "autograph") || a == "writing") {
    pose.arms = PersonPose::Forward;
    pose.item = PersonPose::Pen;
  }
  if (NameHas(a, "acting")) {
    pose.arms = PersonPose::Spread;
    pose.face = PersonPose::Open;
    if (NameHas(a, "sad") || NameHas(a, "negativity") || NameHas(a, "fear")) pose.face = PersonPose::Frown;
    if (NameHas(a, "inlove") || NameHas(a, "happy") || NameHas(a, "positivity")) pose.hearts = NameHas(a, "inlove");
    if (NameHas(a, "angry")) pose.arms = PersonPose::Fists;
  }
  if (a == "typing" || a == "cooking" || a == "cut" || a == "work" || a == "cleaning" || NameHas(a, "working") ||
      a == "cleanup") {
    pose.arms = PersonPose::Forward;
  }
  if (a == "fixing") {
    pose.arms = PersonPose::Forward;
    pose.item = PersonPose::Wrench;
  }
  if (a == "filming") pose.arms = PersonPose::Hold;
  if (a == "calm") pose.arms = PersonPose::Spread;
  if (a == "directing") pose.arms = PersonPose::ToMouth;
  if (NameHas(a, "alert_promps")) pose.arms = PersonPose::Point;
  if (a == "shutdown") {
    pose.arms = PersonPose::Crossed;
    pose.face = pose.frame * 2 >= pose.frames ? PersonPose::Closed : PersonPose::Frown;
  }
  if (a == "waiting") pose.arms = PersonPose::Hold;
  // Carrying things: the hands out at the sides, where the floor hangs
  // what she holds.
  if (NameHas(a, "_item")) pose.arms = PersonPose::Spread;
  if (carried == Carried::Camera && pose.arms == PersonPose::Down && pose.body != PersonPose::Asleep) {
    pose.arms = PersonPose::Shoulder;
  }
  if (carried == Carried::Megaphone && pose.arms == PersonPose::Down) pose.arms = PersonPose::Hold;
  return pose;
}

PersonLook CharacterLook(const std::string& who, uint32_t colour) {
  PersonLook look;
  look.top = colour;
  if (who == "dorov") {
    // The heroine: red hair in a ponytail, an orange dress, a green scarf.
    look.hair = 0xFFB8442Au;
    look.hairStyle = HairStyle::Ponytail;
    look.top = 0xFFE36C0Au;
    look.skirt = true;
    look.scarf = true;
    look.accent = 0xFF2E9E5Au;
    look.shoes = 0xFF7A2A10u;
  } else if (who == "hungryman") {
    // The camera man: a cap, a grey jacket over a big belly, his camera.
    look.hair = 0xFF4A3A30u;
    look.top = 0xFF7F7F7Fu;
    look.legs = 0xFF30406Au;
    look.hat = Headwear::Cap;
    look.hatColour = 0xFF2E5A9Au;
    look.beard = true;
    look.carried = Carried::Camera;
  } else if (who == "auntdodir") {
    // The director: grey bun, purple suit, yellow scarf, megaphone.
    look.hair = 0xFFB8B8C0u;
    look.hairStyle = HairStyle::Bun;
    look.top = 0xFF7030A0u;
    look.legs = 0xFF4A2070u;
    look.skirt = true;
    look.scarf = true;
    look.accent = 0xFFF2C200u;
    look.glasses = true;
    look.carried = Carried::Megaphone;
  } else if (who == "writer") {
    // The writer: glasses, a teal cardigan, a beret.
    look.hair = 0xFF2A2A2Au;
    look.top = 0xFF31859Cu;
    look.glasses = true;
    look.hat = Headwear::Beret;
    look.hatColour = 0xFF202020u;
    look.carried = Carried::Notebook;
  } else if (who == "critic") {
    look.hair = 0xFF808080u;
    look.top = 0xFF262626u;
    look.legs = 0xFF202020u;
    look.tie = true;
    look.glasses = true;
    look.hairStyle = HairStyle::Bald;
    look.carried = Carried::Notebook;
  } else if (who == "fan") {
    look.hair = 0xFFE0B040u;
    look.hairStyle = HairStyle::Curly;
    look.top = 0xFFFF66CCu;
    look.legs = 0xFF4060A0u;
    look.carried = Carried::AutographBook;
  } else if (who == "helper_cook") {
    // The cook in white: white jacket and hat, a red neckerchief, a ladle.
    look.top = 0xFFF4F4F4u;
    look.legs = 0xFF505050u;
    look.hat = Headwear::ChefHat;
    look.scarf = true;
    look.accent = 0xFFD03030u;
    look.carried = Carried::Ladle;
  } else if (who == "helper_hair") {
    look.hair = 0xFF202020u;
    look.hairStyle = HairStyle::Spiky;
    look.top = 0xFFFFC000u;
    look.apron = true;
    look.accent = 0xFF202020u;
    look.carried = Carried::Scissors;
  } else if (who == "helper_makeup") {
    look.hair = 0xFF6A3A20u;
    look.hairStyle = HairStyle::Long;
    look.top = 0xFFFF99CCu;
    look.skirt = true;
    look.carried = Carried::Brush;
  } else if (who == "helper_cleaner") {
    look.top = 0xFF00B050u;
    look.legs = 0xFF00904Au;
    look.hat = Headwear::Cap;
    look.hatColour = 0xFF00904Au;
    look.carried = Carried::Mop;
  }
  return look;
}

namespace {

// The cast as the floor draws them, in the order of the game data's actor
// ids: each a face, a hair style and colour, a build and clothes of their own.
struct CastLook {
  CastMember member;
  uint32_t skin, hair;
  HairStyle style;
};

const std::vector<CastLook>& CastLooks() {
  static const std::vector<CastLook> kCast = {
      {{"mara", true, 0xFFC0504Du}, 0xFFF1C6A8u, 0xFF784828u, HairStyle::Long},
      {{"jorek", false, 0xFF4F81BDu}, 0xFFE0B090u, 0xFF282018u, HairStyle::Short},
      {{"vela", true, 0xFF9BBB59u}, 0xFFC68E6Au, 0xFF1E1410u, HairStyle::Bun},
      {{"bram", false, 0xFF8064A2u}, 0xFF9A6A4Au, 0xFF181010u, HairStyle::Curly},
      {{"tobin", false, 0xFF4BACC6u}, 0xFFF5D0B5u, 0xFFD8A040u, HairStyle::Spiky},
      {{"ilsa", true, 0xFF1ABC9Cu}, 0xFFEAC0A0u, 0xFF281E19u, HairStyle::Long},
      {{"nessa", true, 0xFFD45FA8u}, 0xFF8D5A3Cu, 0xFFC08A3Eu, HairStyle::Curly},
      {{"orvel", false, 0xFF9C8A2Eu}, 0xFFE8BC98u, 0xFFA8A8A8u, HairStyle::Bald},
      {{"kesti", true, 0xFF2E3F7Au}, 0xFFF6D8C4u, 0xFFF0D27Au, HairStyle::Short},
  };
  return kCast;
}

const CastLook* CastLookOf(const std::string& actor) {
  for (const CastLook& look : CastLooks()) {
    if (look.member.name == actor) return &look;
  }
  return nullptr;
}

struct ActorBasics {
  uint32_t skin, hair;
  HairStyle style;
  bool woman;
};

ActorBasics BasicsOf(const std::string& actor) {
  const CastLook* cast = CastLookOf(actor);
  return cast ? ActorBasics{cast->skin, cast->hair, cast->style, cast->member.woman}
              : ActorBasics{0xFFF1C6A8u, 0xFF5A3A22u, HairStyle::Short, false};
}

HairStyle StyleOfGroup(const std::string& group, bool woman) {
  if (group.size() == 3 && group[0] == 'i' && group[1] == 'd') {
    static const HairStyle kWomen[] = {HairStyle::Long, HairStyle::Bun, HairStyle::Ponytail, HairStyle::Curly,
                                       HairStyle::Short};
    static const HairStyle kMen[] = {HairStyle::Short, HairStyle::Spiky, HairStyle::Curly, HairStyle::Bald,
                                     HairStyle::Long};
    const int i = std::clamp(group[2] - '0', 0, 4);
    return woman ? kWomen[i] : kMen[i];
  }
  return BasicsOf(group).style;
}

}  // namespace

const std::vector<CastMember>& Cast() {
  static const std::vector<CastMember> kMembers = [] {
    std::vector<CastMember> members;
    for (const CastLook& look : CastLooks()) members.push_back(look.member);
    return members;
  }();
  return kMembers;
}

const CastMember* CastMemberNamed(const std::string& name) {
  const CastLook* look = CastLookOf(name);
  return look ? &look->member : nullptr;
}

HairStyle ActorHairStyle(const std::string& group, bool woman) { return StyleOfGroup(group, woman); }

PersonLook ActorLook(const std::string& actor, uint32_t cloth) {
  const ActorBasics basics = BasicsOf(actor);
  PersonLook look;
  look.skin = basics.skin;
  look.hair = basics.hair;
  look.hairStyle = basics.style;
  look.top = cloth;
  look.skirt = basics.woman;
  look.legs = basics.woman ? basics.skin : 0xFF3A3F58u;
  return look;
}

void PaintPersonFigure(Canvas& c, float x, float y, float w, float h, const PersonLook& look, const PersonPose& pose) {
  const Frame f = FrameOf(x, y, w, h);
  ArmPath left, right;
  ArmsOf(pose, &left, &right);
  Legs(c, f, look, pose);
  const bool back = pose.facing == PersonPose::Back;
  // Arms behind the body when seen from the back.
  if (back) {
    Arm(c, f, -1, left, look.top, look.skin);
    Arm(c, f, 1, right, look.top, look.skin);
  }
  Torso(c, f, look, pose);
  Head(c, f, look, pose);
  if (!back) {
    Arm(c, f, -1, left, ShadeColour(look.top, 0.92f), look.skin);
    Arm(c, f, 1, right, ShadeColour(look.top, 0.92f), look.skin);
  }
  HeldItem(c, f, pose.item, f.X(right.hx), f.Y(right.hy));
  RoleThing(c, f, look.carried, pose, f.X(-left.hx), f.Y(left.hy));
  MoodMarks(c, f, pose);
  Rim(c, int(x) - 2, int(y) - 2, int(std::ceil(x + w)) + 2, int(std::ceil(y + h)) + 2, std::max(1.0f, h / 100.0f));
}

void PaintPersonPart(Canvas& c, float x, float y, float w, float h, const PersonLook& look, const PersonPose& pose,
                     PersonPart part) {
  const Frame f = FrameOf(x, y, w, h);
  ArmPath left, right;
  ArmsOf(pose, &left, &right);
  const bool back = pose.facing == PersonPose::Back, side = pose.facing == PersonPose::Side;
  switch (part) {
    case PersonPart::Legs:
      Legs(c, f, look, pose);
      break;
    case PersonPart::Torso:
      Torso(c, f, look, pose);
      break;
    case PersonPart::Arms:
      Arm(c, f, -1, left, ShadeColour(look.top, 0.92f), look.skin);
      Arm(c, f, 1, right, ShadeColour(look.top, 0.92f), look.skin);
      break;
    case PersonPart::HairBack:
      if (back || side) {
        HairBack(c, f, look.hairStyle, look.hair, back, side);
      } else {
        HairBehindFace(c, f, look.hairStyle, look.hair);
      }
      break;
    case PersonPart::HeadSkin:
      c.FillEllipse(f.X(-0.84f), f.Y(1.2f), 0.14f * f.u, 0.22f * f.u, ShadeColour(look.skin, 0.92f));
      c.FillEllipse(f.X(0.84f), f.Y(1.2f), 0.14f * f.u, 0.22f * f.u, ShadeColour(look.skin, 0.92f));
      c.FillEllipse(f.X(0), f.Y(1.2f), 0.82f * f.u, 0.92f * f.u, look.skin);
      break;
    case PersonPart::Face:
      if (!back) Face(c, f, look, pose, side);
      break;
    case PersonPart::HairFront:
      HairFront(c, f, look.hairStyle, look.hair, back, side);
      break;
    case PersonPart::Glasses:
      if (back) break;
      for (int k = -1; k <= 1; k += 2) {
        c.FillRing(f.X(k * 0.32f), f.Y(1.15f), 0.24f * f.u, 0.2f * f.u, 0.07f * f.u, kPeopleInk);
      }
      c.Line(f.X(-0.1f), f.Y(1.12f), f.X(0.1f), f.Y(1.12f), 0.06f * f.u, kPeopleInk);
      break;
  }
}

uint32_t FigureSkin(const std::string& who) {
  if (CastLookOf(who)) return BasicsOf(who).skin;
  static const std::map<std::string, uint32_t> kBuilds = {
      {"figure_tan_slim", 0xFFC68E6Au}, {"figure_brown_slim", 0xFF8D5A3Cu}, {"figure_brown_broad", 0xFF9A6A4Au}};
  const auto build = kBuilds.find(who);
  return build != kBuilds.end() ? build->second : PersonLook().skin;
}

bool PaintActorLayer(Canvas& c, float x, float y, float w, float h, const std::string& list, const std::string& group,
                     bool woman, const PersonPose& pose, bool ownHairTinted) {
  const Frame f = FrameOf(x, y, w, h);
  const float u = f.u;
  if (list == "body") {
    // Everything but the face, the hair and the clothes over the torso,
    // which the layers above bring: legs, shoes, neck, arms and hands, in
    // the skin of the build or the actor the group names.
    PersonLook look;
    look.skin = FigureSkin(group);
    look.skirt = woman;
    look.legs = woman ? look.skin : 0xFF3A3F58u;
    look.top = woman ? look.skin : 0xFFDADADAu;
    ArmPath left, right;
    ArmsOf(pose, &left, &right);
    Legs(c, f, look, pose);
    Torso(c, f, look, pose);
    c.FillEllipse(f.X(0), f.Y(1.2f), 0.82f * u, 0.92f * u, look.skin);
    Arm(c, f, -1, left, look.skin, look.skin);
    Arm(c, f, 1, right, look.skin, look.skin);
    HeldItem(c, f, pose.item, f.X(right.hx), f.Y(right.hy));
    MoodMarks(c, f, pose);
    Rim(c, int(x) - 2, int(y) - 2, int(std::ceil(x + w)) + 2, int(std::ceil(y + h)) + 2, std::max(1.0f, h / 100.0f));
    return true;
  }
  if (list == "head" || list == "face") {
    // The face below the hairline, with its ears.
    const ActorBasics basics = BasicsOf(group);
    PersonLook look;
    look.skin = basics.skin;
    look.hair = basics.hair;
    c.FillEllipse(f.X(-0.84f), f.Y(1.2f), 0.14f * u, 0.22f * u, ShadeColour(look.skin, 0.92f));
    c.FillEllipse(f.X(0.84f), f.Y(1.2f), 0.14f * u, 0.22f * u, ShadeColour(look.skin, 0.92f));
    c.Fill(f.X(-0.82f), f.Y(0.72f), f.X(0.82f), f.Y(2.15f), [&](float px, float py) {
      const float dx = (px - f.X(0)) / (0.82f * u), dy = (py - f.Y(1.2f)) / (0.92f * u);
      return dx * dx + dy * dy <= 1.0f && py >= f.Y(0.78f);
    }, look.skin);
    PersonPose still;
    Face(c, f, look, still, false);
    return true;
  }
  if (list == "hair") {
    // An actor's own hair in its own colour (the game tints it white); a
    // style chosen at the hair station white, for the colour it is given.
    // (A figure whose game tints the actor's own hair draws it white too.)
    const HairStyle style = StyleOfGroup(group, woman);
    const bool own = !(group.size() == 3 && group[0] == 'i' && group[1] == 'd') && !ownHairTinted;
    const uint32_t hair = own ? BasicsOf(group).hair : kPeopleWhite;
    // The layer lies over the face and the neck: of what falls behind the
    // head, only what shows beside them.
    HairBehindFace(c, f, style, own ? ShadeColour(hair, 0.9f) : 0xFFE8E8E8u);
    HairFront(c, f, style, hair, false);
    // A parting, a shade of the hair (in white, where the tint will show
    // it); curls part nowhere.
    if (style != HairStyle::Bald && style != HairStyle::Curly) {
      c.Line(f.X(0.15f), f.Y(0.3f), f.X(0.3f), f.Y(0.72f), 0.07f * u, own ? ShadeColour(hair, 0.75f) : 0xFFB8B8B8u);
    }
    return true;
  }
  if (list == "cloth") {
    // Clothes white to be tinted (an actor's own clothes, worn untinted
    // where the game dresses the cast as themselves, in the actor's own
    // colour). The wardrobe's ten cuts read apart by their outline, not
    // only by their folds: a skirt to the knee, a short one or a gown to the
    // floor, bare shoulders, a jacket over the hips or a coat over the knees,
    // and each its own bold marks. (One picture serves every pose: nothing
    // follows the arms or the legs.)
    const CastMember* own = CastMemberNamed(group);
    const uint32_t cloth = own ? own->clothes : kPeopleWhite;
    // A shade off the labels' light colour, which the check for labels reads.
    const uint32_t skirt = !own ? 0xFFF2F2F2u : ShadeColour(cloth, 0.88f);
    const uint32_t fold = !own ? 0xFFBDBDBDu : ShadeColour(cloth, 0.75f);
    const uint32_t dark = !own ? 0xFF8C8C8Cu : ShadeColour(cloth, 0.55f);
    const bool standing = pose.body == PersonPose::Stand || pose.body == PersonPose::Walk;
    // The top from the shoulders, with its sleeves' caps; a gown leaves the
    // shoulders bare above a straight neckline, a pinafore's and overalls'
    // bib begins on the chest: above them the figure's own body shows (a
    // woman's bare shoulders, a man's shirt).
    const float from = group == "gown" ? 3.15f : group == "pinafore" ? 3.4f : group == "overalls" ? 3.8f : 2.55f;
    const float at = (from - 2.55f) / (5.8f - 2.55f), half = 1.45f - 0.25f * at;
    const float inset = from > 3.3f ? 0.5f : 0;
    c.FillPolygon({{f.X(-half + inset), f.Y(from)}, {f.X(half - inset), f.Y(from)}, {f.X(1.2f), f.Y(5.8f)},
                   {f.X(-1.2f), f.Y(5.8f)}},
                  cloth);
    if (from == 2.55f) {
      c.FillEllipse(f.X(-1.25f), f.Y(2.9f), 0.5f * u, 0.48f * u, cloth);
      c.FillEllipse(f.X(1.25f), f.Y(2.9f), 0.5f * u, 0.48f * u, cloth);
      c.FillPolygon({{f.X(-0.45f), f.Y(2.55f)}, {f.X(0.45f), f.Y(2.55f)}, {f.X(0), f.Y(3.2f)}}, 0xFFF1C6A8u);
    }
    // Skirts: to the knee, a short straight one, or a gown to the floor.
    auto skirtTo = [&](float hem, float flare) {
      c.FillPolygon({{f.X(-1.2f), f.Y(5.3f)}, {f.X(1.2f), f.Y(5.3f)}, {f.X(flare), f.Y(hem)}, {f.X(-flare), f.Y(hem)}},
                    skirt);
    };
    const float knee = standing ? 7.5f : 7.2f;
    if (group == "nurse") {
      if (woman) skirtTo(knee, 1.7f);
      // A bold cross on the chest.
      c.FillRect(f.X(-0.16f), f.Y(3.3f), f.X(0.16f), f.Y(4.5f), dark);
      c.FillRect(f.X(-0.6f), f.Y(3.74f), f.X(0.6f), f.Y(4.06f), dark);
    } else if (group == "gown") {
      if (woman) skirtTo(9.55f, 2.2f);
      c.FillRect(f.X(-1.3f), f.Y(5.0f), f.X(1.3f), f.Y(5.35f), dark);
    } else if (group == "dress") {
      // A round neckline, a wide belt and a flared skirt with a dark hem.
      if (woman) {
        skirtTo(knee, 2.15f);
        c.FillPolygon({{f.X(-2.0f), f.Y(knee - 0.45f)}, {f.X(2.0f), f.Y(knee - 0.45f)}, {f.X(2.15f), f.Y(knee)},
                       {f.X(-2.15f), f.Y(knee)}},
                      dark);
      }
      c.FillRing(f.X(0), f.Y(2.75f), 0.55f * u, 0.32f * u, 0.1f * u, fold);
      c.FillRect(f.X(-1.25f), f.Y(4.9f), f.X(1.25f), f.Y(5.35f), dark);
    } else if (group == "blouse") {
      // A big collar, buttons, a short straight skirt in a darker shade.
      if (woman) {
        c.FillPolygon({{f.X(-1.2f), f.Y(5.3f)}, {f.X(1.2f), f.Y(5.3f)}, {f.X(1.3f), f.Y(6.6f)}, {f.X(-1.3f), f.Y(6.6f)}},
                      dark);
      }
      c.FillPolygon({{f.X(-0.85f), f.Y(2.5f)}, {f.X(0), f.Y(3.0f)}, {f.X(-0.5f), f.Y(3.5f)}}, fold);
      c.FillPolygon({{f.X(0.85f), f.Y(2.5f)}, {f.X(0), f.Y(3.0f)}, {f.X(0.5f), f.Y(3.5f)}}, fold);
      for (int i = 0; i < 4; ++i) c.FillEllipse(f.X(0), f.Y(3.5f + 0.45f * i), 0.1f * u, 0.1f * u, dark);
    } else if (group == "pinafore") {
      // A bib on two straps over bare shoulders, a short pleated skirt.
      if (woman) {
        skirtTo(6.8f, 1.9f);
        for (int i = -3; i <= 3; ++i) {
          c.Line(f.X(0.3f * i), f.Y(5.6f), f.X(0.52f * i), f.Y(6.75f), 0.1f * u, fold);
        }
      }
      c.Line(f.X(-0.8f), f.Y(2.5f), f.X(-0.7f), f.Y(3.4f), 0.22f * u, dark);
      c.Line(f.X(0.8f), f.Y(2.5f), f.X(0.7f), f.Y(3.4f), 0.22f * u, dark);
      c.FillRect(f.X(-0.7f), f.Y(3.9f), f.X(0.7f), f.Y(4.5f), fold);
    } else if (group == "busdriver") {
      // Shoulder boards, a dark tie and two breast pockets.
      for (int k = -1; k <= 1; k += 2) {
        c.FillRect(f.X(k * 1.5f), f.Y(2.6f), f.X(k * 0.8f), f.Y(2.85f), dark);
        c.FillRect(f.X(k * 0.35f), f.Y(3.4f), f.X(k * 0.95f), f.Y(4.0f), fold);
      }
      c.FillPolygon({{f.X(-0.16f), f.Y(2.8f)}, {f.X(0.16f), f.Y(2.8f)}, {f.X(0.24f), f.Y(4.4f)}, {f.X(0), f.Y(4.7f)},
                     {f.X(-0.24f), f.Y(4.4f)}},
                    dark);
    } else if (group == "suit") {
      // Dark lapels down to the buttons, a jacket whose hem comes over the
      // hips.
      c.FillPolygon({{f.X(-1.22f), f.Y(5.5f)}, {f.X(1.22f), f.Y(5.5f)}, {f.X(1.3f), f.Y(6.5f)}, {f.X(-1.3f), f.Y(6.5f)}},
                    cloth);
      c.FillPolygon({{f.X(-0.5f), f.Y(2.55f)}, {f.X(-0.05f), f.Y(4.6f)}, {f.X(-0.75f), f.Y(3.2f)}}, dark);
      c.FillPolygon({{f.X(0.5f), f.Y(2.55f)}, {f.X(0.05f), f.Y(4.6f)}, {f.X(0.75f), f.Y(3.2f)}}, dark);
      c.FillPolygon({{f.X(-0.15f), f.Y(2.9f)}, {f.X(0.15f), f.Y(2.9f)}, {f.X(0), f.Y(4.2f)}}, 0xFF707070u);
      for (int i = 0; i < 2; ++i) c.FillEllipse(f.X(0), f.Y(4.9f + 0.55f * i), 0.12f * u, 0.12f * u, dark);
    } else if (group == "sweater") {
      // Broad stripes across the body, ribbed at the neck.
      c.FillRing(f.X(0), f.Y(2.7f), 0.5f * u, 0.28f * u, 0.12f * u, fold);
      for (int i = 0; i < 3; ++i) c.FillRect(f.X(-1.35f), f.Y(3.3f + 0.85f * i), f.X(1.35f), f.Y(3.7f + 0.85f * i), dark);
    } else if (group == "overalls") {
      // Straps down to a bib with a pocket over the shirt, and a wide
      // waistband.
      c.Line(f.X(-0.8f), f.Y(2.5f), f.X(-0.7f), f.Y(3.8f), 0.22f * u, dark);
      c.Line(f.X(0.8f), f.Y(2.5f), f.X(0.7f), f.Y(3.8f), 0.22f * u, dark);
      c.FillRect(f.X(-0.4f), f.Y(4.2f), f.X(0.4f), f.Y(4.8f), dark);
      c.FillRect(f.X(-1.22f), f.Y(5.2f), f.X(1.22f), f.Y(5.8f), fold);
    } else if (group == "labcoat") {
      // A long open coat over the knees: its front edges, lapels and a
      // breast pocket.
      c.FillPolygon({{f.X(-1.25f), f.Y(5.5f)}, {f.X(1.25f), f.Y(5.5f)}, {f.X(1.55f), f.Y(standing ? 8.0f : 7.2f)},
                     {f.X(-1.55f), f.Y(standing ? 8.0f : 7.2f)}},
                    cloth);
      c.Line(f.X(0), f.Y(3.2f), f.X(0), f.Y(standing ? 8.0f : 7.2f), 0.14f * u, dark);
      c.FillPolygon({{f.X(-0.5f), f.Y(2.6f)}, {f.X(-0.1f), f.Y(3.8f)}, {f.X(-0.6f), f.Y(3.4f)}}, fold);
      c.FillPolygon({{f.X(0.5f), f.Y(2.6f)}, {f.X(0.1f), f.Y(3.8f)}, {f.X(0.6f), f.Y(3.4f)}}, fold);
      c.FillRect(f.X(-1.0f), f.Y(3.5f), f.X(-0.45f), f.Y(3.85f), dark);
    } else {
      // The actor's own clothes, or a role's: a plain top and skirt.
      if (woman) skirtTo(knee, 1.7f);
      c.Line(f.X(0), f.Y(3.2f), f.X(0), f.Y(5.6f), 0.07f * u, fold);
      if (woman) {
        c.Line(f.X(-0.5f), f.Y(5.8f), f.X(-0.7f), f.Y(knee - 0.2f), 0.07f * u, fold);
        c.Line(f.X(0.5f), f.Y(5.8f), f.X(0.7f), f.Y(knee - 0.2f), 0.07f * u, fold);
      }
    }
    return true;
  }
  if (list == "beard") {
    // An actress has no beard: whatever beard the hair station picks for
    // her, its group draws nothing.
    if (woman || group.compare(0, 4, "none") == 0) return true;
    PaintBeard(c, f, group.empty() ? 0 : group.back() - '0', kPeopleWhite,
               [&](float px, float py) { return InFloorSmile(f, px, py); });
    return true;
  }
  if (list == "glasses") {
    if (group != "glasses") return true;
    for (int k = -1; k <= 1; k += 2) c.FillRing(f.X(k * 0.32f), f.Y(1.15f), 0.25f * u, 0.2f * u, 0.07f * u, kPeopleInk);
    c.Line(f.X(-0.1f), f.Y(1.12f), f.X(0.1f), f.Y(1.12f), 0.06f * u, kPeopleInk);
    return true;
  }
  if (list == "promps") {
    if (group == "none") return true;
    // A bottle of spring water in the left hand (the drinks' special
    // feature): blue cap, clear glass, a white label.
    c.FillRoundRect(f.X(-2.15f), f.Y(4.55f), f.X(-1.75f), f.Y(4.75f), 0.05f * u, 0xFF2F6FB8u);
    c.FillRoundRect(f.X(-2.3f), f.Y(4.75f), f.X(-1.6f), f.Y(6.1f), 0.2f * u, 0xFFA8D4F0u);
    c.FillRect(f.X(-2.3f), f.Y(5.2f), f.X(-1.6f), f.Y(5.6f), 0xFFF7F7F7u);
    return true;
  }
  if (list == "male") {
    // The belt: a broad build a broader one.
    const bool broad = group.size() >= 5 && group.compare(group.size() - 5, 5, "broad") == 0;
    const float half = broad ? 1.3f : 1.1f;
    c.FillRect(f.X(-half), f.Y(5.45f), f.X(half), f.Y(broad ? 5.85f : 5.7f), 0xFF4A3020u);
    c.FillRect(f.X(-0.2f), f.Y(5.45f), f.X(0.2f), f.Y(5.75f), 0xFFD8B040u);
    return true;
  }
  return false;
}

void PaintBeardLayer(Canvas& c, float x, float y, float w, float h, int style,
                     const std::function<bool(float, float)>& mouth) {
  PaintBeard(c, FrameOf(x, y, w, h), style, kPeopleWhite, mouth);
}

}  // namespace zvanim
