// hostkit's virtual clock as the engine's platform time, for one test: time
// stands still until the test moves it on. Header-only, for engine tests.
#pragma once

#include <cstdint>

#include "apple/platform_time.h"
#include "hostkit/clock.h"

namespace zvtest {

class VirtualClock {
 public:
  VirtualClock() {
    hostkit::Clock::Shared().UseVirtualTime(0);
    QL51::zvSetMsSinceStartSource(&hostkit::MsSinceStart);
  }
  ~VirtualClock() {
    QL51::zvSetMsSinceStartSource(nullptr);
    hostkit::Clock::Shared().UseRealTime();
  }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Advance(uint32_t ms) {
    hostkit::Clock& clock = hostkit::Clock::Shared();
    clock.AdvanceTo(clock.MicrosSinceStart() + int64_t(ms) * 1000);
  }
};

}  // namespace zvtest
