// Walking UTF-8 text character by character the way the engine counts it:
// a character's size comes from its lead byte, and a sequence that the NUL
// cuts short ends at the NUL, so no walk ever passes the terminator.
#pragma once

#include <cstdint>

namespace QL51 {
namespace utf8walk {

inline int LeadSize(unsigned char b) {
  if (b == 0) return 0;
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

// Bytes of the character at `p`, short of the NUL.
inline uint32_t CharBytes(const unsigned char* p) {
  const int n = LeadSize(p[0]);
  for (int k = 1; k < n; ++k) {
    if (p[k] == 0) return static_cast<uint32_t>(k);
  }
  return static_cast<uint32_t>(n);
}

struct TWalk {
  uint32_t bytes;  // bytes stepped over
  uint32_t chars;  // characters stepped over (fewer than asked at the NUL)
};

inline TWalk Advance(const char* text, uint32_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* start = p;
  uint32_t done = 0;
  while (done < n) {
    const unsigned char b = *p;
    if (b == 0) break;
    if (b < 0x80) {
      ++p;
    } else {
      p += CharBytes(p);
    }
    ++done;
  }
  return TWalk{static_cast<uint32_t>(p - start), done};
}

}  // namespace utf8walk
}  // namespace QL51
