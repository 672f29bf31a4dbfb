#include "zv/color.h"

namespace QL51 {

// Constant-initialised, so other static initialisers may use them.
const TColor32 TColor32::WHITE(255, 255, 255, 255);
const TColor32 TColor32::BLACK(0, 0, 0, 255);
const TColor32 TColor32::RED(255, 0, 0, 255);
const TColor32 TColor32::GREEN(0, 255, 0, 255);
const TColor32 TColor32::BLUE(0, 0, 255, 255);

namespace {

// Truncates toward zero like a plain conversion would, but pins the result to
// one byte: a component above 1 must not spill into the next channel, and a
// negative or NaN one must not reach an out-of-range float conversion.
uint32_t PackChannel(float component) {
  const double scaled = static_cast<double>(component) * 255.0;
  if (!(scaled > 0.0)) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<uint32_t>(scaled);
}

}  // namespace

TColor32::TColor32(const TColor& c)
    : value(PackChannel(c.a) << 24 | PackChannel(c.r) << 16 | PackChannel(c.g) << 8 |
            PackChannel(c.b)) {}

void TColor::Init(const TColor32& c) {
  Init(c.Red(), c.Green(), c.Blue(), c.Alpha());
}

void TColor::Init(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
  r = static_cast<float>(red / 255.0);
  g = static_cast<float>(green / 255.0);
  b = static_cast<float>(blue / 255.0);
  a = static_cast<float>(alpha / 255.0);
}

}  // namespace QL51
