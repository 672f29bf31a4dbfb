/*
 * Answers questions about the device from two host values, the machine identifier and the system
 * version text, both asked for afresh at each call and not kept.
 */
#include "utilities/device_platform.h"

#include <cstdlib>
#include <string>

#include "hostkit/device.h"

namespace {

struct TModelName {
  const char* identifier;
  const char* name;
};

const TModelName kModelNames[] = {
    {"iPhone1,1", "iPhone1G"}, {"iPhone1,2", "iPhone3G"}, {"iPhone2,1", "iPhone3GS"},
    {"iPhone3,1", "iPhone4G"}, {"iPod1,1", "iPod1G"},     {"iPod2,1", "iPod2G"},
    {"iPod3,1", "iPod3G"},     {"iPod4,1", "iPod4G"},     {"i386", "Simulator"},
};

// The part of the system version at `index` ("4.3.1": 0 is 4, 1 is 3).
int VersionPart(int index) {
  const std::string version = hostkit::Device::SystemVersion();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = version.find('.', start);
    if (start == std::string::npos) return 0;
    // Steps past the dot: for "4.3.1" and index 1 the number is read from "3.1", and atoi stops at
    // the next dot and gives 3.
    ++start;
  }
  return std::atoi(version.c_str() + start);
}

}  // namespace

QL51::str UIDevicePlatform::Platform() { return QL51::str(hostkit::Device::Machine().c_str()); }

QL51::str UIDevicePlatform::PlatformString() {
  const QL51::str identifier = Platform();
  for (const TModelName& model : kModelNames) {
    if (identifier == model.identifier) return model.name;
  }
  return identifier;
}

bool UIDevicePlatform::SupportsBluetoothNetworking() {
  const QL51::str identifier = Platform();
  // Just these two models are ruled out, so an identifier that is not in the table above, or the
  // simulator's, counts as supporting it.
  return identifier != "iPhone1,1" && identifier != "iPod1,1";
}

int UIDevicePlatform::MajorSystemVersion() { return VersionPart(0); }

int UIDevicePlatform::MinorSystemVersion() { return VersionPart(1); }
