/*
 * Answers questions about the device from the settings, and turns to the host only for the machine
 * name and the identifier, when their settings are empty.
 */
#include "hostkit/device.h"

#include <sys/utsname.h>

#include <cinttypes>
#include <cstdio>

#include "hostkit/hardware_fingerprint.h"
#include "hostkit/settings.h"

namespace hostkit {

std::string Device::Model() { return Settings::Current().deviceModel; }
std::string Device::SystemName() { return Settings::Current().deviceSystemName; }
std::string Device::SystemVersion() { return Settings::Current().deviceSystemVersion; }
std::string Device::Name() { return Settings::Current().deviceName; }

std::string Device::Machine() {
  const std::string& set = Settings::Current().deviceMachine;
  if (!set.empty()) return set;
  utsname names;
  return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

std::string Device::UniqueIdentifier() {
  const std::string& set = Settings::Current().deviceId;
  if (!set.empty()) return set;
  // Spreads the fingerprint's 64 bits over 160 (splitmix64 steps).
  uint64_t state = HardwareFingerprint::Get();
  std::string id;
  // Three rounds give 48 hexadecimal digits, cut to 40 at the end, so the third adds just its
  // first 8. The result depends on the fingerprint alone and stays the same as long as the
  // fingerprint does.
  for (int i = 0; i < 3; ++i) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    char part[17];
    std::snprintf(part, sizeof part, "%016" PRIx64, z);
    id += part;
  }
  return id.substr(0, 40);
}

}  // namespace hostkit
