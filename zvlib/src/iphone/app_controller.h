// The frame controller: no system timer drives the game; each step re-arms
// the next one 1 ms later on the main run loop while the application is
// active. The first steps run the start-up stages; every later step is a
// frame with the elapsed time since the previous step.
#pragma once

#include <cstdint>

class TAppDelegate;

class TAppController {
 public:
  // Arms the first step at once (stage 0 runs even while inactive).
  explicit TAppController(TAppDelegate* delegate);

  // True arms a step; false lets the chain stop at its next step.
  void SetActive(bool active);
  bool IsActive() const { return mActive; }

  void FrameTimerFired();

 private:
  void Arm();

  TAppDelegate* mDelegate;
  uint32_t mTimeOfLastEventInMs;
  bool mActive;
};
