/*
 * Tracks the key window, brings its root controller's view on screen and hands touches to one
 * controller. Showing runs in a fixed order: attach the view, announce it, show the screen, lay
 * out, then report it shown. Touches go whole to the frontmost controller, with no hit test among
 * views here.
 */
#include "hostkit/window.h"

#include "hostkit/screen.h"
#include "hostkit/view_controller.h"
#include "log.h"

namespace hostkit {

namespace {
Window* gKeyWindow = nullptr;
}

Window::Window(const Rect& frame) : View(frame) {}

Window::~Window() {
  if (gKeyWindow == this) gKeyWindow = nullptr;
}

Window* Window::Key() { return gKeyWindow; }

void Window::MakeKeyAndVisible() {
  gKeyWindow = this;
  SetHidden(false);
  Screen& screen = Screen::Main();
  if (mRoot) {
    View* view = mRoot->GetView();
    // A view that already has a parent stays there, so a repeated call adds nothing twice.
    if (view && view->Superview() == nullptr && view != this) AddSubview(view);
    InterfaceOrientation held = screen.Bounds().size.width > screen.Bounds().size.height
                                    ? InterfaceOrientation::kLandscapeRight
                                    : InterfaceOrientation::kPortrait;
    if (!mRoot->ShouldAutorotateToInterfaceOrientation(held))
      LogWarning("the root view controller does not allow the orientation the screen is held in");
    mRoot->ViewWillAppear(false);
  }
  screen.Show();
  LayoutIfNeeded();
  if (mRoot) mRoot->ViewDidAppear(false);
}

ViewController* Window::TopViewController() const {
  // The latest presentation wins over the root, even one made from outside the root's modal chain.
  ViewController* top = ViewController::LastPresented();
  if (!top) top = mRoot;
  while (top && top->ModalViewController()) top = top->ModalViewController();
  return top;
}

// A dying controller calls this on the key window, so mRoot does not dangle there.
void Window::ForgetViewController(ViewController* controller) {
  if (mRoot == controller) mRoot = nullptr;
}

void Window::SendTouches(TouchPhase phase, const std::vector<Touch>& touches) {
  ViewController* target = TopViewController();
  if (!target || touches.empty()) return;
  switch (phase) {
    case TouchPhase::kBegan:
      target->TouchesBegan(touches);
      break;
    case TouchPhase::kMoved:
    case TouchPhase::kStationary:
      target->TouchesMoved(touches);
      break;
    case TouchPhase::kEnded:
      target->TouchesEnded(touches);
      break;
    case TouchPhase::kCancelled:
      target->TouchesCancelled(touches);
      break;
  }
}

}  // namespace hostkit
