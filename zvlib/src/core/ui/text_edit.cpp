/*
 * Implements a one-line text edit on top of the base text window. The plain text is kept in mText
 * and the insertion point in mCursor, a character index from 0 to the text's length; after a
 * change to either, UpdateText rebuilds the escaped markup that the base class shows, with cursor
 * and refusal sign. Characters come through OnChar and keys through OnKeyDown, and KeyHit decides
 * whether typing, cursor moves and pastes are accepted. Edits under the same modal window share
 * one list, which CheckRegistration joins, Tab walks to move the focus, and Unregister leaves.
 */
#include "zv/text_edit.h"

#include <algorithm>

#include "zv/clock.h"
#include "zv/event.h"
#include "zv/handheld_platform.h"
#include "zv/markup_escape.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"
#include "zv/platform.h"
#include "zv/text_graphic.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTextEdit, TText, ZV_FACTORY_CLASS_ID(TTextEditDynamicCreate))

TWindow* TTextEditDynamicCreate() { return new TTextEdit(); }

namespace {

// Key-down modifier bits that keep the default answer from claiming a key.
const unsigned kModifierFlags = 2 | 4 | 8;
// Key codes at or above this have no meaning for a text edit.
const int kLastEditKey = 'Z';

// Looks for the code point as a whole character; a negative result from find means it is absent.
bool Contains(const str& set, unsigned codePoint) {
  return set.find(static_cast<int>(codePoint)) >= 0;
}

}  // namespace

TTextEdit::TTextEdit()
    : TText(false),
      mLimit(10),
      mCursor(0),
      mEditable(true),
      mUtf8(false),
      mPassword(false),
      mCursorShown(false),
      mClock(TClock::Create()),
      mFocused(false) {
  mFlags |= kTakesFocus;
  // Cursor blinking and the end of the refusal sign are both measured on this clock, so it has to
  // run from the start.
  mClock->Reset();
  mClock->Start();
}

TTextEdit::~TTextEdit() {
  if (IsFocusWindow()) THandheldPlatform::GetInstance()->HideKeyboard();
  // The shared list holds plain pointers. Without this the other edits would keep one to a
  // destroyed window and Tab could reach it.
  Unregister();
}

bool TTextEdit::IsFocusWindow() const {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager && manager->GetFocus() == this;
}

bool TTextEdit::OnNewParent() {
  // Registration needs a modal window among the ancestors, which may not be there yet. It is
  // therefore tried here, in Init, in Draw and on key presses, and does nothing once a list is
  // held.
  CheckRegistration();
  return true;
}

void TTextEdit::Init(TWindowStyle& style) {
  CheckRegistration();
  const bool password = style.GetBool("password", false);
  const double length = style.GetNumber("length", 10);
  const str ignore = style.GetString("ignore", str());
  mUtf8 = style.GetBool("utf8", true);
  // The label is the initial text as it stands, never a string-table key.
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  // Lookup is off just while the base Init reads the label; the setting returned here is put back
  // afterwards, because the script object is shared.
  const bool tableWasOn = script && script->EnableStringTable(false);
  if (password) SetPassword(true);
  TText::Init(style);
  if (script) script->EnableStringTable(tableWasOn);
  mLimit = SaturateToInteger<unsigned>(length);
  SetIgnoreChars(ignore);
}

void TTextEdit::Draw() {
  CheckRegistration();
  TText::Draw();
}

bool TTextEdit::OnTaskAnimate() {
  // Each animation step rebuilds the text, so that the cursor blinks and the refusal sign expires
  // without any input.
  UpdateText();
  return true;
}

// Neither the length limit nor the ignored characters are applied here; Paste filters its text
// before it calls this. The cursor goes to the end.
void TTextEdit::SetText(const str& text) {
  mText = text;
  mCursor = static_cast<unsigned>(mText.length_u());
  UpdateText();
}

str TTextEdit::GetText() const { return mText; }

void TTextEdit::SetCursor(unsigned position) {
  mCursor = std::min(position, static_cast<unsigned>(mText.length_u()));
  UpdateText();
}

void TTextEdit::SetPassword(bool on) {
  mPassword = on;
  UpdateText();
}

