// The device side of the platform object: the device's services and facts.
// For now it offers the platform's time; the device services join it with the
// application shell.
#pragma once

namespace QL51 {

class TPlatformData {
 public:
  // Milliseconds since the application started (the first call fixes the
  // start); wraps after about 49.7 days.
  static unsigned GetMsSinceStart();
  // The same value as GetMsSinceStart.
  static unsigned GetTime();
  // Blocks the calling thread; safe from any thread.
  static void Sleep(unsigned ms);
};

}  // namespace QL51
