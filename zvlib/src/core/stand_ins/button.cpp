/*
 * Turns a button press into window messages and an optional command. DoCommand asks the enclosing
 * modal window to close if the button is flagged for it, runs the command, then posts the press
 * message. It returns true when the command has left the button outside the screen's tree. The
 * button owns its command.
 */
#include "zv/button.h"

#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TButton, TWindow, ZV_FACTORY_CLASS_ID(TButtonDynamicCreate))

TWindow* TButtonDynamicCreate() { return new TButton(); }

TButton::Action::~Action() {}

TButton::TButton() : mCommand(nullptr) {}

TButton::~TButton() { delete mCommand; }

void TButton::SetCommand(Action* action) {
  // Setting the same command again must not delete the object that is being kept.
  if (action == mCommand) return;
  delete mCommand;
  mCommand = action;
}

bool TButton::DoCommand() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TModalWindow* modal = FindParentModal();
  if ((mFlags & kCloseButton) && modal && manager) {
    manager->PostWindowMessage(new TMessage(TWindowManager::kCloseWindow, modal->GetID(), nullptr));
    if (TWindowScript* script = manager->GetScript()) script->SetGlobalString("gReturnValue", mName);
  }
  TWindow* target = mParent;
  if ((mFlags & kSendToParent) && manager && manager->GetTopModalWindow()) {
    target = manager->GetTopModalWindow()->GetParent();
  }
  // Built before the command runs, because the command may change the windows that the target was
  // taken from.
  TMessage* press = new TMessage(TWindowManager::kButtonPress, mName, target);
  if (mCommand) {
    mCommand->DoAction(this);
    const TWindow* screen = manager ? manager->GetScreen() : nullptr;
    bool inTree = false;
    for (const TWindow* w = mParent; w; w = w->GetParent()) {
      if (w == screen) inTree = true;
    }
    if (!inTree) {
      // Out of the tree, the press is still posted only when it was aimed past the modal window;
      // otherwise it is deleted.
      if ((mFlags & kSendToParent) && manager) {
        manager->PostWindowMessage(press);
      } else {
        delete press;
      }
      return true;
    }
  }
  if (manager) {
    manager->PostWindowMessage(press);
  } else {
    delete press;
  }
  return false;
}

bool TButton::Press() {
  if (!DoCommand()) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && FindParentModal() == manager->GetTopModalWindow()) return true;
  }
  OnMouseLeave();
  return false;
}

}  // namespace QL51
