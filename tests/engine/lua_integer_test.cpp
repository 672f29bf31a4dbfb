// Lua numbers into C++ integers: truncation toward zero where the value fits
// the target, otherwise a Lua argument error naming the function and the
// argument, both for bound functions and for raw ones that check their
// arguments; NaN, infinities and values just past each end never wrap.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/script/lua_loader.h"
#include "zv/lua_support.h"
#include "zv/number_conversion.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// `expected` has a meaning only where `fits` is true; refused rows carry a 0 that is not compared.
struct TIntCase {
  const char* name;
  double value;
  bool fits;
  int expected;
};

// The bounds apply after truncation, so anything strictly between -2^31-1 and 2^31 fits:
// 2147483647.5 drops to 2147483647 and -2147483648.5 to -2147483648. A double holds all these
// finite edges exactly, apart from no rounding that matters to the outcome.
const TIntCase kIntCases[] = {
    {"NaN", kNaN, false, 0},
    {"+inf", kInf, false, 0},
    {"-inf", -kInf, false, 0},
    {"2^31", 2147483648.0, false, 0},
    {"-2^31-1", -2147483649.0, false, 0},
    {"2.9", 2.9, true, 2},
    {"-2.9", -2.9, true, -2},
    {"2^31-1", 2147483647.0, true, 2147483647},
    {"2^31-0.5", 2147483647.5, true, 2147483647},
    {"-2^31", -2147483648.0, true, std::numeric_limits<int>::min()},
    {"-2^31-0.5", -2147483648.5, true, std::numeric_limits<int>::min()},
    {"-0.5", -0.5, true, 0},
};

TEST(IntegerConversion, TruncatesWhatFitsAndRefusesTheRest) {
  for (const TIntCase& row : kIntCases) {
    // A marker that no row expects, so a write to the target during a refusal shows up.
    int got = 12345;
    EXPECT_EQ(QL51::TruncateToInteger(row.value, &got), row.fits) << row.name;
    EXPECT_EQ(got, row.fits ? row.expected : 12345) << row.name << ": a refused value leaves the target alone";
  }
}

// -0.9 fits even the unsigned types because it truncates to 0, and 255.9 fits a byte as 255. The
// 64-bit range is lopsided: -2^63 is its lowest value, while 2^63 is one past its highest.
TEST(IntegerConversion, EachTargetTypeHasItsOwnRange) {
  const struct {
    const char* name;
    double value;
    bool fitsUnsigned;
    bool fitsInt64;
    bool fitsUint8;
  } rows[] = {
      {"-1", -1.0, false, true, false},
      {"-0.9", -0.9, true, true, true},
      {"255.9", 255.9, true, true, true},
      {"256", 256.0, true, true, false},
      {"2^32-1", 4294967295.0, true, true, false},
      {"2^32", 4294967296.0, false, true, false},
      {"2^63", 9223372036854775808.0, false, false, false},
      {"-2^63", -9223372036854775808.0, false, true, false},
  };
  for (const auto& row : rows) {
    unsigned u = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    EXPECT_EQ(QL51::TruncateToInteger(row.value, &u), row.fitsUnsigned) << row.name;
    EXPECT_EQ(QL51::TruncateToInteger(row.value, &i64), row.fitsInt64) << row.name;
    EXPECT_EQ(QL51::TruncateToInteger(row.value, &u8), row.fitsUint8) << row.name;
  }
}

