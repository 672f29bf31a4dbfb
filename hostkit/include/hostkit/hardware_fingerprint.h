// A 64-bit number that stays the same for one installation and differs
// between installations: made at random once and kept under the per-user root
// ("Library/hardware-fingerprint"), so that identifiers derived from it differ
// from machine to machine.
#pragma once

#include <cstdint>
#include <string>

namespace hostkit {

class HardwareFingerprint {
 public:
  // The fingerprint of the installation at the HOSTKIT_HOME root.
  static uint64_t Get();
  // The fingerprint kept under the given root, made there when missing or
  // unreadable (with a diagnostic for a damaged one). Never 0.
  static uint64_t ForRoot(const std::string& root);
};

}  // namespace hostkit
