// Identifiers of this device and installation: the hardware fingerprint (a
// stable 64-bit value per installation), GUIDs built on it, and the
// 16-character computer id derived from it.
#pragma once

#include <cstdint>

#include "zv/str.h"

// True with the installation's fingerprint in `fingerprint`.
bool GetHardwareFingerprint(long long& fingerprint);

namespace QL51 {

// Words 0 and 1: the low and high halves of the fingerprint; word 2 the
// time in seconds; word 3 a random number.
void zvGenerateGUID(long guid[4]);
str zvGetComputerId();
// The computer id of a given fingerprint: 16 characters, even positions in
// codes 64 to 95, odd ones in 66 to 80.
str zvComputerIdFromFingerprint(uint64_t fingerprint);

}  // namespace QL51
