/*
 * Windows start enabled and visible, and a modal window also owns a clock that is running once its
 * constructor returns.
 */
#include "zv/modal_window.h"

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TWindow, ZV_OWN_CLASS_ID(TWindow))
ZV_IMPLEMENT_IDENTITY(TModalWindow, TWindow, ZV_OWN_CLASS_ID(TModalWindow))

TWindow::TWindow() : mFlags(kEnabled | kVisible) {}

TWindow::~TWindow() {}

void TWindow::SetWindowSize(unsigned width, unsigned height) {
  // The top-left corner stays put: left 10 with width 100 gives right 110.
  mRect.right = mRect.left + static_cast<int32_t>(width);
  mRect.bottom = mRect.top + static_cast<int32_t>(height);
}

TModalWindow::TModalWindow() : mClock(TClock::Create()) { mClock->Start(); }

TModalWindow::~TModalWindow() {}

}  // namespace QL51
