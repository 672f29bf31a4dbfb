// Universally unique identifiers: 128 bits from the system's random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hostkit {

class Uuid {
 public:
  // A new random (version 4) identifier.
  static Uuid Generate();

  const std::array<uint8_t, 16>& Bytes() const { return mBytes; }
  // The four 32-bit words, big-endian from the bytes.
  std::array<uint32_t, 4> Words() const;
  // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal.
  std::string ToString() const;

  bool operator==(const Uuid& o) const { return mBytes == o.mBytes; }
  bool operator!=(const Uuid& o) const { return mBytes != o.mBytes; }

 private:
  std::array<uint8_t, 16> mBytes{};
};

// Fills the buffer from the system's random source.
void RandomBytes(void* buffer, size_t size);

}  // namespace hostkit
