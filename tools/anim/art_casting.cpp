/*
 * Paints the casting screen's pictures onto a canvas the caller has sized. The Paint functions at
 * the end choose the parts, and the helpers before them draw a card, seat, emblem, padlock or
 * portrait in layers, back to front, so swapping calls changes what is hidden. Emblems and
 * padlocks scale with a given size, whereas seats and rims are fixed in pixels. Portraits take a
 * person's look from the people painter and cut its figure to a round frame.
 */
#include "anim/art_casting.h"

#include <algorithm>
#include <cmath>

#include "anim/art_people.h"

namespace zvanim {

// Named, not anonymous: the generator is built as one unit with the other
// looks, whose helpers have the same names.
namespace casting_art {

constexpr uint32_t kInk = 0xFF2A2230u, kGold = 0xFFE5C100u, kGoldDark = 0xFF9A7A10u, kWhite = 0xFFFFFFFFu;

// Whether (x, y) lies in the rounded box.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  // Unlike FillRoundRect this does not limit r, so the box must be at least 2r wide and high.
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  const float cx = std::min(std::max(x, x0 + r), x1 - r), cy = std::min(std::max(y, y0 + r), y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The card every role picture is: a stage wall in `colour` under a beam of
// light, a wooden floor along its foot, a dark rim.
void Card(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), r = 12;
  // The darker shape goes down first at full size. The face, inset by 3, then covers all but a
  // 3-pixel rim.
  c.FillRoundRect(0, 0, w, h, r, ShadeColour(colour, 0.55f));
  c.FillRoundRect(3, 3, w - 3, h - 3, r - 2, colour);
  // The light falls from the top on the seats.
  c.Fill(3, 3, w - 3, h * 0.8f,
         [&](float x, float y) {
           // Half the beam's width at this height: 0.18 of the card at the top, 0.42 where the
           // floor begins. On a card 200 wide that is 36 and 84 pixels to each side of the middle.
           const float spread = (w * 0.18f) + (w * 0.3f) * (y / h);
           return InRoundRect(x, y, 3, 3, w - 3, h - 3, r - 2) && std::fabs(x - w / 2) < spread;
         },
         0x26FFF6C8u);
  // The floor is tested against the rounded face, since a plain rectangle would square off the
  // card's lower corners.
  c.Fill(3, h * 0.8f, w - 3, h - 3, [&](float x, float y) { return InRoundRect(x, y, 3, 3, w - 3, h - 3, r - 2); },
         0xFF8C6A40u);
  c.FillRect(6, h * 0.8f, w - 6, h * 0.8f + 3, 0xFFA8845Au);
}

// An empty seat: a ring of dashes round the place a portrait lands.
void Seat(Canvas& c, float cx, float cy) {
  const float radius = 38;
  c.FillEllipse(cx, cy, radius, radius, 0x30FFFFFFu);
  const int dashes = 16;
  // Each dash covers half of its 22.5 degree step, from 0.2 to 0.7 of it. It is a straight chord,
  // short enough to read as part of the circle.
  for (int i = 0; i < dashes; ++i) {
    const float a0 = 6.2831853f * (float(i) + 0.2f) / dashes, a1 = 6.2831853f * (float(i) + 0.7f) / dashes;
    c.Line(cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
           cy + radius * std::sin(a1), 3, 0xD0FFFFFFu);
  }
  // A plain figure's outline in the seat: somebody goes here.
  c.FillEllipse(cx, cy - 12, 9, 10, 0x50FFFFFFu);
  // The shoulders begin at cy + 2 and the head ends at cy - 2. Both are translucent, so an overlap
  // would show as a brighter patch.
  c.FillPolygon({{cx - 18, cy + 24}, {cx - 12, cy + 2}, {cx + 12, cy + 2}, {cx + 18, cy + 24}}, 0x50FFFFFFu);
}

// Two lobes and a triangle that overlap, so the colour must be opaque or the seams show. The lobes
// reach 1.05 s to each side, which makes s about half the heart's width: the lovers' emblem of 60
// passes 25.2 and gets a heart about 53 across.
void Heart(Canvas& c, float cx, float cy, float s, uint32_t colour) {
  c.FillEllipse(cx - s * 0.5f, cy - s * 0.25f, s * 0.55f, s * 0.5f, colour);
  c.FillEllipse(cx + s * 0.5f, cy - s * 0.25f, s * 0.55f, s * 0.5f, colour);
  c.FillPolygon({{cx - s * 1.02f, cy - s * 0.1f}, {cx + s * 1.02f, cy - s * 0.1f}, {cx, cy + s * 1.1f}}, colour);
}

// The role's emblem, centred on (cx, cy), about `s` across.
void Emblem(Canvas& c, const std::string& role, float cx, float cy, float s) {
  // A role that matches no branch draws nothing, so its card keeps just the seat. Shapes are
  // fractions of s, but the thin strokes and some corner radii are in pixels and do not scale.
  if (role == "lovers") {
    Heart(c, cx, cy, s * 0.42f, 0xFFE0405Au);
  } else if (role == "competitor") {
    // A trophy cup.
    c.FillPolygon({{cx - s * 0.4f, cy - s * 0.45f}, {cx + s * 0.4f, cy - s * 0.45f}, {cx + s * 0.25f, cy + s * 0.05f},
                   {cx - s * 0.25f, cy + s * 0.05f}},
                  kGold);
    // The part of each ring lying over the cup is the same opaque gold and vanishes into it, so
    // what remains outside reads as a handle.
    c.FillRing(cx - s * 0.4f, cy - s * 0.25f, s * 0.16f, s * 0.16f, s * 0.06f, kGold);
    c.FillRing(cx + s * 0.4f, cy - s * 0.25f, s * 0.16f, s * 0.16f, s * 0.06f, kGold);
    c.FillRect(cx - s * 0.06f, cy + s * 0.05f, cx + s * 0.06f, cy + s * 0.3f, kGoldDark);
    c.FillRoundRect(cx - s * 0.25f, cy + s * 0.28f, cx + s * 0.25f, cy + s * 0.42f, 2, kGoldDark);
  } else if (role == "mentor") {
    // An open book.
    c.FillPolygon({{cx, cy - s * 0.25f}, {cx - s * 0.5f, cy - s * 0.35f}, {cx - s * 0.5f, cy + s * 0.3f}, {cx, cy + s * 0.4f}},
                  0xFFF7F2DEu);
    c.FillPolygon({{cx, cy - s * 0.25f}, {cx + s * 0.5f, cy - s * 0.35f}, {cx + s * 0.5f, cy + s * 0.3f}, {cx, cy + s * 0.4f}},
                  0xFFEDE4C8u);
    for (int i = 0; i < 3; ++i) {
      const float y = cy - s * 0.12f + i * s * 0.14f;
      c.Line(cx - s * 0.4f, y - s * 0.03f, cx - s * 0.08f, y + s * 0.02f, 1.5f, 0xFF8A8070u);
      c.Line(cx + s * 0.08f, y + s * 0.02f, cx + s * 0.4f, y - s * 0.03f, 1.5f, 0xFF8A8070u);
    }
    // The spine goes last to cover the seam where the two pages meet.
    c.Line(cx, cy - s * 0.25f, cx, cy + s * 0.4f, 2, 0xFF6B4A2Fu);
  } else if (role == "jester") {
    // A jester's cap of three points with bells.
    const uint32_t colours[] = {0xFFD03A3Au, 0xFF3A8AD0u, 0xFF3AB05Au};
    const float tips[][2] = {{-0.5f, -0.35f}, {0.0f, -0.5f}, {0.5f, -0.35f}};
    for (int i = 0; i < 3; ++i) {
      // The triangles stand side by side, each 0.23 s wide at the foot, and lean out to their
      // tips.
      c.FillPolygon({{cx - s * 0.35f + i * s * 0.23f, cy + s * 0.15f}, {cx + s * tips[i][0], cy + s * tips[i][1]},
                     {cx - s * 0.12f + i * s * 0.23f, cy + s * 0.15f}},
                    colours[i]);
      c.FillEllipse(cx + s * tips[i][0], cy + s * tips[i][1], s * 0.07f, s * 0.07f, kGold);
    }
    // The band starts just above the triangles' feet and hides them, so it has to follow them.
    c.FillRoundRect(cx - s * 0.42f, cy + s * 0.12f, cx + s * 0.42f, cy + s * 0.3f, 3, 0xFFF2D544u);
  } else if (role == "mastermind") {
    // A chess king.
    const uint32_t piece = 0xFF2E2E3Au;
    c.FillRoundRect(cx - s * 0.32f, cy + s * 0.28f, cx + s * 0.32f, cy + s * 0.42f, 2, piece);
    c.FillPolygon({{cx - s * 0.2f, cy + s * 0.3f}, {cx - s * 0.1f, cy - s * 0.12f}, {cx + s * 0.1f, cy - s * 0.12f},
                   {cx + s * 0.2f, cy + s * 0.3f}},
                  piece);
    // This collar bridges the top of the body and the foot of the cross, which do not touch by
    // themselves.
    c.FillEllipse(cx, cy - s * 0.16f, s * 0.17f, s * 0.08f, piece);
    c.FillRect(cx - s * 0.04f, cy - s * 0.45f, cx + s * 0.04f, cy - s * 0.2f, piece);
    c.FillRect(cx - s * 0.12f, cy - s * 0.38f, cx + s * 0.12f, cy - s * 0.3f, piece);
  } else if (role == "bully") {
    // A raised fist.
    const uint32_t skin = 0xFFE0B090u, line = 0xFF7A5030u;
    c.FillRoundRect(cx - s * 0.3f, cy - s * 0.3f, cx + s * 0.3f, cy + s * 0.12f, s * 0.1f, skin);
    // Three lines at quarter widths split the hand into four fingers.
    for (int i = 1; i < 4; ++i) c.Line(cx - s * 0.3f + i * s * 0.15f, cy - s * 0.3f, cx - s * 0.3f + i * s * 0.15f, cy - s * 0.12f, 1.5f, line);
    // The thumb is slightly darker than the hand, or it would disappear against it.
    c.FillRoundRect(cx - s * 0.36f, cy - s * 0.12f, cx - s * 0.12f, cy + s * 0.02f, s * 0.06f, ShadeColour(skin, 0.92f));
    c.FillRect(cx - s * 0.2f, cy + s * 0.1f, cx + s * 0.22f, cy + s * 0.45f, 0xFFB03A30u);
  } else if (role == "gossip") {
    // Two speech bubbles.
    c.FillEllipse(cx - s * 0.15f, cy - s * 0.12f, s * 0.3f, s * 0.2f, kWhite);
    c.FillPolygon({{cx - s * 0.3f, cy}, {cx - s * 0.42f, cy + s * 0.2f}, {cx - s * 0.14f, cy + s * 0.04f}}, kWhite);
    c.FillEllipse(cx + s * 0.2f, cy + s * 0.15f, s * 0.25f, s * 0.17f, 0xFFFFE9A8u);
    c.FillPolygon({{cx + s * 0.32f, cy + s * 0.25f}, {cx + s * 0.45f, cy + s * 0.42f}, {cx + s * 0.18f, cy + s * 0.3f}},
                  0xFFFFE9A8u);
    for (int i = -1; i <= 1; ++i) c.FillEllipse(cx - s * 0.15f + i * s * 0.12f, cy - s * 0.12f, s * 0.035f, s * 0.035f, kInk);
  } else if (role == "extra") {
    // A row of passers-by.
    const uint32_t colours[] = {0xFF9AA5B5u, 0xFFB5A59Au, 0xFFA5B59Au};
    for (int i = -1; i <= 1; ++i) {
      // The middle figure's head is 0.05 s higher while all three bodies end at the same height,
      // so it stands taller. As i starts at -1, the colour index is i + 1.
      const float x = cx + i * s * 0.3f, top = cy - s * 0.3f + (i == 0 ? -s * 0.05f : 0);
      c.FillEllipse(x, top, s * 0.09f, s * 0.09f, 0xFFE8C8A8u);
      c.FillRoundRect(x - s * 0.12f, top + s * 0.1f, x + s * 0.12f, cy + s * 0.4f, s * 0.05f, colours[i + 1]);
    }
  }
}

// A padlock centred on (cx, cy), `s` tall.
void Padlock(Canvas& c, float cx, float cy, float s) {
  const uint32_t metal = 0xFFB8B8C0u, dark = 0xFF6A6A74u;
  // A whole ring, whose lower part the body painted next covers, leaving the shackle. The lock
  // reaches from 0.48 s above cy to 0.42 s below, so s = 70 gives about 63 pixels.
  c.FillRing(cx, cy - s * 0.18f, s * 0.24f, s * 0.3f, s * 0.08f, metal);
  c.FillRoundRect(cx - s * 0.34f, cy - s * 0.08f, cx + s * 0.34f, cy + s * 0.42f, s * 0.06f, metal);
  c.FillRoundRect(cx - s * 0.3f, cy - s * 0.04f, cx + s * 0.3f, cy + s * 0.38f, s * 0.05f, 0xFFD0D0D8u);
  c.FillEllipse(cx, cy + s * 0.1f, s * 0.07f, s * 0.07f, dark);
  c.FillPolygon({{cx - s * 0.04f, cy + s * 0.12f}, {cx + s * 0.04f, cy + s * 0.12f}, {cx + s * 0.06f, cy + s * 0.28f},
                 {cx - s * 0.06f, cy + s * 0.28f}},
                dark);
}

// Head and shoulders of `look` within a round frame filling the canvas.
void Bust(Canvas& c, const PersonLook& look, uint32_t backdrop) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
  c.FillEllipse(cx, cy, r, r, ShadeColour(backdrop, 0.5f));
  c.FillEllipse(cx, cy, r - 3, r - 3, backdrop);
  // The whole person drawn large enough that the head and shoulders fill
  // the frame; what falls outside the frame is left out.
  Canvas whole(c.width, c.height);
  // The figure starts at 0.12 of the height and is 2.2 heights tall, so the canvas holds its upper
  // 0.88 / 2.2 = 40 %. At a height of 100 that is 88 pixels of 220.
  const float figure = h * 2.2f, fw = figure * 0.5f;
  PaintPersonFigure(whole, cx - fw / 2, h * 0.12f, fw, figure, look, PersonPose());
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Testing pixel centres against r - 3 keeps the figure off the frame's rim.
      if (dx * dx + dy * dy > (r - 3) * (r - 3)) continue;
      const uint32_t p = whole.At(x, y);
      // The figure's alpha is passed as the cover and the colour made opaque, because Blend
      // multiplies the two. Leaving alpha in both would count it twice, turning 128 into about 64.
      if (p >> 24) c.Blend(x, y, p | 0xFF000000u, float(p >> 24) / 255.0f);
    }
  }
}

}  // namespace casting_art

