#include "anim/art_store_tags.h"

#include <vector>

namespace zvanim {

// The drawing lives in a namespace of its own: the tools are compiled in
// unity batches, where the unnamed namespaces of several files would meet.
namespace store_tag_art {

enum class TagState { Normal, Highlight, Down, Off };

TagState StateOf(const std::string& name) {
  auto endsWith = [&name](const std::string& end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  if (endsWith("_off")) return TagState::Off;
  if (endsWith("_h")) return TagState::Highlight;
  if (endsWith("_d")) return TagState::Down;
  return TagState::Normal;
}

// The card's rows: a little below the picture's top, so that the card
// sits level with the string's bend and clear of what lies above the tag.
float CardTop(float h) { return h * 0.2f; }
float CardBottom(float h) { return h * 0.74f; }

// The card: pointed at its left end, where the hole is; `grow` widens it
// on every side (its rim), (dx, dy) moves it.
std::vector<ArtPoint> Card(float w, float h, float grow, float dx, float dy) {
  const float tip = w * 0.2f, shoulder = w * 0.33f, right = w - 3, top = CardTop(h), bottom = CardBottom(h);
  const float mid = (top + bottom) / 2;
  return {{tip - grow * 1.4f + dx, mid + dy},
          {shoulder - grow * 0.5f + dx, top - grow + dy},
          {right + grow + dx, top - grow + dy},
          {right + grow + dx, bottom + grow + dy},
          {shoulder - grow * 0.5f + dx, bottom + grow + dy}};
}

// The string from the hole down to the tie, bending out to the left, and
// its knot.
void TagString(Canvas& c, float holeX, float holeY, float tieX, float tieY) {
  const float bendX = tieX - 2, bendY = (holeY + tieY) * 0.55f;
  const int steps = 10;
  float px = holeX, py = holeY;
  for (int i = 1; i <= steps; ++i) {
    const float t = float(i) / steps, u = 1 - t;
    const float x = u * u * holeX + 2 * u * t * bendX + t * t * tieX;
    const float y = u * u * holeY + 2 * u * t * bendY + t * t * tieY;
    c.Line(px, py, x, y, 2.2f, 0xFF4A3420u);
    px = x;
    py = y;
  }
  c.FillEllipse(tieX, tieY - 2, 3, 3, 0xFF4A3420u);
}

// A coin: its rim, its face and a raised ring.
void Coin(Canvas& c, float cx, float cy, float r, uint32_t face, uint32_t rim) {
  c.FillEllipse(cx, cy, r, r, rim);
  c.FillEllipse(cx, cy, r * 0.8f, r * 0.8f, face);
  c.FillRing(cx, cy, r * 0.55f, r * 0.55f, r * 0.14f, rim);
}

// An arrow pointing up, for an upgrade that can be had.
void ArrowUp(Canvas& c, float cx, float cy, float s, uint32_t colour) {
  const std::vector<ArtPoint> arrow = {{cx, cy - s * 0.5f},          {cx + s * 0.42f, cy - s * 0.05f},
                                       {cx + s * 0.17f, cy - s * 0.05f}, {cx + s * 0.17f, cy + s * 0.5f},
                                       {cx - s * 0.17f, cy + s * 0.5f},  {cx - s * 0.17f, cy - s * 0.05f},
                                       {cx - s * 0.42f, cy - s * 0.05f}};
  std::vector<ArtPoint> edge = arrow;
  for (ArtPoint& p : edge) p = {cx + (p.x - cx) * 1.25f, cy + (p.y - cy) * 1.2f};
  c.FillPolygon(edge, 0xFF1E4A26u);
  c.FillPolygon(arrow, colour);
}

}  // namespace store_tag_art

void PaintPriceTag(Canvas& c, const std::string& name, uint32_t colour) {
  using namespace store_tag_art;
  const TagState state = StateOf(name);
  const float w = float(c.width), h = float(c.height);
  // Pressed, the tag sinks a little towards where its shadow lay.
  const float sink = state == TagState::Down ? 1.5f : 0.0f;
  const float top = CardTop(h), bottom = CardBottom(h), mid = (top + bottom) / 2 + sink;
  const float holeX = w * 0.3f + sink, tieX = float(StoreTagTieX), tieY = h - 1;
  TagString(c, holeX, mid, tieX, tieY);
  if (state != TagState::Down) c.FillPolygon(Card(w, h, 0, 2, 2), 0x60000000u);
  if (state == TagState::Highlight) c.FillPolygon(Card(w, h, 2.5f, 0, 0), 0xFFFFFFFFu);
  const uint32_t body = colour | 0xFF000000u;
  c.FillPolygon(Card(w, h, 0, sink, sink), state == TagState::Off ? 0xFF3C3C50u : ShadeColour(body, 0.55f));
  c.FillPolygon(Card(w, h, -1.5f, sink, sink), body);
  // The hole, and the string's loop through it.
  c.FillEllipse(holeX, mid, 3.2f, 3.2f, 0xFF2A2A30u);
  c.FillRing(holeX, mid, 4.4f, 4.4f, 1.4f, 0xFFF0F0F0u);
  const float coinX = w * 0.56f + sink, r = (bottom - top) * 0.33f;
  if (state == TagState::Off) {
    // No money for it: a dull coin struck through, no arrow.
    Coin(c, coinX, mid, r, 0xFFA8A8B0u, 0xFF74747Cu);
    c.Line(coinX - r * 0.9f, mid + r * 0.9f, coinX + r * 0.9f, mid - r * 0.9f, r * 0.38f, 0xFFD03030u);
    c.FillRoundRect(w * 0.74f, mid - r * 0.25f, w * 0.92f, mid + r * 0.25f, r * 0.2f, 0xFF5A5A6Au);
    return;
  }
  const float shade = state == TagState::Down ? 0.8f : 1.0f;
  Coin(c, coinX, mid, r, ShadeColour(0xFFF8DC50u, shade), ShadeColour(0xFFA07814u, shade));
  ArrowUp(c, w * 0.83f + sink, mid, (bottom - top) * 0.62f, ShadeColour(0xFF3CC060u, shade));
}

}  // namespace zvanim
