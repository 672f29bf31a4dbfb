// An editable line of text. While it is the first responder the keyboard is
// shown (SDL text input is on) and each keystroke, typed or scripted, is
// offered to its delegate as a replacement of a range of the text; the text
// changes only when the delegate agrees.
#pragma once

#include <cstddef>
#include <string>

#include "hostkit/view.h"

namespace hostkit {

class TextField;

// A range of the text in UTF-16 units.
struct TextRange {
  size_t location = 0;
  size_t length = 0;
};

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // One keystroke: a character replaces the empty range at the end, a
  // backspace is an empty replacement of the last unit, return is "\n".
  virtual bool ShouldChangeCharacters(TextField& field, TextRange range,
                                      const std::u16string& replacement) = 0;
};

class TextField : public View {
 public:
  enum class KeyboardType { kDefault, kAsciiCapable, kNumberPad, kEmailAddress, kUrl };
  enum class ReturnKeyType { kDefault, kDone, kGo, kNext, kSend };

  explicit TextField(const Rect& frame = Rect{});
  ~TextField() override;

  void SetDelegate(TextFieldDelegate* delegate) { mDelegate = delegate; }
  TextFieldDelegate* Delegate() const { return mDelegate; }

  // UTF-8; malformed bytes become U+FFFD.
  void SetText(const std::string& utf8);
  std::string Text() const;

  // Shows the keyboard for this field.
  bool BecomeFirstResponder();
  // Hides the keyboard if this field had it.
  bool ResignFirstResponder();
  bool IsFirstResponder() const { return FirstResponder() == this; }
  // The field the keyboard types into, or null when the keyboard is hidden.
  static TextField* FirstResponder();

  void SetKeyboardType(KeyboardType type) { mKeyboardType = type; }
  KeyboardType GetKeyboardType() const { return mKeyboardType; }
  void SetReturnKeyType(ReturnKeyType type) { mReturnKeyType = type; }
  ReturnKeyType GetReturnKeyType() const { return mReturnKeyType; }
  void SetAutocorrection(bool on) { mAutocorrection = on; }
  bool Autocorrection() const { return mAutocorrection; }

  // Keystrokes: each character of the text is one keystroke.
  void TypeText(const std::string& utf8);
  void TypeBackspace();
  void TypeReturn();

  static std::u16string ToUtf16(const std::string& utf8);
  static std::string ToUtf8(const std::u16string& utf16);

 private:
  void Keystroke(TextRange range, const std::u16string& replacement);

  TextFieldDelegate* mDelegate = nullptr;
  std::u16string mText;
  KeyboardType mKeyboardType = KeyboardType::kDefault;
  ReturnKeyType mReturnKeyType = ReturnKeyType::kDefault;
  bool mAutocorrection = true;
};

}  // namespace hostkit
