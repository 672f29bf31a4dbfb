/*
 * Lets an engine text edit drop its preset text, switch a companion window on or off and hand
 * Enter to the script. Init reads the style into the fields the input handlers consult. Tap and
 * key share mCleared, so whichever comes first empties the field and the other then leaves the
 * text alone. Edits go to the base class first, and only an accepted one reaches
 * checkEnableWindow.
 */
#include "razu5/gui/swt_text_edit.h"

#include "razu5/application/swt_application.h"
#include "zv/modal_window.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtTextEdit, QL51::TTextEdit, ZV_FACTORY_CLASS_ID(swtTextEditDynamicCreate))

QL51::TWindow* swtTextEditDynamicCreate() { return new swtTextEdit(); }

namespace {

const int kBackspaceCode = 8;
const int kEnterCode = 13;
const int kDeleteCode = 127;

}  // namespace

swtTextEdit::swtTextEdit() = default;

swtTextEdit::~swtTextEdit() = default;

void swtTextEdit::Init(QL51::TWindowStyle& style) {
  // True means there is nothing left to clear, so without the style entry the preset text stays.
  mCleared = !style.GetBool("clearAtBeginning", false);
  mWindowToEnable = style.GetString("windowToEnable", QL51::str());
  mOnEnter = style.GetString("onEnterKey", QL51::str());
  mHasOnEnter = !mOnEnter.empty();
  QL51::TTextEdit::Init(style);
}

bool swtTextEdit::OnMouseUp(QL51::TPoint point) {
  if (!mCleared) {
    mCleared = true;
    SetText(QL51::str());
    return true;
  }
  return QL51::TText::OnMouseUp(point);
}

bool swtTextEdit::KeyHit(eKeyType type, int code) {
  if (!mCleared) {
    mCleared = true;
    SetText(QL51::str());
  }
  if (type == kKeyCharacter) {
    const bool accepted = QL51::TTextEdit::KeyHit(type, code);
    if (accepted) checkEnableWindow(+1);
    return accepted;
  }
  // Comes after the clearing above, so Enter as the very first key passes on an emptied text.
  // Without an on-enter function the key goes to the base edit.
  if (type == kKeyEnter && code == kEnterCode && mHasOnEnter) {
    onEnterKey();
    return true;
  }
  const bool accepted = QL51::TTextEdit::KeyHit(type, code);
  if (accepted && ((type == kKeyEditing && code == kBackspaceCode) || code == kDeleteCode)) checkEnableWindow(-1);
  return accepted;
}

void swtTextEdit::checkEnableWindow(int delta) {
  if (mWindowToEnable.empty()) return;
  QL51::TModalWindow* modal = FindParentModal();
  QL51::TWindow* window = modal ? modal->GetChildWindow(mWindowToEnable, -1) : nullptr;
  if (!window) return;
  if (swtApplication::mInstance) swtApplication::mInstance->showWindow(window, GetText().bytes() + delta > 0, false);
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
}
