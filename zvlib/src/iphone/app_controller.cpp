/*
 * Drives the program from one-shot timers that are armed again after each step. Steps go to the
 * delegate until it reports that initialization is complete; after that, each one hands the time
 * since the last frame to the platform data, as long as the controller is active.
 */
#include "iphone/app_controller.h"

#include "hostkit/run_loop.h"
#include "iphone/app_delegate.h"
#include "iphone/fatal_exit.h"
#include "zv/debug.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

TAppController::TAppController(TAppDelegate* delegate)
    : mDelegate(delegate), mTimeOfLastEventInMs(QL51::TPlatformData::GetMsSinceStart()), mActive(false) {
  Arm();
}

void TAppController::Arm() {
  // The callback holds a bare this, so the controller must still exist when it runs.
  hostkit::RunLoop::Main().PerformAfterDelay(0.001, [this] { FrameTimerFired(); });
}

void TAppController::SetActive(bool active) {
  mActive = active;
  // An inactive controller lets its timer lapse once initialization is complete, so activation has
  // to start it again.
  if (active) Arm();
}

void TAppController::FrameTimerFired() {
  if (!mDelegate->ContinueInitialization()) {
    Arm();
    return;
  }
  if (!mActive) return;
  const uint32_t now = QL51::TPlatformData::GetMsSinceStart();
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  if (platform && platform->GetPlatformData()) {
    if (platform->IsExitRequested()) {
      QL51::zvWriteDbg(QL51::str::getFormatted(
          "The application (or the Quintaloom engine itself) has requested termination.  This is not permitted "
          "by Apple.  See http://www.zorvanite.com/support/termination.html for why."));
      QL51::zvExitFatally();
    }
    // Unsigned subtraction stays correct when the millisecond counter wraps past its 32-bit limit.
    const uint32_t elapsedMs = now - mTimeOfLastEventInMs;
    platform->GetPlatformData()->HandleFrameUpdate(static_cast<float>(elapsedMs) / 1000.0f);
  }
  mTimeOfLastEventInMs = now;
  Arm();
}
