/*
 * Turns the system's touch callbacks into events for the game and answers which orientations are
 * allowed. Each callback passes its batch through WholeSet, which adds the resting fingers and
 * updates the record of fingers down, and then to SendTouches, which converts positions, phases
 * and times and sends what is left as one event. The offset between the two clocks is shared by
 * all controllers, while the record of fingers belongs to one.
 */
#include "iphone/gl_view_controller.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "hostkit/bundle.h"
#include "iphone/gl_view.h"
#include "zv/event.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

TGLViewController* TGLViewController::sInstance = nullptr;

namespace {

// Seconds between a touch's system stamp and the platform clock, fixed on
// the first touch and re-synchronised after a long quiet spell.
double sTimestampOffset = 0.0;
bool sHaveOffset = false;
// Platform time, in seconds, of the last touch that was passed on. Dropped touches do not move it,
// so the quiet spell is measured between touches the game received.
double sLastProcessedTouch = 0.0;

// A resting finger is reported as moved, at its unchanged position. The last return covers values
// outside the enumeration.
uint32_t PhaseOf(hostkit::TouchPhase phase) {
  switch (phase) {
    case hostkit::TouchPhase::kBegan: return QL51::TEvent::kTouchBegan;
    case hostkit::TouchPhase::kMoved:
    case hostkit::TouchPhase::kStationary: return QL51::TEvent::kTouchMoved;
    case hostkit::TouchPhase::kEnded: return QL51::TEvent::kTouchEnded;
    case hostkit::TouchPhase::kCancelled: return QL51::TEvent::kTouchCancelled;
  }
  return QL51::TEvent::kTouchCancelled;
}

}  // namespace

// -1 stands for no limit: touches pass whatever their time.
TGLViewController::TGLViewController() : mIgnoreTouchesPriorToTime(-1.0) {}

TGLViewController::~TGLViewController() {
  if (sInstance == this) sInstance = nullptr;
}

void TGLViewController::AwakeFromNib() {
  sInstance = this;
  mIgnoreTouchesPriorToTime = -1.0;
  if (TGLView* view = dynamic_cast<TGLView*>(GetView())) view->UpdateTransform();
}

void TGLViewController::IgnoreTouchesPriorToNow() { mIgnoreTouchesPriorToTime = QL51::TPlatform::GetTime() / 1000.0; }

void TGLViewController::ViewWillAppear(bool) {
  if (TDisplay* display = TDisplay::GetInstance()) display->SetDisplayMode(display->GetDisplayMode());
  if (TGLView* view = dynamic_cast<TGLView*>(GetView())) view->UpdateTransform();
}

bool TGLViewController::ShouldAutorotateToInterfaceOrientation(hostkit::InterfaceOrientation o) {
  TIPhoneDisplay* display = static_cast<TIPhoneDisplay*>(TDisplay::GetInstance());
  // A mode set on the display decides first; the bundle's setting counts only while there is no
  // display or its width is still -1.
  if (display && display->GetHandheldDisplayMode().width != -1) {
    switch (display->GetHandheldDisplayMode().orientation) {
      case 2: return true;
      case 0: return o == hostkit::InterfaceOrientation::kPortrait;
      case 1: return o == hostkit::InterfaceOrientation::kLandscapeRight;
      default: return false;
    }
  }
  const std::string key = hostkit::Bundle::Main().InterfaceOrientation();
  if (key == "UIInterfaceOrientationPortrait") return o == hostkit::InterfaceOrientation::kPortrait;
  if (key == "UIInterfaceOrientationLandscapeRight") return o == hostkit::InterfaceOrientation::kLandscapeRight;
  return false;
}

void TGLViewController::TouchesBegan(const std::vector<hostkit::Touch>& touches) { SendTouches(WholeSet(touches)); }
void TGLViewController::TouchesMoved(const std::vector<hostkit::Touch>& touches) { SendTouches(WholeSet(touches)); }
void TGLViewController::TouchesEnded(const std::vector<hostkit::Touch>& touches) { SendTouches(WholeSet(touches)); }
void TGLViewController::TouchesCancelled(const std::vector<hostkit::Touch>& touches) {
  SendTouches(WholeSet(touches));
}

