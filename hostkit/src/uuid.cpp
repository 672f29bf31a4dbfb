/*
 * Makes random UUIDs and renders them as four 32-bit words or as text. Generate draws its sixteen
 * bytes from RandomBytes, then fixes the bits that mark a version 4 UUID.
 */
#include "hostkit/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace hostkit {

void RandomBytes(void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    // May deliver fewer bytes than asked or be interrupted by a signal; the loop then asks for the
    // rest.
    ssize_t n = getrandom(out + done, size - done, 0);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (done < size) {
    // Kernels without getrandom: the library's random device.
    std::random_device device;
    for (; done < size; ++done) out[done] = uint8_t(device());
  }
}

Uuid Uuid::Generate() {
  Uuid id;
  RandomBytes(id.mBytes.data(), id.mBytes.size());
  // The high nibble becomes 4: 0xAB turns into 0x4B.
  id.mBytes[6] = uint8_t((id.mBytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, so 0xFF turns into 0xBF.
  id.mBytes[8] = uint8_t((id.mBytes[8] & 0x3F) | 0x80);
  return id;
}

std::array<uint32_t, 4> Uuid::Words() const {
  std::array<uint32_t, 4> words{};
  // Big-endian: bytes 01 02 03 04 give 0x01020304.
  for (int i = 0; i < 16; ++i) words[i / 4] = (words[i / 4] << 8) | mBytes[i];
  return words;
}

std::string Uuid::ToString() const {
  // 32 digits, 4 dashes and the final null that snprintf writes.
  char text[37];
  char* p = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
    std::snprintf(p, 3, "%02X", mBytes[i]);
    p += 2;
  }
  return std::string(text, 36);
}

}  // namespace hostkit
