/*
 * Answers time() from one atomic, settable from any thread, or from the real clock while that is
 * negative.
 */
#include "support/fixed_calendar.h"

namespace zvtest {

std::atomic<long long> gFixedCalendarSeconds{-1};

}  // namespace zvtest

extern "C" time_t time(time_t* out) noexcept {
  long long seconds = zvtest::gFixedCalendarSeconds.load();
  if (seconds < 0) {
    timespec now;
    // Calling time() here would recurse.
    clock_gettime(CLOCK_REALTIME, &now);
    seconds = now.tv_sec;
  }
  if (out) *out = static_cast<time_t>(seconds);
  return static_cast<time_t>(seconds);
}
