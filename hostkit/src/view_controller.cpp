#include "hostkit/view_controller.h"

#include "hostkit/image_view.h"
#include "hostkit/screen.h"
#include "hostkit/window.h"

namespace hostkit {

ViewController::~ViewController() {
  if (mPresenting) mPresenting->mModal = nullptr;
  if (mModal) mModal->mPresenting = nullptr;
  if (Window* key = Window::Key()) key->ForgetViewController(this);
}

void ViewController::PresentModalViewController(ViewController* controller, bool animated) {
  if (!controller || controller == this || mModal) return;
  mModal = controller;
  controller->mPresenting = this;
  controller->ViewWillAppear(animated);
  if (auto* imageView = dynamic_cast<ImageView*>(controller->GetView())) {
    if (imageView->GetImage()) Screen::Main().ShowImage(*imageView->GetImage());
  }
  controller->ViewDidAppear(animated);
}

void ViewController::DismissModalViewController(bool animated) {
  if (!mModal) return;
  mModal->mPresenting = nullptr;
  mModal = nullptr;
  ViewWillAppear(animated);
  ViewDidAppear(animated);
}

}  // namespace hostkit