void TTextEdit::UpdateText() {
  // One star for each character keeps the length equal, so mCursor is a valid index into the
  // masked text too.
  const str whole = mPassword ? str::dupchar(static_cast<unsigned>(mText.length_u()), '*') : mText;
  // One line: a text wider than the field is shown from where the rest
  // fits, so that its end, where typing goes on, stays in sight.
  const int first = FirstShownCharacter(whole, static_cast<int>(mCursor));
  // Measuring in FirstShownCharacter overwrites the base class's text, so each path below has to
  // end in TText::SetText.
  const str shown = first > 0 ? whole.substr(first) : whole;
  // Without the focus there is no cursor, and a pending refusal sign is dropped rather than shown
  // when the focus returns.
  if (!IsFocusWindow()) {
    mRefusedUntil = 0;
    mRefusedShown = false;
    TText::SetText(zvEscapeMarkup(shown));
    return;
  }
  THandheldPlatform::GetInstance()->SetKeyboardText(whole);
  const unsigned now = mClock->GetTime();
  const bool refusing = now < mRefusedUntil;
  // The screen is invalidated just when the sign appears or goes, not on each step; the cursor's
  // two states below work the same way.
  if (refusing != mRefusedShown) {
    mRefusedShown = refusing;
    TWindowManager::InvalidateCurrentScreen();
  }
  // The refused character's sign: a red replacement mark at the cursor.
  const str sign = refusing ? str("<font color='ff3030'>") + str(0xFFFD) + str("</font>") : str();
  // The cursor's index within the part shown: with 3 characters left out, cursor 10 becomes 7. It
  // cannot be negative, since first does not exceed the cursor.
  const int before = static_cast<int>(mCursor) - first;
  if (now % kBlinkPeriodMs < kBlinkHiddenMs) {
    if (mCursorShown) {
      mCursorShown = false;
      TWindowManager::InvalidateCurrentScreen();
    }
    // The halves are escaped apart from the sign. Typed angle brackets thus stay literal while the
    // sign's own tags still work as markup.
    TText::SetText(refusing ? zvEscapeMarkup(shown.substr(0, before)) + sign + zvEscapeMarkup(shown.substr(before))
                            : zvEscapeMarkup(shown));
    return;
  }
  if (!mCursorShown) {
    mCursorShown = true;
    TWindowManager::InvalidateCurrentScreen();
  }
  TText::SetText(zvEscapeMarkup(shown.substr(0, before)) + sign + (mEditable ? str("<cursor>") : str()) +
                 zvEscapeMarkup(shown.substr(before)));
}

