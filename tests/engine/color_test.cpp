/*
 * Checks how colours pass between float channels and one packed 32-bit word. Packing cuts
 * fractions off and pins each channel to 0..255, while unpacking divides by 255 and does not
 * clamp. The last tests join the two directions, since a byte must come back unchanged after both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "zv/color.h"

namespace {

using QL51::TColor;
using QL51::TColor32;

struct Channels {
  int r, g, b, a;
};

// Compares channel by channel, so a failure names the one that is off rather than two packed
// words.
void ExpectChannels(const TColor32& c, const Channels& want) {
  EXPECT_EQ(c.Red(), want.r);
  EXPECT_EQ(c.Green(), want.g);
  EXPECT_EQ(c.Blue(), want.b);
  EXPECT_EQ(c.Alpha(), want.a);
}

TEST(Color32, PackingTruncatesAndStaysInItsChannel) {
  // Half of 255 is 127.5 and packs as 127; 0.999 gives 254.7 and packs as 254. Not-a-number
  // becomes 0.
  const struct {
    TColor in;
    Channels out;
  } cases[] = {
      {{1, 0.5f, 0, 1}, {255, 127, 0, 255}},
      {{0.999f, 0, 1, 0}, {254, 0, 255, 0}},
      {{-0.2f, 0, 0, 1}, {0, 0, 0, 255}},
      // Out of range: each channel is pinned to its byte rather than
      // overflowing into the next one up.
      {{1.5f, 0, 2, 1}, {255, 0, 255, 255}},
      {{0, 1e30f, 0, 5}, {0, 255, 0, 255}},
      {{std::numeric_limits<float>::quiet_NaN(), 0, 0, -1e30f}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b << "," << c.in.a);
    ExpectChannels(TColor32(c.in), c.out);
  }
}

TEST(Color32, ChannelsSitInTheArgbWord) {
  const TColor32 c(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(c.value, 0x78123456u);
  // Little-endian memory holds blue, green, red, alpha.
  unsigned char bytes[4];
  std::memcpy(bytes, &c, sizeof bytes);
  EXPECT_EQ(bytes[0], 0x56);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(bytes[3], 0x78);

  TColor32 s(255, 255, 255, 128);
  s.SetRed(18);
  ExpectChannels(s, {18, 255, 255, 128});
  s.SetAlpha(1);
  s.SetGreen(2);
  s.SetBlue(3);
  ExpectChannels(s, {18, 2, 3, 1});
}

TEST(Color32, NamedColours) {
  ExpectChannels(TColor32::WHITE, {255, 255, 255, 255});
  ExpectChannels(TColor32::BLACK, {0, 0, 0, 255});
  ExpectChannels(TColor32::RED, {255, 0, 0, 255});
  ExpectChannels(TColor32::GREEN, {0, 255, 0, 255});
  ExpectChannels(TColor32::BLUE, {0, 0, 255, 255});
}

TEST(Color, EveryChannelValueSurvivesARoundTrip) {
  // Packing truncates, so a quotient v / 255 that came back a hair under v would lose one. The
  // channels differ within a pass: 200 gives 200, 55, 100, 200.
  for (unsigned v = 0; v < 256; ++v) {
    const TColor32 packed(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                          static_cast<uint8_t>(v / 2), static_cast<uint8_t>(v));
    TColor f;
    f.Init(packed);
    ASSERT_EQ(TColor32(f), packed) << v;
  }
}

TEST(Color, InitFromIntegersDividesBy255WithoutClamping) {
  // 51 / 255 is 0.2, and 510 gives 2, above the usual range.
  TColor c;
  c.Init(255, 0, 51, 510);
  EXPECT_EQ(c, TColor(1, 0, 0.2f, 2));
  c.Init(TColor32(0, 255, 0, 255));
  EXPECT_EQ(c, TColor(0, 1, 0, 1));
}

}  // namespace
