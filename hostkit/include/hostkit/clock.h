// The system clock as the application sees it: time since the process
// started, either real (monotonic) or virtual. The virtual clock advances by a
// fixed step for each presented frame and jumps to the next due event when the
// run loop is idle, so that a run with the same input is the same every time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace hostkit {

class Clock {
 public:
  // The process's clock; real time, started on first use.
  static Clock& Shared();

  int64_t MicrosSinceStart() const;
  // Milliseconds since start, wrapping after about 49.7 days.
  uint32_t MsSinceStart() const { return static_cast<uint32_t>(MicrosSinceStart() / 1000); }
  double SecondsSinceStart() const { return MicrosSinceStart() / 1e6; }

  bool IsVirtual() const { return mVirtual.load(); }
  uint32_t FrameStepMs() const { return mStepMs.load(); }
  // Virtual time from 0, advancing stepMs per presented frame.
  void UseVirtualTime(uint32_t stepMs);
  // Real time, counted from this call.
  void UseRealTime();

  // Virtual time goes on from where it is, by stepMs per presented frame.
  void SetFrameStep(uint32_t stepMs) { mStepMs = stepMs; }
  // A frame was presented: virtual time moves on by one step.
  void FramePresented();
  // Virtual time jumps forward to the given time; never backwards.
  void AdvanceTo(int64_t micros);

  // Called on the thread that moved virtual time on, right after it moved
  // (a frame presented, or a jump forward), before anything else happens at
  // the new time: what follows the clock (the audio device rendered in step
  // with it) catches up there. One listener; null for none.
  using AdvanceListener = void (*)();
  void SetAdvanceListener(AdvanceListener listener) { mListener = listener; }

 private:
  Clock();
  void Advanced();
  std::atomic<bool> mVirtual{false};
  std::atomic<uint32_t> mStepMs{0};
  std::atomic<int64_t> mVirtualMicros{0};
  std::atomic<int64_t> mRealStartNanos{0};
  std::atomic<AdvanceListener> mListener{nullptr};
};

// The shared clock's milliseconds since start, as a plain function so that the
// engine can take it as its platform time source.
unsigned MsSinceStart();

}  // namespace hostkit
