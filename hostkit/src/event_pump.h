// The window system's events as the application's input: the mouse as one
// finger, touch-screen fingers as several, typing for the text field that has
// the keyboard, focus as activation, closing as termination.
#pragma once

#include <cstdint>

#include "hostkit/run_loop.h"

union SDL_Event;

namespace hostkit {

class EventPump : public RunLoopSource {
 public:
  void Poll() override;
  bool CanWake() const override;
  void Wait(int64_t timeoutMicros) override;
  void Wake() override;

 private:
  void Handle(const SDL_Event& e);
  void FocusChanged(bool focused);

  // Focus is followed only once the window has had it: window systems
  // without a window manager report a loss before the first gain.
  bool mFocused = false;
  bool mPausedForFocus = false;
};

}  // namespace hostkit
