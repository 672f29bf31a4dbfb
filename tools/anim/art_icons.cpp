/*
 * Paints small pictures straight onto a canvas the caller supplies, keeping nothing between calls.
 * Shapes are placed as fractions of the canvas's width and height, so one routine serves any size.
 * Each painter works from back to front, later shapes covering earlier ones, so the order of the
 * calls matters. The switches and game icons first lay down a shared key and then draw their
 * symbol over it.
 */
#include "anim/art_icons.h"

#include <algorithm>
#include <cctype>

namespace zvanim {

namespace {

constexpr uint32_t kIconInk = 0xFF2A2230u, kIconWhite = 0xFFFFFFFFu, kIconCross = 0xFFD03030u;

// Reads only the last character, so a name ending in "12" gives 2. An empty name or one with no
// final digit gives 1. The cast is needed because isdigit is undefined for negative char values.
int IconNumber(const std::string& name) {
  return !name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) ? name.back() - '0' : 1;
}

// A rounded key filling the canvas, its edge darker than its face.
void IconKey(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), r = std::min(w, h) * 0.2f;
  c.FillRoundRect(0, 0, w, h, r, 0xFF303030u);
  // The face is inset over the dark shape, which leaves the edge showing: on a 100 by 100 canvas
  // it spans 4 to 96 across and 5 to 95 down. The OR forces full alpha, so a colour given without
  // alpha still paints opaque.
  c.FillRoundRect(w * 0.04f, h * 0.05f, w * 0.96f, h * 0.95f, r * 0.85f, colour | 0xFF000000u);
}

void SpeakerSymbol(Canvas& c, float cx, float cy, float s) {
  c.FillRect(cx - s * 0.5f, cy - s * 0.18f, cx - s * 0.2f, cy + s * 0.18f, kIconInk);
  c.FillPolygon({{cx - s * 0.22f, cy - s * 0.18f}, {cx + s * 0.12f, cy - s * 0.45f}, {cx + s * 0.12f, cy + s * 0.45f},
                 {cx - s * 0.22f, cy + s * 0.18f}},
                kIconInk);
}

void NoteSymbol(Canvas& c, float cx, float cy, float s) {
  c.FillEllipse(cx - s * 0.22f, cy + s * 0.3f, s * 0.18f, s * 0.13f, kIconInk);
  c.FillRect(cx - s * 0.08f, cy - s * 0.45f, cx - s * 0.02f, cy + s * 0.3f, kIconInk);
  c.FillPolygon({{cx - s * 0.08f, cy - s * 0.45f}, {cx + s * 0.3f, cy - s * 0.3f}, {cx + s * 0.3f, cy - s * 0.15f},
                 {cx - s * 0.08f, cy - s * 0.3f}},
                kIconInk);
}

}  // namespace

void PaintSoundSwitch(Canvas& c, bool music, bool on, uint32_t colour) {
  // When off, the caller's colour is ignored and the key turns grey.
  IconKey(c, on ? colour : 0xFF8C8C8Cu);
  const float s = std::min(c.width, c.height) * 0.7f, cx = c.width * 0.5f, cy = c.height * 0.5f;
  if (music) {
    NoteSymbol(c, cx, cy, s);
  } else {
    // Shifted left to make room for the waves, which are placed from the unshifted centre.
    SpeakerSymbol(c, cx - s * 0.05f, cy, s);
    // The speaker's sound waves, when it plays.
    if (on) {
      c.Line(cx + s * 0.2f, cy - s * 0.2f, cx + s * 0.32f, cy - s * 0.28f, s * 0.06f, kIconInk);
      c.Line(cx + s * 0.22f, cy, cx + s * 0.38f, cy, s * 0.06f, kIconInk);
      c.Line(cx + s * 0.2f, cy + s * 0.2f, cx + s * 0.32f, cy + s * 0.28f, s * 0.06f, kIconInk);
    }
  }
  // Drawn last so that it lies over either symbol.
  if (!on) c.Line(cx - s * 0.45f, cy + s * 0.45f, cx + s * 0.45f, cy - s * 0.45f, s * 0.1f, kIconCross);
}