// Saturation has an answer for every input here: NaN gives 0, and values out of range give the
// nearer end, so -5 becomes 0 for an unsigned target.
TEST(IntegerConversion, SaturationKeepsToTheEndsAndRoundingAddsTheHalfInTheValuesOwnPrecision) {
  EXPECT_EQ(QL51::SaturateToInteger<int>(kNaN), 0);
  EXPECT_EQ(QL51::SaturateToInteger<int>(kInf), std::numeric_limits<int>::max());
  EXPECT_EQ(QL51::SaturateToInteger<int>(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(QL51::SaturateToInteger<unsigned>(-5.0), 0u);
  EXPECT_EQ(QL51::SaturateToInteger<int>(-2.9), -2);
  EXPECT_EQ(QL51::RoundAwayFromZero<int>(1.5f), 2);
  EXPECT_EQ(QL51::RoundAwayFromZero<int>(-1.5f), -2);
  EXPECT_EQ(QL51::RoundAwayFromZero<int>(2147483648.0f), std::numeric_limits<int>::max());
  // 2^23 + 1 plus a half is rounded to even in single precision.
  EXPECT_EQ(QL51::RoundAwayFromZero<int>(8388609.0f), 8388610);
}

// Returns its argument unchanged, so the script's result shows which integer reached C++.
int Take(int value) { return value; }
unsigned TakeUnsigned(unsigned value) { return value; }

// CheckInt raises a Lua error for a value that does not fit, in which case the push is not
// reached. The returned 1 tells Lua how many results are on the stack.
int RawTake(lua_State* L) {
  lua_pushnumber(L, QL51::lua::CheckInt(L, 1));
  return 1;
}

class LuaIntegerArguments : public testing::Test {
 protected:
  LuaIntegerArguments() : L(QL51::zvNewLuaState()) {
    QL51::zvOpenScriptLibraries(L);
    QL51::lua::SetGlobal(L, "Take", &Take);
    QL51::lua::SetGlobal(L, "TakeUnsigned", &TakeUnsigned);
    QL51::lua::SetRawGlobal(L, "RawTake", &RawTake);
  }
  ~LuaIntegerArguments() override { lua_close(L); }

  // The call's result as text, or "error: " and the message.
  std::string Call(const std::string& function, double value) {
    // The value travels through a global instead of the chunk's text, because NaN and infinity
    // have no Lua literal and printed digits could lose precision.
    lua_pushnumber(L, value);
    lua_setglobal(L, "argument");
    const std::string chunk = "return " + function + "(argument)";
    std::string out;
    // luaL_dostring returns nonzero on failure and leaves the message on top of the stack, where a
    // success leaves the result.
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      out = std::string("error: ") + lua_tostring(L, -1);
    } else {
      out = lua_tostring(L, -1);
    }
    // The text was copied into `out` first, since Lua's pointer is good only while the value is on
    // the stack. Emptying the stack lets the next call start level.
    lua_settop(L, 0);
    return out;
  }

  lua_State* L;
};

TEST_F(LuaIntegerArguments, BoundAndCheckedArgumentsTruncateOrRaiseAnArgumentError) {
  for (const char* function : {"Take", "RawTake"}) {
    for (const TIntCase& row : kIntCases) {
      const std::string got = Call(function, row.value);
      if (row.fits) {
        EXPECT_EQ(got, std::to_string(row.expected)) << function << " " << row.name;
      } else {
        const std::string wanted = std::string("bad argument #1 to '") + function +
                                   "' (integer from -2147483648 to 2147483647 expected, got ";
        // rfind with position 0 tests for a prefix: the message has to begin with the place in the
        // calling chunk.
        EXPECT_EQ(got.rfind("error: [string \"return ", 0), 0u) << function << " " << row.name << ": " << got;
        EXPECT_NE(got.find(wanted), std::string::npos) << function << " " << row.name << ": " << got;
      }
    }
  }
  EXPECT_NE(Call("Take", kInf).find("got inf)"), std::string::npos);
  EXPECT_NE(Call("Take", 3e9).find("got 3000000000)"), std::string::npos);
}

TEST_F(LuaIntegerArguments, AnUnsignedArgumentRefusesNegativesAndNilStillReadsZero) {
  EXPECT_EQ(Call("TakeUnsigned", 4294967295.0), "4294967295");
  EXPECT_NE(Call("TakeUnsigned", -1).find("bad argument #1 to 'TakeUnsigned'"), std::string::npos);
  // nil reads as 0, '7.5' as 7 and 'text' as 0, which the concatenation joins to "070".
  ASSERT_EQ(luaL_dostring(L, "return Take(nil) .. Take('7.5') .. Take('text')"), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "070");
  // The refused -1 above left its call through a Lua error; the depth count must be back at 0 even
  // so.
  EXPECT_EQ(QL51::lua::NativeCallDepth(), 0);
}

}  // namespace
