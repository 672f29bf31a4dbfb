/*
 * Tells the time since the start, either real, from the steady clock, or virtual, moving only when
 * a frame is presented or AdvanceTo is called. The listener is called after virtual time has
 * moved.
 */
#include "hostkit/clock.h"

namespace hostkit {

namespace {
int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Clock::Clock() { mRealStartNanos = SteadyNanos(); }

Clock& Clock::Shared() {
  static Clock clock;
  return clock;
}

int64_t Clock::MicrosSinceStart() const {
  if (mVirtual.load()) return mVirtualMicros.load();
  return (SteadyNanos() - mRealStartNanos.load()) / 1000;
}

void Clock::UseVirtualTime(uint32_t stepMs) {
  mStepMs = stepMs;
  mVirtualMicros = 0;
  mVirtual = true;
}

// Real time starts again from zero here, rather than going on from the virtual time reached.
void Clock::UseRealTime() {
  mRealStartNanos = SteadyNanos();
  mStepMs = 0;
  mVirtual = false;
}

void Clock::FramePresented() {
  if (!mVirtual.load()) return;
  mVirtualMicros += int64_t(mStepMs.load()) * 1000;
  Advanced();
}

// Never moves time back. A failed exchange reloads now, so the loop ends if another thread has
// already gone further; after a successful one now still holds the older time, and the listener is
// called.
void Clock::AdvanceTo(int64_t micros) {
  if (!mVirtual.load()) return;
  int64_t now = mVirtualMicros.load();
  while (micros > now && !mVirtualMicros.compare_exchange_weak(now, micros)) {
  }
  if (micros > now) Advanced();
}

void Clock::Advanced() {
  if (AdvanceListener listener = mListener.load()) listener();
}

unsigned MsSinceStart() { return Clock::Shared().MsSinceStart(); }

}  // namespace hostkit
