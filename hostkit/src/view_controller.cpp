#include "hostkit/view_controller.h"

#include "hostkit/image_view.h"
#include "hostkit/screen.h"
#include "hostkit/window.h"

#include <algorithm>
#include <vector>

namespace hostkit {

namespace {

// The controllers on screen by presentation, in the order presented. Never
// destroyed: a controller the program holds in a static of its own (an
// ad's) leaves the list as the process ends, after this file's statics.
std::vector<ViewController*>& Presented() {
  static auto* presented = new std::vector<ViewController*>();
  return *presented;
}

void Forget(ViewController* controller) {
  auto& list = Presented();
  list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

}  // namespace

ViewController::~ViewController() {
  if (mPresenting) mPresenting->mModal = nullptr;
  if (mModal) {
    Forget(mModal);
    mModal->mPresenting = nullptr;
  }
  Forget(this);
  if (Window* key = Window::Key()) key->ForgetViewController(this);
}

ViewController* ViewController::LastPresented() { return Presented().empty() ? nullptr : Presented().back(); }

void ViewController::PresentModalViewController(ViewController* controller, bool animated) {
  if (!controller || controller == this || mModal) return;
  mModal = controller;
  controller->mPresenting = this;
  Presented().push_back(controller);
  controller->ViewWillAppear(animated);
  if (auto* imageView = dynamic_cast<ImageView*>(controller->GetView())) {
    if (imageView->GetImage()) Screen::Main().ShowImage(*imageView->GetImage());
  }
  controller->ViewDidAppear(animated);
}

void ViewController::DismissModalViewController(bool animated) {
  if (!mModal) return;
  Forget(mModal);
  mModal->mPresenting = nullptr;
  mModal = nullptr;
  ViewWillAppear(animated);
  ViewDidAppear(animated);
}

}  // namespace hostkit
