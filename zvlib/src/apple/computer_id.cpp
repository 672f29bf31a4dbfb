/*
 * Turns the hardware fingerprint into a stable 16-character printable id, two characters for each
 * XOR of neighbouring bytes.
 */
#include "zv/guid.h"

namespace QL51 {

str zvComputerIdFromFingerprint(uint64_t fingerprint) {
  unsigned char f[8];
  for (int i = 0; i < 8; ++i) f[i] = static_cast<unsigned char>(fingerprint >> (8 * i));
  // The top two bytes are replaced, so only the low 48 bits count. Fingerprint 0 gives
  // "@B@C@D@E@F@G@H@I".
  f[6] = f[3];
  f[7] = f[4];
  char id[17];
  for (int i = 0; i < 8; ++i) {
    const unsigned x = f[i] ^ f[(i + 1) % 8];
    id[2 * i] = static_cast<char>((x & 31) + 64);
    id[2 * i + 1] = static_cast<char>(i + 66 + (x >> 5));
  }
  id[16] = '\0';
  return str(id);
}

str zvGetComputerId() {
  long long fingerprint = 0;
  GetHardwareFingerprint(fingerprint);
  return zvComputerIdFromFingerprint(static_cast<uint64_t>(fingerprint));
}

}  // namespace QL51
