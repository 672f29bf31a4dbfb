#include "razu5/math/units.h"

#include <limits>

#include "zv/handheld_platform.h"

namespace {

const float kGameUnitsPerDevicePixel = 1.6666666f;

float DeviceScale() { return QL51::THandheldPlatform::GetInstance()->GetDeviceScale(); }

// Lengths beyond the integer range (a damaged data file's numbers) keep to
// its ends rather than overflow the conversion.
int RoundAwayFromZero(float pixels) {
  const float rounded = pixels > 0 ? pixels + 0.5f : pixels - 0.5f;
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (rounded <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace

TGameUnit::operator int() const {
  static const float factor = DeviceScale() / kGameUnitsPerDevicePixel;
  return RoundAwayFromZero(static_cast<float>(mValue) * factor);
}

TGameUnitf::operator float() const {
  static const float factor = DeviceScale() / kGameUnitsPerDevicePixel;
  return mValue * factor;
}

TUnit::operator int() const {
  static const float factor = DeviceScale() * 0.5f;
  return RoundAwayFromZero(static_cast<float>(mValue) * factor);
}

TUnitf::operator float() const {
  static const float factor = DeviceScale() * 0.5f;
  return mValue * factor;
}
