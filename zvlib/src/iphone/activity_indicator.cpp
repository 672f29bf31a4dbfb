/*
 * Places a square view on the GL view and keeps a flag for whether it counts as animating.
 * Starting moves the view, stopping only clears the flag, and the view stays attached until the
 * destructor.
 */
#include "iphone/activity_indicator.h"

#include "hostkit/screen.h"
#include "iphone/gl_view.h"
#include "zv/handheld_platform.h"

ActivityIndicator* gActivityIndicator = nullptr;

namespace {

// Half the frame's side, with any fraction dropped: a device scale of 2 gives 36, so a frame 72
// wide.
int Radius() { return static_cast<int>(QL51::THandheldPlatform::GetInstance()->GetDeviceScale() * 18); }

}  // namespace

ActivityIndicator::ActivityIndicator() : mAnimating(true) {
  const int r = Radius();
  const hostkit::Rect bounds = hostkit::Screen::Main().Bounds();
  // The screen's sides exchanged, as the device holds it sideways.
  mIndicator.SetFrame(hostkit::MakeRect(-r + bounds.size.height * 0.5f, -r + bounds.size.width * 0.5f,
                                        2.0f * r, 2.0f * r));
  if (TGLView* view = TGLView::GetInstance()) view->AddSubview(&mIndicator);
}

ActivityIndicator::~ActivityIndicator() { mIndicator.RemoveFromSuperview(); }

void ActivityIndicator::StartAnimating(int, int x, int y) {
  const int r = Radius();
  mIndicator.SetFrame(hostkit::MakeRect(float(x - r), float(y - r), 2.0f * r, 2.0f * r));
  mAnimating = true;
}

void ActivityIndicator::StopAnimating() { mAnimating = false; }
