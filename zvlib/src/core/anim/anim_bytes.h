// A bounded cursor over the bytes of a binary animation file: every read
// checks what is left, so that a count or length past the data makes the
// reader fail rather than read beyond the file or allocate without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zv/str.h"

namespace QL51 {

class TAnimBytes {
 public:
  // Larger files are refused rather than read.
  static const unsigned long kMaxFileBytes = 64ul * 1024 * 1024;

  // The whole virtual file; false when it cannot be opened or is too large.
  bool Load(const str& path);
  void Assign(const uint8_t* data, size_t size) { mBytes.assign(data, data + size); mPos = 0; }

  size_t Remaining() const { return mBytes.size() - mPos; }
  bool AtEnd() const { return mPos >= mBytes.size(); }

  bool ReadRaw(void* out, size_t n) {
    if (n > Remaining()) return false;
    std::memcpy(out, mBytes.data() + mPos, n);
    mPos += n;
    return true;
  }
  bool ReadI8(int8_t* v) { return ReadRaw(v, 1); }
  bool ReadI16(int16_t* v) {
    uint8_t b[2];
    if (!ReadRaw(b, 2)) return false;
    *v = int16_t(uint16_t(b[0] | b[1] << 8));
    return true;
  }
  bool ReadU16(uint16_t* v) {
    int16_t s;
    if (!ReadI16(&s)) return false;
    *v = uint16_t(s);
    return true;
  }
  bool ReadI32(int32_t* v) {
    uint8_t b[4];
    if (!ReadRaw(b, 4)) return false;
    *v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
  }
  bool ReadF32(float* v) {
    int32_t bits;
    if (!ReadI32(&bits)) return false;
    std::memcpy(v, &bits, 4);
    return true;
  }
  bool ReadText(size_t n, str* out) {
    if (n > Remaining()) return false;
    *out = n ? str(reinterpret_cast<const char*>(mBytes.data() + mPos), (unsigned long)n) : str();
    mPos += n;
    return true;
  }
  // Whether `count` records of at least `minBytes` each can still follow.
  bool CountFits(int64_t count, size_t minBytes) const {
    return count >= 0 && uint64_t(count) * minBytes <= Remaining();
  }

 private:
  std::vector<uint8_t> mBytes;
  size_t mPos = 0;
};

}  // namespace QL51
