// The engine's two colour forms: TColor32, one packed 0xAARRGGBB word for
// vertices and pixels (bytes blue, green, red, alpha in memory on a
// little-endian machine), and TColor, four floats for tints, materials and
// text.
#pragma once

#include <cstdint>

namespace QL51 {

struct TColor;

struct TColor32 {
  uint32_t value;

  constexpr TColor32() : value(0) {}
  constexpr explicit TColor32(uint32_t packed) : value(packed) {}
  constexpr TColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
      : value(static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
              static_cast<uint32_t>(green) << 8 | blue) {}
  // Each component is scaled by 255 and truncated, so 0.5 gives 127.
  explicit TColor32(const TColor& c);

  uint8_t Alpha() const { return static_cast<uint8_t>(value >> 24); }
  uint8_t Red() const { return static_cast<uint8_t>(value >> 16); }
  uint8_t Green() const { return static_cast<uint8_t>(value >> 8); }
  uint8_t Blue() const { return static_cast<uint8_t>(value); }

  void SetAlpha(uint8_t v) { value = (value & 0x00FFFFFFu) | static_cast<uint32_t>(v) << 24; }
  void SetRed(uint8_t v) { value = (value & 0xFF00FFFFu) | static_cast<uint32_t>(v) << 16; }
  void SetGreen(uint8_t v) { value = (value & 0xFFFF00FFu) | static_cast<uint32_t>(v) << 8; }
  void SetBlue(uint8_t v) { value = (value & 0xFFFFFF00u) | v; }

  bool operator==(const TColor32& o) const { return value == o.value; }
  bool operator!=(const TColor32& o) const { return value != o.value; }

  static const TColor32 WHITE;
  static const TColor32 BLACK;
  static const TColor32 RED;
  static const TColor32 GREEN;
  static const TColor32 BLUE;
};

struct TColor {
  float r;
  float g;
  float b;
  float a;

  constexpr TColor() : r(0), g(0), b(0), a(0) {}
  constexpr TColor(float red, float green, float blue, float alpha)
      : r(red), g(green), b(blue), a(alpha) {}

  void Init(const TColor32& c);
  // Values above 255 give components above 1; they are not clamped.
  void Init(unsigned red, unsigned green, unsigned blue, unsigned alpha);

  bool operator==(const TColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const TColor& o) const { return !(*this == o); }
};

}  // namespace QL51