std::vector<hostkit::Touch> TGLViewController::WholeSet(const std::vector<hostkit::Touch>& changed) {
  std::vector<hostkit::Touch> set = changed;
  // A resting finger is stamped with the batch's time: its own would grow
  // older with every batch, and once more than 10 s old every batch would
  // re-synchronise the time offset and let touches through that are meant to
  // be ignored.
  double batchTime = 0.0;
  for (const hostkit::Touch& touch : changed) batchTime = std::max(batchTime, touch.Timestamp());
  // If finger 1 rests and finger 2 moves at 12.5 s, the result is finger 2 as moved and finger 1
  // as stationary, both stamped 12.5. An empty batch has no time to lend, so the resting fingers
  // keep their own.
  for (const auto& down : mFingersDown) {
    bool inBatch = false;
    for (const hostkit::Touch& touch : changed) inBatch = inBatch || touch.Id() == down.first;
    if (!inBatch) {
      set.emplace_back(down.first, hostkit::TouchPhase::kStationary, down.second.PixelLocation(),
                       changed.empty() ? down.second.Timestamp() : batchTime);
    }
  }
  // The record changes only after the set is built, so a lifted finger is reported as ended in
  // this batch and is absent from the next.
  for (const hostkit::Touch& touch : changed) {
    if (touch.Phase() == hostkit::TouchPhase::kEnded || touch.Phase() == hostkit::TouchPhase::kCancelled) {
      mFingersDown.erase(touch.Id());
    } else {
      // emplace leaves an existing entry untouched, so the old one has to go first or the finger
      // would keep its earlier position.
      mFingersDown.erase(touch.Id());
      mFingersDown.emplace(touch.Id(), touch);
    }
  }
  return set;
}

void TGLViewController::SendTouches(const std::vector<hostkit::Touch>& touches) {
  QL51::TEvent event(QL51::TEvent::kTouchList, 0, QL51::TPoint(0, 0), 0);
  event.mTouches = boost::make_shared<QL51::TEvent::TTouchList>();
  // A local copy: re-synchronising below lifts the limit for the rest of this batch only, and the
  // member keeps its value.
  double ignoreTime = mIgnoreTouchesPriorToTime;
  const float scale = TIPhoneDisplay::GetDeviceResolutionType() == 2 ? 2.0f : 1.0f;
  const hostkit::View* view = GetView();
  for (const hostkit::Touch& touch : touches) {
    QL51::TEvent::TTouchInfo info;
    info.mId = touch.Id();
    info.mPhase = PhaseOf(touch.Phase());
    const hostkit::Point at = view ? touch.LocationInView(*view) : touch.LocationInWindow();
    info.mX = static_cast<int32_t>(at.x * scale);
    info.mY = static_cast<int32_t>(at.y * scale);
    const double now = QL51::TPlatform::GetTime() / 1000.0;
    // With the platform clock at 100 s and a touch stamped 40 s the offset becomes 60, so a later
    // touch stamped 41.5 is sent with time 101500 ms.
    if (!sHaveOffset) {
      sTimestampOffset = now - touch.Timestamp();
      sHaveOffset = true;
    }
    // The gap counts in either direction. The last time starts at 0, so a first touch more than 10
    // s into the platform clock also takes this path and passes whatever the limit.
    if (std::fabs(sLastProcessedTouch - (touch.Timestamp() + sTimestampOffset)) > 10.0) {
      sTimestampOffset = now - touch.Timestamp();
      ignoreTime = -1.0;
    }
    const double stamp = touch.Timestamp() + sTimestampOffset;
    info.mTime = static_cast<uint32_t>(stamp * 1000.0);
    // With the limit at 20 s, a touch at 20.03 is dropped and one at 20.06 passes.
    if (ignoreTime == -1.0 || stamp >= ignoreTime + 0.05) {
      sLastProcessedTouch = stamp;
      event.mTouches->PushBack(info);
    }
  }
  // When every touch was dropped the game gets no event at all, though WholeSet has already
  // recorded the fingers.
  if (event.mTouches->IsEmpty()) return;
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  if (platform && platform->GetPlatformData()) platform->GetPlatformData()->SendEvent(event);
}
