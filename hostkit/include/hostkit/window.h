// The window that fills the device screen. Made key and visible, it shows the
// screen and its root view controller's view, and it hands touches to the
// root controller (or to the controller presented modally over it).
#pragma once

#include <vector>

#include "hostkit/touch.h"
#include "hostkit/view.h"

namespace hostkit {

class ViewController;

class Window : public View {
 public:
  explicit Window(const Rect& frame);
  ~Window() override;

  void SetRootViewController(ViewController* controller) { mRoot = controller; }
  ViewController* RootViewController() const { return mRoot; }
  void MakeKeyAndVisible();
  bool IsKeyWindow() const { return Key() == this; }
  // The key window, or null.
  static Window* Key();

  Window* GetWindow() const override { return const_cast<Window*>(this); }

  // Delivers one batch of touches, all in the same phase, to the controller
  // that has the screen.
  void SendTouches(TouchPhase phase, const std::vector<Touch>& touches);

  // The controller receiving touches: the root, or the last one presented
  // modally over it or over a controller beside it.
  ViewController* TopViewController() const;

  // A controller being destroyed stops being the root.
  void ForgetViewController(ViewController* controller);

 private:
  ViewController* mRoot = nullptr;
};

}  // namespace hostkit
