/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time. The encoder
 * pads a short last group with "=". Both ways of decoding read groups through ReadGroup, Lookup
 * and DecodeGroup but differ in strictness: Base64Decode checks the whole text before writing a
 * byte, while Base64DecodeLoose takes anything and masks it into range. Callers size the output
 * with the matching length function, since nothing here checks for room.
 */
#include "core/crypt/base64.h"

namespace QL51 {

const char BASE64_TABLE[66] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

const unsigned char BASE64_DECODE_TABLE[128] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  62, 255, 255, 255,  63,
     52,  53,  54,  55,  56,  57,  58,  59,  60,  61, 255, 255, 255,  64, 255, 255,
    255,   0,   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,
     15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25, 255, 255, 255, 255, 255,
    255,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 255, 255, 255, 255, 255,
};

namespace {

const unsigned char kPad = 64;
const unsigned char kInvalid = 255;

// The cast keeps codes above 127 from becoming negative indexes where char is signed; they count
// as invalid.
unsigned char Lookup(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 128 ? BASE64_DECODE_TABLE[u] : kInvalid;
}

// Packs four 6-bit values into 24 bits: 19, 22, 4 and 0 give 77, 97 and 0. The last cast discards
// the upper bits of v[2] << 6.
void DecodeGroup(const unsigned char v[4], unsigned char* out) {
  out[0] = static_cast<unsigned char>(((v[0] & 63) << 2) | ((v[1] & 48) >> 4));
  out[1] = static_cast<unsigned char>(((v[1] & 15) << 4) | ((v[2] & 60) >> 2));
  out[2] = static_cast<unsigned char>((v[2] << 6) | (v[3] & 63));
}

// Reads group g of the text, completing a short last group with "=".
void ReadGroup(const char* in, unsigned long n, unsigned long g, char c[4]) {
  for (unsigned long k = 0; k < 4; ++k) {
    const unsigned long at = g * 4 + k;
    c[k] = at < n ? in[at] : '=';
  }
}

}  // namespace

// Dividing before multiplying rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
unsigned long Base64EncodeGetLength(unsigned long n) {
  return (n + BASE64_INPUT - 1) / BASE64_INPUT * BASE64_OUTPUT;
}

unsigned long Base64DecodeGetLength(unsigned long n) {
  return (n + BASE64_DECODE_INPUT - 1) / BASE64_DECODE_INPUT * BASE64_DECODE_OUTPUT;
}

unsigned long Base64Encode(char* out, const unsigned char* in, unsigned long n) {
  unsigned long written = 0;
  for (unsigned long at = 0; at < n; at += 3) {
    const unsigned long left = n - at;
    const unsigned b0 = in[at];
    // Missing bytes count as zero bits: the single byte 77 gives indexes 19 and 16, thus "TQ==".
    const unsigned b1 = left > 1 ? in[at + 1] : 0;
    const unsigned b2 = left > 2 ? in[at + 2] : 0;
    out[written++] = BASE64_TABLE[b0 >> 2];
    out[written++] = BASE64_TABLE[((b0 & 3) << 4) | (b1 >> 4)];
    out[written++] = left > 1 ? BASE64_TABLE[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out[written++] = left > 2 ? BASE64_TABLE[b2 & 63] : '=';
  }
  return written;
}

bool Base64Decode(unsigned char* out, const char* in, unsigned long n, unsigned long& count) {
  count = 0;
  const unsigned long groups = (n + 3) / 4;
  // Check the whole text first, so that nothing is written for a bad one.
  unsigned long total = 0;
  for (unsigned long g = 0; g < groups; ++g) {
    char c[4];
    ReadGroup(in, n, g, c);
    unsigned char v[4];
    for (int k = 0; k < 4; ++k) v[k] = Lookup(c[k]);
    // A lone last character fails here, because ReadGroup fills its second place with "=".
    if (v[0] >= kPad || v[1] >= kPad || v[2] == kInvalid || v[3] == kInvalid) return false;
    const bool last = g + 1 == groups;
    if (v[2] == kPad && v[3] != kPad) return false;
    if (!last && v[3] == kPad) return false;
    total += 3 - (v[3] == kPad ? 1 : 0) - (v[2] == kPad ? 1 : 0);
  }
  for (unsigned long g = 0; g < groups; ++g) {
    char c[4];
    ReadGroup(in, n, g, c);
    unsigned char v[4];
    for (int k = 0; k < 4; ++k) v[k] = Lookup(c[k]) & 63;
    unsigned char bytes[3];
    DecodeGroup(v, bytes);
    // The total stops the copy ahead of the padding: "TWE=" counts 2, so its third byte is not
    // written.
    for (int k = 0; k < 3 && g * 3 + k < total; ++k) out[g * 3 + k] = bytes[k];
  }
  count = total;
  return true;
}

unsigned long Base64Decode(unsigned char* out, const char* in, unsigned long n) {
  unsigned long count = 0;
  Base64Decode(out, in, n, count);
  return count;
}

unsigned long Base64DecodeLoose(unsigned char* out, const char* in, unsigned long n) {
  unsigned long count = 0;
  for (unsigned long g = 0; g * 4 < n; ++g) {
    char c[4];
    ReadGroup(in, n, g, c);
    unsigned char v[4];
    // Masking turns "=" (64) into 0 and anything outside the alphabet into 63.
    for (int k = 0; k < 4; ++k) v[k] = Lookup(c[k]) & 63;
    // Three bytes go out even for a padded group, so out must have room for
    // Base64DecodeGetLength(n).
    DecodeGroup(v, out + g * 3);
    count += 3;
    if (c[3] == '=') {
      --count;
      if (c[2] == '=') --count;
    }
  }
  return count;
}

}  // namespace QL51
