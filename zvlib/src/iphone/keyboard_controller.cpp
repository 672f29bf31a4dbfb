/*
 * Turns one edit of the text field into game events. ShouldChangeCharacters has EventsForKeystroke
 * build the three events around the code from KeyCodeForReplacement, then sends them in order
 * through the platform data. Before the platform and its data exist, a keystroke is logged and
 * dropped.
 */
#include "iphone/keyboard_controller.h"

#include "zv/diagnostic.h"
#include "zv/handheld_platform.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

uint32_t TKeyboardController::KeyCodeForReplacement(const std::u16string& replacement, bool* hideKeyboard) {
  if (hideKeyboard) *hideKeyboard = false;
  if (replacement.empty()) return static_cast<uint16_t>(QL51::TEvent::kBackspace);
  uint32_t c = replacement[0];
  if (c >= 0xD800 && c <= 0xDBFF && replacement.size() > 1 && replacement[1] >= 0xDC00 && replacement[1] <= 0xDFFF) {
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half
    // without its partner passes through unchanged.
    c = 0x10000 + ((c - 0xD800) << 10) + (replacement[1] - 0xDC00);
  }
  if (c == 10) {
    if (hideKeyboard) *hideKeyboard = true;
    c = static_cast<uint32_t>(QL51::TEvent::kEnter);
  }
  return c;
}

std::vector<QL51::TEvent> TKeyboardController::EventsForKeystroke(const std::u16string& replacement,
                                                                  bool* hideKeyboard) {
  const uint32_t c = KeyCodeForReplacement(replacement, hideKeyboard);
  const QL51::TPoint origin(0, 0);
  return {QL51::TEvent(QL51::TEvent::kKeyDown, c, origin, 0), QL51::TEvent(QL51::TEvent::kCharacter, c, origin, 0),
          QL51::TEvent(QL51::TEvent::kKeyUp, c, origin, 0)};
}

bool TKeyboardController::ShouldChangeCharacters(hostkit::TextField&, hostkit::TextRange,
                                                 const std::u16string& replacement) {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  if (!platform || !platform->GetPlatformData()) {
    QL51::zvWriteError("Received text entry before Platform initialized.  This should be impossible.");
    return false;
  }
  bool hide = false;
  const std::vector<QL51::TEvent> events = EventsForKeystroke(replacement, &hide);
  // Hidden before the events go out, so a handler that brings the keyboard up again has the last
  // word.
  if (hide) QL51::THandheldPlatform::GetInstance()->HideKeyboard();
  for (const QL51::TEvent& event : events) platform->GetPlatformData()->SendEvent(event);
  return false;
}
