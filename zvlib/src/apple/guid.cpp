#include "zv/guid.h"

#include <cstdlib>
#include <ctime>

#include "hostkit/hardware_fingerprint.h"

// The installation's stable value from the host; a device that offers none
// would leave every GUID and computer id alike.
bool GetHardwareFingerprint(long long& fingerprint) {
  fingerprint = static_cast<long long>(hostkit::HardwareFingerprint::Get());
  return true;
}

namespace QL51 {

void zvGenerateGUID(long guid[4]) {
  long long fingerprint = 0;
  GetHardwareFingerprint(fingerprint);
  const unsigned long long bits = static_cast<unsigned long long>(fingerprint);
  guid[0] = static_cast<long>(bits & 0xFFFFFFFFull);
  guid[1] = static_cast<long>(bits >> 32);
  guid[2] = static_cast<long>(std::time(nullptr));
  guid[3] = std::rand();
}

}  // namespace QL51
