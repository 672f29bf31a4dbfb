#pragma once
// The framework's event and key codes. The event codes are the engine's event
// types; the key codes are copied from the engine's key table when the
// application object starts (zero until then).

#include <cstdint>

namespace swtEvent {
constexpr int32_t EVENT_CLOSE = 0;
constexpr int32_t EVENT_ACTIVATE = 12;
constexpr int32_t EVENT_FULLSCREEN_TOGGLE = 13;

extern int32_t KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_ESCAPE, KEY_PAGE_DOWN, KEY_PAGE_UP;
extern int32_t KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11;

// Copies the engine's key codes into the KEY_ constants.
void copyEngineKeyCodes();
}  // namespace swtEvent
