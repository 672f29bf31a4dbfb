#include "razu5/math/units.h"

#include "zv/handheld_platform.h"
#include "zv/number_conversion.h"

namespace {

const float kGameUnitsPerDevicePixel = 1.6666666f;

float DeviceScale() { return QL51::THandheldPlatform::GetInstance()->GetDeviceScale(); }

}  // namespace

TGameUnit::operator int() const {
  static const float factor = DeviceScale() / kGameUnitsPerDevicePixel;
  // Lengths beyond the integer range (a damaged data file's numbers) keep
  // to its ends rather than overflow the conversion.
  return QL51::RoundAwayFromZero<int>(static_cast<float>(mValue) * factor);
}

TGameUnitf::operator float() const {
  static const float factor = DeviceScale() / kGameUnitsPerDevicePixel;
  return mValue * factor;
}

TUnit::operator int() const {
  static const float factor = DeviceScale() * 0.5f;
  return QL51::RoundAwayFromZero<int>(static_cast<float>(mValue) * factor);
}

TUnitf::operator float() const {
  static const float factor = DeviceScale() * 0.5f;
  return mValue * factor;
}
