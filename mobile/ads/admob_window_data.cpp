#include "ads/admob_window_data.h"

#include "ads/admob_platform.h"
#include "ads/admob_view_controllers.h"
#include "hostkit/window.h"
#include "zv/debug.h"
#include "zv/handheld_platform.h"
#include "zv/platform.h"
#include "zv/window.h"

TAdWindowData* TAdWindowData::Create(QL51::TWindow* window) { return new TAdMobWindowData(window); }

TAdMobWindowData::TAdMobWindowData(QL51::TWindow* window) : mRect(0, 0, 320, 48), mWindow(window), mVisible(false) {}

TAdMobWindowData::~TAdMobWindowData() {
  RemoveBanner();
  mController.reset();
}

void TAdMobWindowData::Init(QL51::TWindowStyle&) {
  if (!QL51::TPlatform::IsEnabled("admobbanner")) return;
  mController.reset(new AdMobViewController(this));
  mBanner = hostkit::AdBannerView::RequestWithDelegate(mController.get());
  // A screen 320 points high (held sideways) has the banner at its bottom
  // edge too.
  const bool shortScreen = QL51::THandheldPlatform::GetInstance()->GetDisplay().orientation == 1;
  const float height = static_cast<float>(mRect.Height());
  mBanner->SetFrame(hostkit::MakeRect(static_cast<float>(mRect.left), (shortScreen ? 320 : 480) - height,
                                      static_cast<float>(mRect.Width()), height));
}

void TAdMobWindowData::PostChildrenInit(QL51::TWindowStyle&) {}

void TAdMobWindowData::SetPublisherID(const QL51::str& id) {
  TAdMobPlatform::SetPublisherID(id, TAdMobPlatform::kBannerId);
}

// The banner lies over its window wherever the window is drawn (a panel
// sliding in and out takes it along); the window's place is in pixels, the
// banner's in points.
void TAdMobWindowData::Draw() {
  if (!mBanner || !mWindow) return;
  const QL51::TRect place = mWindow->GetWindowRect();
  const float scale = QL51::THandheldPlatform::GetInstance()->GetDeviceScale();
  hostkit::Rect frame = mBanner->Frame();
  const float x = static_cast<float>(place.left) / scale, y = static_cast<float>(place.top) / scale;
  if (frame.origin.x == x && frame.origin.y == y) return;
  frame.origin.x = x;
  frame.origin.y = y;
  mBanner->SetFrame(frame);
}

void TAdMobWindowData::SetFlags(uint32_t flags) {
  if (flags & QL51::TWindow::kEnabled) {
    mVisible = true;
  } else if (flags != 0) {
    mVisible = false;
  }
}

void TAdMobWindowData::BannerReceived() {
  hostkit::Window* key = hostkit::Window::Key();
  hostkit::ViewController* root = key ? key->RootViewController() : nullptr;
  if (root && root->GetView() && mBanner) root->GetView()->AddSubview(mBanner.get());
}

// A banner that failed is not asked for again while the window lives.
void TAdMobWindowData::BannerFailed() {
  QL51::zvWriteDbg("Failed to receive ad-mob ad.");
  RemoveBanner();
}

void TAdMobWindowData::RemoveBanner() {
  if (!mBanner) return;
  mBanner->RemoveFromSuperview();
  mBanner.reset();
}
