#include "razu5/math/units.h"

#include "zv/handheld_platform.h"

namespace {

const float kGameUnitsPerDevicePixel = 1.6666666f;

float DeviceScale() { return QL51::THandheldPlatform::GetInstance()->GetDeviceScale(); }

int RoundAwayFromZero(float pixels) { return static_cast<int>(pixels > 0 ? pixels + 0.5f : pixels - 0.5f); }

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
