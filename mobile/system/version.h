// A version number of N parts (major, minor, patch for N = 3), read from a
// text such as "1.10.0" or "1.10.0}" and ordered part by part.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>

template <int N>
class tVersion {
 public:
  tVersion() {
    for (int32_t& part : mParts) part = 0;
  }
  explicit tVersion(const char* text) : tVersion() { LoadFromBuffer(text); }

  // Each part is the decimal number at the start of the text or after the
  // next "." (leading blanks skipped, reading stops at the first non-digit);
  // a missing part reads 0 and anything after the last one is ignored.
  void LoadFromBuffer(const char* text) {
    for (int32_t& part : mParts) part = 0;
    if (!text) return;
    const char* at = text;
    for (int i = 0; i < N; ++i) {
      while (*at == ' ' || *at == '\t') ++at;
      int64_t value = 0;
      while (std::isdigit(static_cast<unsigned char>(*at))) {
        // Clamped rather than overflowed: a version text is outside input.
        if (value < INT32_MAX) value = value * 10 + (*at - '0');
        ++at;
      }
      mParts[i] = static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
      while (*at && *at != '.') ++at;
      if (!*at) break;
      ++at;
    }
  }

  int32_t operator[](int i) const { return mParts[i]; }

  bool operator<(const tVersion& other) const {
    for (int i = 0; i < N; ++i) {
      if (mParts[i] != other.mParts[i]) return mParts[i] < other.mParts[i];
    }
    return false;
  }
  bool operator==(const tVersion& other) const { return !(*this < other) && !(other < *this); }

 private:
  int32_t mParts[N];
};