void PaintSliderKnob(Canvas& c, uint32_t colour) {
  // Half the shorter side, so the knob stays round on an oblong canvas.
  const float w = float(c.width), h = float(c.height), r = std::min(w, h) * 0.5f;
  c.FillEllipse(w / 2, h / 2, r, r, 0xFF303030u);
  c.FillEllipse(w / 2, h / 2, r * 0.86f, r * 0.86f, colour | 0xFF000000u);
  c.FillRect(w / 2 - r * 0.08f, h / 2 - r * 0.5f, w / 2 + r * 0.08f, h / 2 + r * 0.5f, 0xFF303030u);
}

void PaintGameIcon(Canvas& c, const std::string& name, uint32_t colour) {
  IconKey(c, colour);
  const float w = float(c.width), h = float(c.height);
  switch (IconNumber(name)) {
    case 1:  // A cake of three layers with a cherry.
      c.FillRoundRect(w * 0.2f, h * 0.6f, w * 0.8f, h * 0.8f, h * 0.03f, 0xFFF4E1C1u);
      c.FillRoundRect(w * 0.27f, h * 0.44f, w * 0.73f, h * 0.6f, h * 0.03f, 0xFFE88FA8u);
      c.FillRoundRect(w * 0.34f, h * 0.3f, w * 0.66f, h * 0.44f, h * 0.03f, 0xFFF4E1C1u);
      // Both radii come from the width, keeping the cherry round. On a square canvas its bottom,
      // 0.24 + 0.06 = 0.30, just touches the top layer.
      c.FillEllipse(w * 0.5f, h * 0.24f, w * 0.06f, w * 0.06f, 0xFFC0182Bu);
      break;
    case 2:  // A sailing boat on waves.
      c.FillPolygon({{w * 0.2f, h * 0.62f}, {w * 0.8f, h * 0.62f}, {w * 0.68f, h * 0.74f}, {w * 0.32f, h * 0.74f}},
                    0xFF8B4A22u);
      c.FillPolygon({{w * 0.52f, h * 0.18f}, {w * 0.52f, h * 0.58f}, {w * 0.78f, h * 0.58f}}, kIconWhite);
      c.FillPolygon({{w * 0.48f, h * 0.26f}, {w * 0.48f, h * 0.58f}, {w * 0.28f, h * 0.58f}}, 0xFFF2F2E6u);
      c.FillRect(w * 0.1f, h * 0.78f, w * 0.9f, h * 0.86f, 0xFF2E86C1u);
      break;
    // Digits 0 and 4 to 9 land here as well as 3.
    default:  // A microphone under a star.
      c.FillStar(w * 0.5f, h * 0.22f, w * 0.12f, w * 0.05f, 5, 0xFFFFE066u);
      c.FillEllipse(w * 0.5f, h * 0.45f, w * 0.11f, h * 0.12f, 0xFF505050u);
      c.FillRect(w * 0.48f, h * 0.55f, w * 0.52f, h * 0.78f, 0xFF505050u);
      c.FillRect(w * 0.36f, h * 0.78f, w * 0.64f, h * 0.83f, 0xFF505050u);
      break;
  }
}

void PaintMakerEmblem(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), r = std::min(w, h) * 0.48f;
  c.FillRing(w / 2, h / 2, r, r, r * 0.14f, colour | 0xFF000000u);
  c.FillStar(w / 2, h / 2, r * 0.72f, r * 0.22f, 4, colour | 0xFF000000u);
}

void PaintEnvelope(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height);
  c.FillRoundRect(0, h * 0.1f, w, h * 0.9f, h * 0.06f, 0xFF6E5A3Cu);
  c.FillRoundRect(w * 0.03f, h * 0.14f, w * 0.97f, h * 0.86f, h * 0.05f, colour | 0xFF000000u);
  // The two strokes meet at the same point below the middle, forming the flap's V over the face.
  c.Line(w * 0.05f, h * 0.17f, w * 0.5f, h * 0.55f, h * 0.04f, 0xFF6E5A3Cu);
  c.Line(w * 0.95f, h * 0.17f, w * 0.5f, h * 0.55f, h * 0.04f, 0xFF6E5A3Cu);
}

}  // namespace zvanim
