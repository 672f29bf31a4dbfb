// Game units and double-resolution units in device pixels at device scales 1
// and 2. A unit type takes its factor once per process, so each scale runs
// in a process of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "hostkit/settings.h"
#include "razu5/math/units.h"

namespace {

struct ConversionRow {
  const char* what;
  std::function<float()> convert;
  float atScale1;
  float atScale2;
};

const ConversionRow kConversionRows[] = {
    {"TGameUnit(20)", [] { return float(int(TGameUnit(20))); }, 12, 24},
    {"TGameUnit(-5)", [] { return float(int(TGameUnit(-5))); }, -3, -6},
    {"TGameUnit(1)", [] { return float(int(TGameUnit(1))); }, 1, 1},
    {"TGameUnit(0)", [] { return float(int(TGameUnit(0))); }, 0, 0},
    {"TGameUnit(800)", [] { return float(int(TGameUnit(800))); }, 480, 960},
    {"TGameUnit(600)", [] { return float(int(TGameUnit(600))); }, 360, 720},
    // Beyond the integer range the pixels keep to its ends.
    {"TGameUnit(INT_MAX)", [] { return float(int(TGameUnit(INT32_MAX))); }, 1288490188.8f, 2147483647.0f},
    {"TGameUnit(INT_MIN)", [] { return float(int(TGameUnit(INT32_MIN))); }, -1288490188.8f, -2147483648.0f},
    {"TUnit(500)", [] { return float(int(TUnit(500))); }, 250, 500},
    {"TUnit(3)", [] { return float(int(TUnit(3))); }, 2, 3},
    {"TUnit(-3)", [] { return float(int(TUnit(-3))); }, -2, -3},
    {"TUnit(1)", [] { return float(int(TUnit(1))); }, 1, 1},
    // Values from files beyond any screen are held to the int range.
    {"TGameUnit(INT32_MAX)", [] { return float(int(TGameUnit(INT32_MAX))); }, 1288490189.0f, 2147483647.0f},
    {"TGameUnit(INT32_MIN)", [] { return float(int(TGameUnit(INT32_MIN))); }, -1288490189.0f, -2147483648.0f},
    {"TUnit(INT32_MAX)", [] { return float(int(TUnit(INT32_MAX))); }, 1073741824.0f, 2147483647.0f},
    {"TGameUnitf(10)", [] { return float(TGameUnitf(10.0f)); }, 6.0f, 12.0f},
    {"TGameUnitf(1)", [] { return float(TGameUnitf(1.0f)); }, 0.6f, 1.2f},
    {"TGameUnitf(-2.5)", [] { return float(TGameUnitf(-2.5f)); }, -1.5f, -3.0f},
    {"TUnitf(3)", [] { return float(TUnitf(3.0f)); }, 1.5f, 3.0f},
    {"TUnitf(-0.5)", [] { return float(TUnitf(-0.5f)); }, -0.25f, -0.5f},
};

// In the child: the screen's scale, then every row; the rows that differ
// are written out and counted in the exit code.
void ConvertAtScale(float scale) {
  hostkit::Settings::Current().screenScale = scale;
  int wrong = 0;
  for (const ConversionRow& row : kConversionRows) {
    const float expected = scale == 1.0f ? row.atScale1 : row.atScale2;
    const float got = row.convert();
    // Within a float's rounding of the exact product: the float types are
    // not rounded to whole pixels.
    if (std::fabs(got - expected) > 1e-5f * std::fmax(1.0f, std::fabs(expected))) {
      std::fprintf(stderr, "%s at scale %g: %g, expected %g\n", row.what, scale, got, expected);
      ++wrong;
    }
  }
  std::exit(wrong);
}

class UnitsTest : public testing::TestWithParam<float> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(UnitsTest, ConvertAtTheDeviceScale) {
  EXPECT_EXIT(ConvertAtScale(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, UnitsTest, testing::Values(1.0f, 2.0f));

}  // namespace
