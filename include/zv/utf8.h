// Moving between UTF-8 bytes and 32-bit code points, and the engine's
// ASCII-only character classification (the engine has no Unicode tables).
//
// The decoder takes a sequence's length from its first byte and only checks
// that the bytes after it have their top bit set: overlong forms decode to
// the value they spell (C0 AF is '/', C0 80 is 0) and surrogates pass.
#pragma once

namespace QL51 {
namespace zv_utf8 {

// Writes the UTF-8 sequence of `codepoint` to `out` (room for 4 bytes, no NUL
// written); returns the byte count, 0 when the code point is refused
// (U+FFFE, U+FEFF, U+FFFF, and 0x110000 and above).
int to_utf8(unsigned int codepoint, char* out);
// The code point of the sequence starting at `p`; 0 when it is not legal.
// Never reads past a NUL.
unsigned int to_utf32(const char* p);
// Length of the sequence starting at `p`, from its first byte (0 for the NUL).
int sizeof_utf8_char(const char* p);
// Bytes that `n` characters starting at `p` occupy; never passes the NUL.
int utf8delta(const char* p, unsigned int n);

bool is_digit(unsigned int codepoint);
bool is_space(unsigned int codepoint);
unsigned int to_lower(unsigned int codepoint);

}  // namespace zv_utf8
}  // namespace QL51