int TTextEdit::FirstShownCharacter(const str& shown, int cursor) {
  const TTextGraphic* graphic = GetTextGraphic();
  if (!graphic || shown.empty()) return 0;
  // Measuring lays the text out several times and this is reached on each animation step, so the
  // last answer is reused while text and cursor are unchanged.
  if (shown == mFittedText && cursor == mFittedCursor) return mFirstShown;
  // Laid out with the cursor's bar, so that the part shown stays as the bar
  // blinks.
  auto fits = [&](int from) {
    TText::SetText(zvEscapeMarkup(shown.substr(from)) + str("<cursor>"));
    TRect bounds;
    graphic->GetTextBounds(&bounds, 1);
    return graphic->GetLineCount() <= 1 && bounds.right - bounds.left <= GetWindowWidth();
  };
  int first = 0;
  if (!fits(0)) {
    // The fewest characters left out for the rest to fit; never past the
    // cursor.
    int low = 1, high = std::max(cursor, 1);
    // Binary search for the smallest start that fits, within 1 to the cursor. With cursor 10 and a
    // smallest fit of 4, it tries 5 (fits), 3 (too wide) and 4 (fits), then stops at 4.
    while (low < high) {
      const int middle = (low + high) / 2;
      if (fits(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    // With the cursor at 0 the search ends at 1, and this brings it back to 0 so that the cursor
    // stays in the part shown.
    first = std::min(low, cursor);
  }
  mFittedText = shown;
  mFittedCursor = cursor;
  mFirstShown = first;
  return first;
}

// Answers whether a key may take effect, without changing the text itself. Enter, Tab and refused
// keys fall to the default and get false, which makes HandleCharacter leave Enter unclaimed and
// move the focus on Tab.
bool TTextEdit::KeyHit(eKeyType type, int code) {
  switch (type) {
    case kKeyCharacter: {
      const TTextGraphic* graphic = GetTextGraphic();
      const bool printable = !graphic || graphic->IsCodePointPrintable(static_cast<uint32_t>(code), true);
      // The length is tested before insertion: with a limit of 10, the tenth character is accepted
      // and the eleventh refused.
      if (static_cast<unsigned>(mText.length_u()) < mLimit && printable) return true;
      // The sign is for characters that cannot be printed; a full field refuses without it.
      if (!printable) {
        mRefusedUntil = mClock->GetTime() + kRefusedSignMs;
        UpdateText();
      }
      // Reports the refusal through a nested call, which the default case here answers at once.
      // Its result is not used.
      KeyHit(kKeyRefused, static_cast<signed char>(code & 0xFF));
      return false;
    }
    case kKeyEditing:
    case kKeyPaste:
      return true;
    default:
      return false;
  }
}

bool TTextEdit::DispatchKey(eKeyType type, const str& text) {
  return KeyHit(type, text.empty() ? 0 : static_cast<int>(text[0]));
}

void TTextEdit::Backspace() {
  if (mCursor == 0) return;
  // The cursor steps back first, so that it indexes the character before it, which is the one to
  // erase.
  --mCursor;
  mText.erase(static_cast<int>(mCursor), 1);
  UpdateText();
}

void TTextEdit::PostChanged() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    manager->PostWindowMessage(new TMessage(TWindowManager::kTextEditChanged, mName, nullptr));
  }
}

bool TTextEdit::OnChar(const str& text) { return HandleCharacter(text.empty() ? 0 : static_cast<int>(text[0]), text); }

bool TTextEdit::HandleCharacter(int code, const str& text) {
  if (!mEditable) return false;
  if (code == TEvent::kEscape) return false;
  if (code == TEvent::kEnter) {
    if (!KeyHit(kKeyEnter, code)) return false;
    PostChanged();
    return true;
  }
  if (code == TEvent::kTab) {
    // A Tab that KeyHit does not accept moves the focus on and is returned as unhandled.
    if (!KeyHit(kKeyTab, code)) {
      FocusNextEdit();
      return false;
    }
    PostChanged();
    return true;
  }
  if (code == TEvent::kBackspace) {
    if (mCursor == 0) {
      const bool handled = KeyHit(kKeyRefused, code);
      if (handled) PostChanged();
      return handled;
    }
    if (!KeyHit(kKeyEditing, code)) return false;
    Backspace();
    PostChanged();
    return true;
  }
  if (code > 31) {
    if (code > 127 && !mUtf8 && !mPassword) return false;
    // An ignored character is swallowed: the text stays as it is, yet the key counts as handled
    // and a change message is posted.
    if (Contains(mIgnore, static_cast<unsigned>(code))) {
      PostChanged();
      return true;
    }
    // Must come before the insertion, as KeyHit compares the present length with the limit.
    if (!KeyHit(kKeyCharacter, code)) return false;
    // Inserts one character even if the event's text is longer, and falls back to the code when
    // there is no text.
    mText.insert(static_cast<int>(mCursor), text.empty() ? str(code) : text.substr(0, 1));
    ++mCursor;
    UpdateText();
    PostChanged();
    return true;
  }
  // Other control characters are taken without effect.
  PostChanged();
  return true;
}

void TTextEdit::FocusNextEdit() {
  if (!mList || mList->empty()) return;
  const TTextEditList& list = *mList;
  const auto at = std::find(list.begin(), list.end(), this);
  if (at == list.end()) return;
  size_t index = static_cast<size_t>(at - list.begin());
  TTextEdit* next = this;
  for (size_t step = 0; step < list.size(); ++step) {
    // Wraps round the list: from index 2 of 3 the next is 0. After as many steps as there are
    // entries the walk is back at this edit, so with no other edit enabled the focus stays here.
    index = (index + 1) % list.size();
    next = list[index];
    if (next->IsEnabled()) break;
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocus(next);
}

bool TTextEdit::OnKeyDown(signed char key, unsigned int flags) {
  CheckRegistration();
  const int code = key;
  const int end = mText.length_u();
  if (code == TEvent::kLeft) {
    if (mCursor == 0) {
      KeyHit(kKeyRefused, code);
      return true;
    }
    if (KeyHit(kKeyEditing, code)) {
      --mCursor;
      UpdateText();
      return true;
    }
  } else if (code == TEvent::kRight) {
    if (static_cast<int>(mCursor) >= end) {
      KeyHit(kKeyRefused, code);
      return true;
    }
    if (KeyHit(kKeyEditing, code)) {
      ++mCursor;
      UpdateText();
      return true;
    }
  } else if (code == TEvent::kDelete) {
    if (static_cast<int>(mCursor) < end) {
      // Erases the character after the cursor, whose index therefore stays the same. Unlike the
      // arrow keys, Delete does not ask KeyHit first.
      mText.erase(static_cast<int>(mCursor), 1);
      UpdateText();
    } else {
      KeyHit(kKeyRefused, code);
    }
    return true;
  } else if (code > kLastEditKey) {
    return false;
  } else if ((code == 'V' && (flags & 2)) || code == TEvent::kPaste) {
    if (KeyHit(kKeyPaste, 0)) {
      TPlatform* platform = TPlatform::GetInstance();
      if (platform && Paste(platform->StringFromClipboard())) return true;
    }
  }
  // Reached also when KeyHit turned down a move or a paste failed. A key without modifiers is
  // claimed even if it did nothing; one with a modifier is left to others.
  return (flags & kModifierFlags) == 0;
}

bool TTextEdit::Paste(const str& clipboard) {
  if (clipboard.empty() || (!mUtf8 && !clipboard.is_ascii())) return false;
  // The cap keeps a huge limit from turning negative as an int. Cutting comes before cleaning, so
  // with a limit of 10 and two ignored characters among the first ten, 8 remain.
  const str kept = clipboard.substr(0, static_cast<int>(std::min<unsigned>(mLimit, 0x7FFFFFFF)));
  str cleaned;
  for (int i = 0; i < kept.length_u(); ++i) {
    const unsigned c = kept[i];
    // Drops control characters, line breaks among them, which would not suit a single line.
    if (c < 32 || Contains(mIgnore, c)) continue;
    cleaned += static_cast<int>(c);
  }
  // A paste replaces the whole text rather than inserting at the cursor. Emptying it first also
  // means that the KeyHit call below meets a length of 0 and not a full field.
  SetText(str());
  if (!cleaned.empty()) {
    KeyHit(kKeyCharacter, ' ');
    SetText(cleaned);
  }
  return true;
}

void TTextEdit::OnSetFocus(TWindow*) {
  mFocused = true;
  THandheldPlatform* handheld = THandheldPlatform::GetInstance();
  handheld->SetKeyboardText(mText);
  handheld->ExposeKeyboard();
}

void TTextEdit::OnLoseFocus(TWindow*) {
  mFocused = false;
  THandheldPlatform::GetInstance()->HideKeyboard();
}

void TTextEdit::CheckRegistration() {
  if (mList) return;
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  // Started together with the registration and stopped in Unregister, so that OnTaskAnimate runs
  // while the edit belongs to a list.
  StartWindowAnimation(200, TAnimTask::kRepeatFromRun);
  TextSpider spider(this);
  modal->ForEachChild(spider);
  mList = spider.GetJoined();
  // No registered edit was found under the modal, so this one starts the list that later edits
  // will join.
  if (!mList) mList = std::make_shared<TTextEditList>(1, this);
}

void TTextEdit::Unregister() {
  if (mList) {
    // The other edits share ownership of the list, so it lives on without this entry until the
    // last of them lets go.
    mList->erase(std::remove(mList->begin(), mList->end(), this), mList->end());
    mList.reset();
  }
  StopWindowAnimation();
}

// An edit joins the first list it finds and the walk ends there: joining a
// second list as well would leave the edit listed where it never leaves.
bool TextSpider::Process(TWindow* child) {
  if (mJoined) return false;
  TTextEdit* other = child->GetCast<TTextEdit>();
  // An edit that has no list yet cannot be joined; it is treated like any other window and its
  // children are searched.
  if (other && other != mEdit && other->GetEditList()) {
    const std::shared_ptr<TTextEditList>& list = other->GetEditList();
    if (std::find(list->begin(), list->end(), mEdit) == list->end()) {
      list->push_back(mEdit);
      mJoined = list;
      return false;
    }
    return true;
  }
  child->ForEachChild(*this);
  // Once a list is joined, false passes up through the nested walks and stops each of them.
  return !mJoined;
}

}  // namespace QL51
