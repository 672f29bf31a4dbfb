#include <cstdio>

#include "zv/event.h"

namespace QL51 {

str TEvent::GetKeyName(int key) {
  // Checked in this order, so that a code shared by several keys the device
  // lacks always names the first of them.
  const struct {
    const int& code;
    const char* name;
  } kNamed[] = {
      {kEnter, "Enter"},       {kEscape, "Escape"},         {kTab, "Tab"},
      {kBackspace, "Backspace"}, {kUp, "Up"},               {kDown, "Down"},
      {kLeft, "Left"},         {kRight, "Right"},           {kPaste, "Paste"},
      {kPageUp, "PageUp"},     {kPageDown, "PageDown"},     {kShiftKey, "ShiftKey"},
      {kControlKey, "ControlKey"}, {kAltKey, "AltKey"},     {kDelete, "Delete"},
  };
  for (const auto& named : kNamed) {
    if (key == named.code) return str(named.name);
  }
  // Differences in 64 bits: kFnBase may sit at the very bottom of int.
  const long long fromFnBase = static_cast<long long>(key) - kFnBase;
  if (fromFnBase >= 0 && fromFnBase <= 11) {
    char name[8];
    std::snprintf(name, sizeof name, "F%d", static_cast<int>(fromFnBase) + 1);
    return str(name);
  }
  // Negative codes (signed 8-bit key codes) and values beyond Unicode name
  // no character.
  if (key <= 0 || key > 0x10FFFF) return str();
  return str(key);
}

}  // namespace QL51
