// Every engine event passes through the application object on its way to
// the game or the windows.
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_event.h"
#include "razu5/application/swt_settings.h"
#include "razu5/game/swt_game.h"
#include "zv/event.h"
#include "zv/handheld_platform.h"
#include "zv/platform.h"
#include "zv/touch_to_mouse.h"
#include "zv/window_manager.h"

namespace {

// A touch that has not changed for longer than this is taken to be stuck.
const int32_t kStaleTouchMs = 2000;

}  // namespace

bool swtApplication::onEvent(const QL51::TEvent& event) {
  switch (event.mType) {
    case swtEvent::EVENT_CLOSE:
      if (mGame) mGame->onQuit();
      return false;
    case QL51::TEvent::kTouchList:
      return onTouches(event);
    case swtEvent::EVENT_FULLSCREEN_TOGGLE:
      if (mSettings) mSettings->updateFullScreen();
      break;
    case swtEvent::EVENT_ACTIVATE:
      // Leaving the screen: the system may end the program from there
      // without a word, so what is saved is folded into the save's file.
      if (event.mParam != 1 && mSettings) mSettings->checkpoint();
      break;
    default:
      break;
  }
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->HandleEvent(event);
  return true;
}

bool swtApplication::onTouches(const QL51::TEvent& event) {
  if (!event.mTouches) return false;
  const unsigned now = QL51::TPlatform::GetTime();
  for (auto it = event.mTouches->GetIter(); it.HasNext();) {
    QL51::TEvent::TTouchInfo& touch = it.GetNext();
    // Measured in signed 32 bits, so a time stamp a little ahead of the
    // clock reads as recent rather than as ancient.
    if (static_cast<int32_t>(now - touch.mTime) > kStaleTouchMs) {
      touch.mPhase = QL51::TEvent::kTouchCancelled;
      QL51::THandheldPlatform::GetInstance()->ClearAllInputEvents();
    }
  }
  return TTouchToMouse::GetInstance().ProcessTouches(*event.mTouches);
}
