// The one-line text entry field: a text window whose text the player types
// on the on-screen keyboard. The edited text is kept apart from what the
// window shows (stars in password mode, a blinking cursor while the field has
// the focus); typed text is always shown as typed, never read as markup. The
// field limits its length, refuses ignored characters and, unless UTF-8 input
// or password mode is on, characters above 127; a character its font cannot
// show is refused with a sign at the cursor. Every key passes KeyHit
// first, which subclasses override to accept more or to react to refusals.
// The text edits of one modal window share one list, through which Tab moves
// the focus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/str.h"
#include "zv/text_window.h"

namespace QL51 {

class TClock;
class TTextEdit;

// The text edits of one modal window, in the order they joined.
typedef std::vector<TTextEdit*> TTextEditList;

class TTextEdit : public TText {
  ZV_CLASS_IDENTITY(TTextEdit)

 public:
  enum eKeyType {
    // A character to insert, with its code point.
    kKeyCharacter = 0,
    // Backspace with text before the cursor, cursor left or right.
    kKeyEditing = 1,
    kKeyEnter = 2,
    kKeyTab = 3,
    kKeyPaste = 4,
    // A key that had no effect, reported back.
    kKeyRefused = 5,
  };

  // The blink period of the cursor, and the part of it the cursor is hidden.
  static constexpr unsigned kBlinkPeriodMs = 800;
  static constexpr unsigned kBlinkHiddenMs = 401;
  // How long the sign of a refused character shows at the cursor: a typed
  // character the field's font cannot show (a Chinese letter, an emoji) is
  // refused, and the player sees that it was, as a red replacement mark.
  static constexpr unsigned kRefusedSignMs = 700;

  TTextEdit();
  // Hides the keyboard when the field has the focus and leaves its list.
  ~TTextEdit() override;

  bool OnNewParent() override;
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  bool OnChar(const str& text) override;
  bool OnKeyDown(signed char key, unsigned int flags) override;
  void OnSetFocus(TWindow* previous) override;
  void OnLoseFocus(TWindow* next) override;
  // Neither the limit nor the ignored characters apply; the cursor goes to
  // the end.
  void SetText(const str& text) override;
  str GetText() const override;

  // The key filter: whether the key may take effect.
  virtual bool KeyHit(eKeyType type, int code);

  // One typed character by its code; `text` holds it as text. Keys that
  // have no character of their own on this device (Tab) arrive by code.
  bool HandleCharacter(int code, const str& text);
  // Replaces the whole text by a pasted one: cut to the length limit, then
  // without ignored and control characters. False (nothing changed) for an
  // empty text, or one that is not ASCII while UTF-8 input is off.
  bool Paste(const str& clipboard);
  bool DispatchKey(eKeyType type, const str& text);
  void Backspace();
  // Builds what the window shows from the text, the focus and the clock.
  void UpdateText();

  void SetPassword(bool on);
  bool IsPassword() const { return mPassword; }
  void SetIgnoreChars(const str& characters) { mIgnore = characters; }
  const str& GetIgnoreChars() const { return mIgnore; }
  void SetLengthLimit(unsigned limit) { mLimit = limit; }
  unsigned GetLengthLimit() const { return mLimit; }
  void SetUtf8Allowed(bool on) { mUtf8 = on; }
  // Characters before the cursor.
  unsigned GetCursor() const { return mCursor; }
  void SetCursor(unsigned position);
  bool IsCursorShown() const { return mCursorShown; }
  bool IsFocused() const { return mFocused; }
  const boost::shared_ptr<TClock>& GetClock() const { return mClock; }

  // Joins the list of the edits of its modal window (or starts one) and
  // starts the blink; nothing before the edit has a modal window.
  void CheckRegistration();
  void Unregister();
  const std::shared_ptr<TTextEditList>& GetEditList() const { return mList; }

 protected:
  // Posts kTextEditChanged named after the edit.
  void PostChanged();

 private:
  // Tab: the focus goes to the next enabled edit of the list.
  void FocusNextEdit();
  // The first character of `shown` from which it fits the field on one
  // line, the cursor (`cursor` characters in) included; 0 when it all fits.
  int FirstShownCharacter(const str& shown, int cursor);
  bool IsFocusWindow() const;

  unsigned mLimit;
  std::shared_ptr<TTextEditList> mList;
  str mText;
  unsigned mCursor;
  bool mEditable;
  bool mUtf8;
  bool mPassword;
  bool mCursorShown;
  str mIgnore;
  boost::shared_ptr<TClock> mClock;
  bool mFocused;
  // The clock's time until which the refusal sign shows, and whether it
  // showed at the last update.
  unsigned mRefusedUntil = 0;
  bool mRefusedShown = false;
  // The first character shown of the text last measured (with the cursor
  // at `mFittedCursor`): a text wider than the field shows its end.
  str mFittedText;
  int mFittedCursor = -1;
  int mFirstShown = 0;
};

TWindow* TTextEditDynamicCreate();

// Walks a modal window's children looking for a text edit whose list the
// edit being registered can join.
class TextSpider : public TWindowSpider {
 public:
  explicit TextSpider(TTextEdit* edit) : mEdit(edit) {}
  bool Process(TWindow* child) override;
  // The list joined, or null when none was found.
  const std::shared_ptr<TTextEditList>& GetJoined() const { return mJoined; }

 private:
  TTextEdit* mEdit;
  std::shared_ptr<TTextEditList> mJoined;
};

}  // namespace QL51
