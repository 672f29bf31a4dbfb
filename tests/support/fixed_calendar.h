// A fixed calendar clock and time zone for tests of what stamps the date:
// this header replaces the C library's time() in the test program that
// includes it (in one file only). While a FixedCalendar lives, time() reads
// its instant and local time is that of its zone; otherwise the real clock.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace zvtest {

inline std::atomic<long long> gFixedCalendarSeconds{-1};

class FixedCalendar {
 public:
  FixedCalendar(time_t seconds, const char* zone = "UTC") {
    const char* old = std::getenv("TZ");
    mHadZone = old != nullptr;
    if (old) mOldZone = old;
    setenv("TZ", zone, 1);
    tzset();
    gFixedCalendarSeconds = seconds;
  }
  ~FixedCalendar() {
    gFixedCalendarSeconds = -1;
    if (mHadZone) {
      setenv("TZ", mOldZone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  FixedCalendar(const FixedCalendar&) = delete;
  FixedCalendar& operator=(const FixedCalendar&) = delete;

  void Set(time_t seconds) { gFixedCalendarSeconds = seconds; }

 private:
  bool mHadZone = false;
  std::string mOldZone;
};

}  // namespace zvtest

extern "C" time_t time(time_t* out) noexcept {
  long long seconds = zvtest::gFixedCalendarSeconds.load();
  if (seconds < 0) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    seconds = now.tv_sec;
  }
  if (out) *out = static_cast<time_t>(seconds);
  return static_cast<time_t>(seconds);
}
