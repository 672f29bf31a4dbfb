#include "zv/window_manager.h"
#include "main/zv_callbacks.h"
#include "zv/touch_to_mouse.h"

bool zvEvent(const QL51::TEvent& event) {
  if (event.mType == QL51::TEvent::kTouchList) {
    return event.mTouches && TTouchToMouse::GetInstance().ProcessTouches(*event.mTouches);
  }
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  return windows && windows->HandleEvent(&event);
}
