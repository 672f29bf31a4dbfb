#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zv/utf8.h"

namespace zu = QL51::zv_utf8;

namespace {

std::string EncodeUtf8(unsigned int cp) {
  char out[4] = {};
  const int n = zu::to_utf8(cp, out);
  return std::string(out, static_cast<size_t>(n));
}

// A copy in a heap block of exactly its size, NUL included, so that a read
// past the NUL is caught by the address sanitizer.
std::unique_ptr<char[]> Exact(const std::string& bytes) {
  std::unique_ptr<char[]> p(new char[bytes.size() + 1]);
  std::memcpy(p.get(), bytes.c_str(), bytes.size() + 1);
  return p;
}

}  // namespace

TEST(Utf8, EncodesEachLengthAndItsBoundaries) {
  const struct {
    unsigned int cp;
    std::string bytes;
  } cases[] = {
      {0x41, "A"},
      {0, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},  // surrogates are not refused
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeUtf8(c.cp), c.bytes) << std::hex << c.cp;
}

TEST(Utf8, RefusesNonCharactersAndOutOfRange) {
  for (unsigned int cp : {0xFEFFu, 0xFFFEu, 0xFFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(zu::to_utf8(cp, out), 0) << std::hex << cp;
    EXPECT_EQ(std::string(out, 4), "xxxx") << "nothing written for " << std::hex << cp;
  }
}

TEST(Utf8, EveryEncodableCodePointDecodesBack) {
  for (unsigned int cp = 1; cp < 0x110000; ++cp) {
    char out[5] = {};
    const int n = zu::to_utf8(cp, out);
    if (n == 0) continue;
    ASSERT_EQ(zu::sizeof_utf8_char(out), n) << std::hex << cp;
    ASSERT_EQ(zu::to_utf32(out), cp) << std::hex << cp;
  }
}

TEST(Utf8, DecodesIllegalAndTruncatedSequencesAsZero) {
  const char* cases[] = {
      "",                  // the NUL
      "\xA9",              // a continuation byte alone
      "\xC3\x41",          // lead byte followed by ASCII
      "\xC3",              // two-byte sequence cut by the NUL
      "\xE2\x82",          // three-byte sequence cut by the NUL
      "\xF0\x9F\x98",      // four-byte sequence cut by the NUL
      "\xE2\x41\x82",      // ASCII in the middle
  };
  for (const char* c : cases) {
    auto exact = Exact(c);
    EXPECT_EQ(zu::to_utf32(exact.get()), 0u) << c;
  }
}

TEST(Utf8, DecodesOverlongAndOddSequencesByTheFormula) {
  // The decoder checks only that continuation places have their top bit
  // set: over-long forms decode to the character they spell, and bytes of
  // 0xC0 and above in continuation places add their extra bit.
  const struct {
    const char* bytes;
    unsigned int cp;
  } cases[] = {
      {"\xC0\xAF", 0x2F},              // over-long '/'
      {"\xE0\x80\xAF", 0x2F},          // over-long '/'
      {"\xF0\x80\x80\xAF", 0x2F},      // over-long '/'
      {"\xC0\x80", 0},                 // over-long NUL decodes to 0
      {"\xC1\xBF", 0x7F},
      {"\xED\xA0\x80", 0xD800},        // surrogate
      {"\xEF\xBB\xBF", 0xFEFF},        // decodes, though it cannot be encoded
      {"\xF5\x80\x80\x80", 0x140000},  // beyond Unicode
      {"\xC3\xC3", 0x103},
  };
  for (const auto& c : cases) EXPECT_EQ(zu::to_utf32(c.bytes), c.cp) << std::hex << c.cp;
}

TEST(Utf8, SequenceSizeComesFromTheFirstByte) {
  const struct {
    unsigned char b;
    int size;
  } cases[] = {{0x00, 0}, {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2},
               {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF5, 4}, {0xFF, 4}};
  for (const auto& c : cases) {
    const char s[2] = {static_cast<char>(c.b), 0};
    EXPECT_EQ(zu::sizeof_utf8_char(s), c.size) << std::hex << int(c.b);
  }
}

TEST(Utf8, DeltaCountsBytesAndStopsAtTheNul) {
  const struct {
    std::string text;
    unsigned int n;
    int bytes;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC", 3, 6},
      {"a\xC3\xA9\xE2\x82\xAC", 10, 6},
      {"a\xC3\xA9\xE2\x82\xAC", 2, 3},
      {"a\xC3\xA9\xE2\x82\xAC", 0, 0},
      {"a\xE2\x82", 5, 3},       // the cut sequence ends at the NUL
      {"\xF0\x9F", 1, 2},
      {"\x80\x80x", 2, 2},       // stray continuation bytes count one each
  };
  for (const auto& c : cases) {
    auto exact = Exact(c.text);
    EXPECT_EQ(zu::utf8delta(exact.get(), c.n), c.bytes) << c.text << " over " << c.n;
  }
}

TEST(Utf8, ClassifiesAsciiOnly) {
  EXPECT_TRUE(zu::is_space(0xFEFF));
  for (unsigned int c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(zu::is_space(c)) << c;
  for (unsigned int c : {0xA0u, 0x2003u, 0x85u, unsigned('x'), 0u}) EXPECT_FALSE(zu::is_space(c)) << c;

  for (unsigned int c = '0'; c <= '9'; ++c) EXPECT_TRUE(zu::is_digit(c));
  for (unsigned int c : {0x661u, 0xFF10u, unsigned('a'), unsigned('/'), unsigned(':')}) EXPECT_FALSE(zu::is_digit(c));

  EXPECT_EQ(zu::to_lower('Q'), unsigned('q'));
  EXPECT_EQ(zu::to_lower('q'), unsigned('q'));
  EXPECT_EQ(zu::to_lower('@'), unsigned('@'));
  EXPECT_EQ(zu::to_lower('['), unsigned('['));
  EXPECT_EQ(zu::to_lower(0xC9), 0xC9u);
}