void PaintCastingRole(Canvas& c, const std::string& name, uint32_t colour) {
  const std::string prefix = "casting_role_";
  // A name without the prefix is taken as the role itself, so both forms work.
  const std::string role = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
  casting_art::Card(c, colour);
  const float h = float(c.height);
  if (role == "lovers") {
    // Seat places are fixed pixels that must agree with where the screen lands the portraits,
    // whatever the canvas size. The seats' circles leave 64 pixels between them, from 112 to 176,
    // and the heart is centred there at 144.
    casting_art::Seat(c, 74, 98);
    casting_art::Seat(c, 214, 97);
    casting_art::Emblem(c, role, 144, 98, 60);
  } else {
    casting_art::Seat(c, 74, 92);
    // The emblem straddles the floor's edge under the seat, and is drawn after it so that it stays
    // whole if they meet.
    casting_art::Emblem(c, role, 74, h * 0.8f + 6, 40);
  }
}

void PaintCastingRoleLocked(Canvas& c, uint32_t colour) {
  casting_art::Card(c, colour);
  // The veil has the inset and corner radius of the card's face, so it dims the face but not the
  // rim. The padlock follows it and keeps its full brightness.
  c.FillRoundRect(3, 3, float(c.width) - 3, float(c.height) - 3, 10, 0x50202028u);
  casting_art::Padlock(c, float(c.width) / 2, float(c.height) * 0.48f, 70);
}

