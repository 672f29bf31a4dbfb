// The device's hardware model and system version as the online services
// report them: the model identifier ("iPhone3,1"), a readable name for it,
// and the major and minor parts of the system version.
#pragma once

#include "zv/str.h"

class UIDevicePlatform {
 public:
  // The hardware model identifier.
  static QL51::str Platform();
  // "iPhone4G" for "iPhone3,1" and so on; an identifier without a readable
  // name is given unchanged.
  static QL51::str PlatformString();
  static bool SupportsBluetoothNetworking();
  // The system version's first and second parts as integers; 0 when a
  // part is missing.
  static int MajorSystemVersion();
  static int MinorSystemVersion();
};
