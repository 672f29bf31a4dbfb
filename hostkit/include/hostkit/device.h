// The device the application runs on: model, operating system name and
// version, the user's name for it, its unique identifier and its hardware
// model identifier, from the settings (defaults in hostkit/README.md).
#pragma once

#include <string>

namespace hostkit {

class Device {
 public:
  static std::string Model();
  static std::string SystemName();
  static std::string SystemVersion();
  static std::string Name();
  // 40 lower-case hexadecimal digits; unless set, derived from the
  // installation's hardware fingerprint, so stable for the installation.
  static std::string UniqueIdentifier();
  // The hardware model identifier, as the system's "hw.machine" value gives
  // it ("iPhone3,1" on a phone): the setting, else this machine's name.
  static std::string Machine();
};

}  // namespace hostkit