void PaintCastingGlow(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height);
  for (int ring = 0; ring < 8; ++ring) {
    const float inset = float(ring) * 2.0f;
    // Eight rims, each 2 pixels wide and 2 further in, fade from alpha 220 to 38.
    const int alpha = 220 - ring * 26;
    c.Fill(0, 0, w, h,
           [&](float x, float y) {
             return casting_art::InRoundRect(x, y, inset, inset, w - inset, h - inset, 14) &&
                    !casting_art::InRoundRect(x, y, inset + 2, inset + 2, w - inset - 2, h - inset - 2, 12);
           },
           WithAlpha(colour, alpha));
  }
  // The inside begins at 16, where the last rim ends, with a faint tint of alpha 34 that carries
  // on the fade.
  c.FillRoundRect(16, 16, w - 16, h - 16, 10, WithAlpha(colour, 34));
}

void PaintCastingActorLocked(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height);
  c.FillRoundRect(2, 2, w - 2, h - 2, 10, ShadeColour(colour, 0.6f));
  c.FillRoundRect(4, 4, w - 4, h - 4, 8, colour);
  // The lock is sized from the height alone, so a canvas much narrower than it is high would crop
  // its sides.
  casting_art::Padlock(c, w / 2, h * 0.46f, h * 0.6f);
}

void PaintCastingActor(Canvas& c, const std::string& name, uint32_t colour) {
  // "rure_button_casting_<actor>_n"
  const std::string prefix = "rure_button_casting_";
  std::string actor = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
  // The size check comes first because size() - 2 is unsigned and would wrap on a shorter name,
  // making compare throw. A name that is just "_n" is left as it is.
  if (actor.size() > 2 && actor.compare(actor.size() - 2, 2, "_n") == 0) actor.resize(actor.size() - 2);
  // Alpha is forced to full, so a colour given without alpha still dresses the actor opaquely.
  casting_art::Bust(c, ActorLook(actor, colour | 0xFF000000u), 0xFFF0E2C0u);
}

void PaintCastingHeroine(Canvas& c, uint32_t colour) {
  // The look is tied to one character, so only the clothes colour varies here, and the backdrop is
  // a little darker than the actors'.
  casting_art::Bust(c, CharacterLook("dorov", colour | 0xFF000000u), 0xFFE8D8B0u);
}

}  // namespace zvanim
