// Little-endian bytes for the writers of binary file forms.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace zvanim {

class Bytes {
 public:
  void I8(int v) { mOut.push_back(char(v)); }
  void I16(int v) {
    I8(v & 0xFF);
    I8((v >> 8) & 0xFF);
  }
  void I32(int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) I8(int((u >> (8 * i)) & 0xFF));
  }
  void F32(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    I32(bits);
  }
  void Raw(const char* text, size_t n) { mOut.append(text, n); }
  // A 16-bit length, then the bytes.
  void AniString(const std::string& s) {
    I16(int(s.size()));
    Raw(s.data(), s.size());
  }
  // A 32-bit length, then the bytes.
  void AnmString(const std::string& s) {
    I32(int32_t(s.size()));
    Raw(s.data(), s.size());
  }
  const std::string& Out() const { return mOut; }

 private:
  std::string mOut;
};

}  // namespace zvanim
