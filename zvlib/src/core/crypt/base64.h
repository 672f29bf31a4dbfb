// Base64 in the standard alphabet with "=" padding, as the cipher service
// stores text: no line breaks, no terminating zero.
#pragma once

namespace QL51 {

const unsigned long BASE64_INPUT = 3;
const unsigned long BASE64_OUTPUT = 4;
const unsigned long BASE64_DECODE_INPUT = 4;
const unsigned long BASE64_DECODE_OUTPUT = 3;
// The alphabet, with the padding character "=" at index 64.
extern const char BASE64_TABLE[66];
// By character code: 0 to 63 for the alphabet, 64 for "=", 255 otherwise.
extern const unsigned char BASE64_DECODE_TABLE[128];

// 4 * ceil(n / 3).
unsigned long Base64EncodeGetLength(unsigned long n);
// Writes Base64EncodeGetLength(n) characters and returns their number.
unsigned long Base64Encode(char* out, const unsigned char* in, unsigned long n);

// 3 * ceil(n / 4): the room a decode needs, which may exceed what it yields.
unsigned long Base64DecodeGetLength(unsigned long n);

// Decodes text in the standard form: alphabet characters only, "=" only to
// pad the last group ("xx==" or "xxx="); a last group of 2 or 3 characters
// may leave its padding out, a lone character cannot stand for a byte.
// On success writes the bytes (out needs Base64DecodeGetLength(n) bytes),
// stores their number in count and returns true; otherwise writes nothing,
// sets count to 0 and returns false.
bool Base64Decode(unsigned char* out, const char* in, unsigned long n, unsigned long& count);
// The same, returning the byte count: 0 for empty or malformed text.
unsigned long Base64Decode(unsigned char* out, const char* in, unsigned long n);

// Decodes anything without complaint, as key texts have always been read: a
// short last group is completed with "=", a character outside the alphabet
// counts as "/", "=" as zero bits, and three bytes are written for every
// group. Returns 3 per group less one per "=" in the last two places of a
// group. Only for deriving key bytes; cipher text goes through Base64Decode.
unsigned long Base64DecodeLoose(unsigned char* out, const char* in, unsigned long n);

}  // namespace QL51
