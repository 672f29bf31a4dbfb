// A push button as far as modal windows need it: pressing runs its command
// and posts its messages, and modal windows press their default, cancel and
// hot-key buttons through Press and DoCommand. The widgets' button (looks,
// pointer tracking, sounds, toggle and radio groups) replaces it.
#pragma once

#include "zv/window.h"

namespace QL51 {

class TButton : public TWindow {
  ZV_CLASS_IDENTITY(TButton)

 public:
  // The button's command.
  class Action {
   public:
    virtual ~Action();
    virtual void DoAction(TButton* button) = 0;
  };

  TButton();
  ~TButton() override;

  // Runs the command; true while the button is still usable afterwards
  // (its modal window still on top).
  virtual bool Press();
  // Posts the close message of a close button, runs the command and posts
  // the press message; true when the command removed the button from the
  // window tree.
  bool DoCommand();
  // Takes ownership; null removes the command.
  void SetCommand(Action* action);

 private:
  Action* mCommand;
};

TWindow* TButtonDynamicCreate();

}  // namespace QL51
