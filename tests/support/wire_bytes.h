// Protocol-buffer wire bytes written out by hand, for tests that pin an
// encoding or feed a reader input no message class would produce.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zvtest {

// "0A 02 08 00" (blanks optional) as bytes.
inline std::string FromHex(const std::string& hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    int nibble;
    if (c >= '0' && c <= '9') {
      nibble = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      nibble = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      nibble = c - 'a' + 10;
    } else {
      continue;
    }
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<char>(high << 4 | nibble));
      high = -1;
    }
  }
  return bytes;
}

// The bytes as "0A 02 08 00", for failure messages.
inline std::string ToHex(const std::string& bytes) {
  std::string hex;
  char digits[4];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    if (!hex.empty()) hex += ' ';
    hex += digits;
  }
  return hex;
}

inline std::string Varint(uint64_t value) {
  std::string bytes;
  for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>(value | 0x80));
  bytes.push_back(static_cast<char>(value));
  return bytes;
}

// One length-delimited record: the one-byte tag, the length, the payload.
inline std::string Record(uint8_t tag, const std::string& payload) {
  return std::string(1, static_cast<char>(tag)) + Varint(payload.size()) + payload;
}

}  // namespace zvtest
