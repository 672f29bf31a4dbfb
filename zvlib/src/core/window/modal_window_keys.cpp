// Keyboard of a modal window: hot keys that press buttons by name, and Enter
// and Escape pressing the default and cancel buttons.
#include <cctype>
#include <cstring>
#include <string>

#include "zv/button.h"
#include "zv/diagnostic.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

// A text shorter than the prefix compares as unequal, so no length check is needed.
bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

}  // namespace

// Brings a key description to one spelling so that AddHotkey and OnKeyDown meet at the same map
// key: modifiers in the order shift, ctrl, alt, a one-character name in upper case, the rest in
// lower case. "Alt-Control-s" becomes "ctrl-alt-S".
str TModalWindow::NormalizeKeyString(const str& key) {
  std::string text(key.get_utf8());
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string result;
  std::string name;
  // The @ form drops the modifiers from the match: OnKeyDown falls back to it when the exact
  // combination is not bound.
  if (text.size() > 1 && text[0] == '@') {
    result = "@";
    name = text.substr(1);
  } else {
    if (text.find("shift-") != std::string::npos) result += "shift-";
    if (text.find("ctrl-") != std::string::npos || text.find("control-") != std::string::npos) result += "ctrl-";
    if (text.find("alt-") != std::string::npos) result += "alt-";
    name = text;
    // Modifiers may come in any order, so the passes repeat until one strips nothing. The size
    // test leaves at least one character as the key name.
    for (bool stripped = true; stripped;) {
      stripped = false;
      for (const char* word : {"shift-", "ctrl-", "control-", "alt-"}) {
        if (StartsWith(name, word) && name.size() > std::strlen(word)) {
          name.erase(0, std::strlen(word));
          stripped = true;
        }
      }
    }
  }
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return str((result + name).c_str());
}

// An empty button name removes the binding; another name replaces the one before.
void TModalWindow::AddHotkey(const str& key, const str& button) {
  const str normalized = NormalizeKeyString(key);
  if (button.empty()) {
    mHotkeys.erase(normalized);
  } else {
    mHotkeys[normalized] = button;
  }
}

void TModalWindow::PressButton(const str& name) {
  TButton* button = nullptr;
  // Depth -1 searches the whole subtree. A window of that name that is not a button ends in the
  // same error as none at all.
  if (TWindow* found = GetChildWindow(name, -1)) button = found->GetCast<TButton>();
  if (!button) {
    zvWriteError(str::getFormatted("Hot key button not found. Button:'%s'", name.get_utf8()));
    return;
  }
  button->Press();
}

bool TModalWindow::OnKeyDown(signed char key, unsigned int flags) {
  str text;
  if (flags & 1) text += "shift-";
  if (flags & 2) text += "ctrl-";
  if (flags & 4) text += "alt-";
  const str keyName = TEvent::GetKeyName(key);
  text += keyName;
  auto found = mHotkeys.find(NormalizeKeyString(text));
  if (found == mHotkeys.end()) found = mHotkeys.find(str("@") + keyName);
  if (found == mHotkeys.end()) return false;
  // Copied, because the button's action may change mHotkeys while it runs.
  const str button = found->second;
  PressButton(button);
  // HandleEvent swallows the next character event, so the hot key does not also arrive as typed
  // text.
  gIgnoreNextChar = true;
  return true;
}

// Looks through the tree until both buttons are known. Disabled buttons do not count, though their
// children are still searched, and until the search ends a later match replaces an earlier one.
bool FindDefault::Process(TWindow* child) {
  if (TButton* button = child->GetCast<TButton>()) {
    if (button->IsEnabled()) {
      if (button->GetFlags() & TWindow::kDefaultButton) mDefault = button;
      if (button->GetFlags() & TWindow::kCancelButton) mCancel = button;
    }
  }
  if (!(mDefault && mCancel)) child->ForEachChild(*this);
  return !(mDefault && mCancel);
}

bool TModalWindow::OnChar(const str& text) {
  const int first = text[0];
  if (first != TEvent::kEnter && first != TEvent::kEscape) return false;
  FindDefault finder;
  ForEachChild(finder);
  TButton* button = first == TEvent::kEnter ? finder.mDefault : finder.mCancel;
  // Without a matching button, or when its command returns false, the default action goes out as a
  // message from the focused window, or from this modal if nothing has the focus.
  if (button && button->DoCommand()) return true;
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* target = manager && manager->GetFocus() ? manager->GetFocus() : this;
  target->SendWindowMessage(new TMessage(TWindowManager::kDefaultAction, str(), nullptr));
  return true;
}

}  // namespace QL51
