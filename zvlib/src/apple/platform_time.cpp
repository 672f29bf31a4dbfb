#include "apple/platform_time.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "zv/platform_data.h"

namespace QL51 {

namespace {

std::atomic<TMsSinceStartSource> sSource{nullptr};

}  // namespace

void zvSetMsSinceStartSource(TMsSinceStartSource source) { sSource.store(source); }

unsigned zvRealMsSinceStart() {
  // The first call fixes the start; the count wraps after about 49.7 days.
  static const std::chrono::steady_clock::time_point sStart = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - sStart;
  return static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

unsigned TPlatformData::GetMsSinceStart() {
  const TMsSinceStartSource source = sSource.load();
  return source ? source() : zvRealMsSinceStart();
}

unsigned TPlatformData::GetTime() { return GetMsSinceStart(); }

void TPlatformData::Sleep(unsigned ms) {
  // In steps of at most one second: ms * 1000 would overflow useconds_t, and
  // POSIX leaves longer usleep calls unspecified.
  unsigned long long us = static_cast<unsigned long long>(ms) * 1000;
  while (us > 0) {
    const useconds_t step = us > 999999 ? 999999 : static_cast<useconds_t>(us);
    usleep(step);
    us -= step;
  }
}

}  // namespace QL51
