/*
 * Converts single code points to and from UTF-8 and classifies characters for the string code.
 * Sizes and steps come from the utf8walk helpers, so they agree with how the string buffer counts.
 * Zero is the failure result of both conversions.
 */
#include "zv/utf8.h"

#include "core/engine_string/utf8_walk.h"

namespace QL51 {
namespace zv_utf8 {

namespace {

// What the lead and continuation bytes' marker bits add up to, by length.
const unsigned int kDecodeOffsets[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};

bool IsLegal(const unsigned char* p, int n) {
  if (n == 0) return false;
  // LeadSize also gives 1 for a stray continuation byte, which this rejects.
  if (n == 1) return p[0] < 0x80;
  // Stops at the first byte without its top bit, so a NUL ends the test.
  for (int k = 1; k < n; ++k) {
    if (p[k] < 0x80) return false;
  }
  return true;
}

}  // namespace

// Writes up to four bytes and no NUL, and returns how many: 0x20AC becomes E2 82 AC.
int to_utf8(unsigned int c, char* out) {
  unsigned char* o = reinterpret_cast<unsigned char*>(out);
  if (c < 0x80) {
    o[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    o[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    if (c == 0xFFFE || c == 0xFEFF || c == 0xFFFF) return 0;
    o[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  if (c < 0x110000) {
    o[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
  }
  return 0;
}

unsigned int to_utf32(const char* p) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  const int n = sizeof_utf8_char(p);
  if (!IsLegal(b, n)) return 0;
  // Sums the raw bytes with their marker bits, then subtracts those in one go: C3 A9 gives 0x30C0
  // + 0xA9 = 0x3169, less 0x3080 is 0xE9.
  unsigned int v = 0;
  for (int k = 0; k < n; ++k) {
    v += b[k];
    if (k + 1 < n) v <<= 6;
  }
  return v - kDecodeOffsets[n - 1];
}

int sizeof_utf8_char(const char* p) {
  return utf8walk::LeadSize(static_cast<unsigned char>(*p));
}

// Stops at the NUL, so the result can cover fewer than n characters.
int utf8delta(const char* p, unsigned int n) {
  return static_cast<int>(utf8walk::Advance(p, n).bytes);
}

bool is_digit(unsigned int c) { return c >= '0' && c <= '9'; }

bool is_space(unsigned int c) {
  // The byte order mark counts as a space.
  if (c == 0xFEFF) return true;
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Changes ASCII capitals only; other values come back as they are.
unsigned int to_lower(unsigned int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace zv_utf8
}  // namespace QL51
