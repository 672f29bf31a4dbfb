// Manages one view: told when it is about to appear, asked which interface
// orientations it allows, given the touches that land on its view, and able to
// present another controller modally over its own view.
#pragma once

#include <vector>

#include "hostkit/touch.h"

namespace hostkit {

class View;

enum class InterfaceOrientation { kPortrait, kPortraitUpsideDown, kLandscapeLeft, kLandscapeRight };

class ViewController {
 public:
  ViewController() = default;
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  View* GetView() const { return mView; }
  void SetView(View* view) { mView = view; }

  // Shows the controller's view over this one's until dismissed; the screen
  // shows an image view's picture at once.
  void PresentModalViewController(ViewController* controller, bool animated);
  void DismissModalViewController(bool animated);
  ViewController* ModalViewController() const { return mModal; }
  ViewController* PresentingViewController() const { return mPresenting; }
  // The controller presented last that is still on screen, whoever presented
  // it (a controller whose view lies beside the root's, as an ad's does),
  // or null: a presented controller covers the whole screen.
  static ViewController* LastPresented();

  virtual void ViewWillAppear(bool /*animated*/) {}
  virtual void ViewDidAppear(bool /*animated*/) {}
  virtual bool ShouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    return o == InterfaceOrientation::kPortrait;
  }

  virtual void TouchesBegan(const std::vector<Touch>& /*touches*/) {}
  virtual void TouchesMoved(const std::vector<Touch>& /*touches*/) {}
  virtual void TouchesEnded(const std::vector<Touch>& /*touches*/) {}
  virtual void TouchesCancelled(const std::vector<Touch>& /*touches*/) {}

 private:
  View* mView = nullptr;
  ViewController* mModal = nullptr;
  ViewController* mPresenting = nullptr;
};

}  // namespace hostkit
