// The delegate of the hidden text field: each keystroke of the on-screen
// keyboard becomes key down, character and key up events for the game, and
// the field's own text never changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/text_field.h"
#include "zv/event.h"

class TKeyboardController : public hostkit::TextFieldDelegate {
 public:
  // The code of one keystroke: the replacement's first character as a whole
  // code point (a surrogate pair is joined, so characters beyond the basic
  // plane arrive intact), 127 for a deletion (an empty replacement) and 13
  // for the return key, which also sets *hideKeyboard.
  static uint32_t KeyCodeForReplacement(const std::u16string& replacement, bool* hideKeyboard);
  // Key down, character and key up with that code.
  static std::vector<QL51::TEvent> EventsForKeystroke(const std::u16string& replacement, bool* hideKeyboard);

  // Sends the keystroke's events; always refuses the change.
  bool ShouldChangeCharacters(hostkit::TextField& field, hostkit::TextRange range,
                              const std::u16string& replacement) override;
};
