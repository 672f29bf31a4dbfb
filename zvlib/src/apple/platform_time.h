// The one source of the platform's time: milliseconds since the application
// started. By default it is the real monotonic clock; tests and the host's
// fixed-step virtual clock replace it with a function of their own, so that
// everything built on platform time (clocks, animation tasks, touch times)
// runs repeatably.
#pragma once

namespace QL51 {

typedef unsigned (*TMsSinceStartSource)();

// Installs `source` behind TPlatformData::GetMsSinceStart; null brings back the
// real clock. May be called from any thread.
void zvSetMsSinceStartSource(TMsSinceStartSource source);

// Milliseconds since the first call, from the monotonic clock, whatever
// source is installed. For waits that must measure real time even under a
// virtual clock (lock time-outs).
unsigned zvRealMsSinceStart();

}  // namespace QL51
