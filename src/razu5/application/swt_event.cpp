/*
 * Fills the key-code variables from the engine's table; code that compares keys must run after
 * copyEngineKeyCodes, which the application calls first in preInit.
 */
#include "razu5/application/swt_event.h"

#include "zv/event.h"

namespace swtEvent {
int32_t KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_ESCAPE, KEY_PAGE_DOWN, KEY_PAGE_UP;
int32_t KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11;

void copyEngineKeyCodes() {
  using QL51::TEvent;
  KEY_UP = TEvent::kUp;
  KEY_DOWN = TEvent::kDown;
  KEY_LEFT = TEvent::kLeft;
  KEY_RIGHT = TEvent::kRight;
  KEY_ENTER = TEvent::kEnter;
  KEY_ESCAPE = TEvent::kEscape;
  KEY_PAGE_DOWN = TEvent::kPageDown;
  KEY_PAGE_UP = TEvent::kPageUp;
  int32_t* const fn[] = {&KEY_F1, &KEY_F2, &KEY_F3, &KEY_F4, &KEY_F5, &KEY_F6,
                         &KEY_F7, &KEY_F8, &KEY_F9, &KEY_F10, &KEY_F11};
  // Function keys are consecutive from kFnBase: F1 is the base itself, F11 the base plus 10.
  for (int i = 0; i < 11; ++i) *fn[i] = TEvent::kFnBase + i;
}
}  // namespace swtEvent
