// A fixed calendar clock and time zone for tests of what stamps the date:
// fixed_calendar.cpp replaces the C library's time() in every test program
// whose files use a FixedCalendar. While one lives, time() reads its instant
// and local time is that of its zone; otherwise the real clock.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace zvtest {

// The instant time() reads, -1 for the real clock. Defined beside time()'s
// replacement, so that a program using it links the replacement too.
extern std::atomic<long long> gFixedCalendarSeconds;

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
