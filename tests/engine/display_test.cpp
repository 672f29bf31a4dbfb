/*
 * Drives the display object against a hosted screen and GL view, and reads the outcome from the
 * view's bounds and transform and from the current GL context. The fixture makes the display
 * alone; a test calls MakeView when it needs a view, since a mode is refused without one.
 * Settings, configuration and the current context are shared by the whole process, so they are put
 * back after use.
 */
#include "support/debug_capture.h"
#include "zv/iphone_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "iphone/gl_view.h"
#include "support/test_paths.h"
#include "zv/platform.h"

using QL51::THandheldPlatform;
using QL51::TPlatform;

namespace {

// Only size, scaling and orientation vary between the tests; the other platform mode arguments
// stay fixed.
THandheldPlatform::TDisplayMode Mode(int w, int h, int scaling, int orientation) {
  return THandheldPlatform::TDisplayMode(TPlatform::TDisplayMode(w, h, 0, true, false), scaling, orientation);
}

class DisplayTest : public testing::Test {
 protected:
  // The settings are reset before the display is created, so that it starts from the defaults with
  // an empty home folder.
  void SetUp() override {
    hostkit::Settings::Current() = hostkit::Settings();
    hostkit::Settings::Current().home = home.path();
    display = static_cast<TIPhoneDisplay*>(TDisplay::CreateInstance());
  }
  // The view goes before the display, and the context is detached before the screen closes. The
  // configuration value is reset by hand because it is not part of Settings.
  void TearDown() override {
    view.reset();
    TDisplay::DestroyInstance();
    if (hostkit::GLContext::Current()) hostkit::GLContext::SetCurrent(nullptr);
    hostkit::Screen::Main().Close();
    TPlatform::SetConfig("dualresolution", "0");
    hostkit::Settings::Current() = hostkit::Settings();
  }
  void MakeView() {
    view = TGLView::Create(hostkit::Screen::Main().Bounds());
    ASSERT_TRUE(view);
    view->AwakeFromNib();
  }

  zvtest::TempDir home;
  TIPhoneDisplay* display = nullptr;
  std::unique_ptr<TGLView> view;
};

// The first two modes fail on a negative size. The third has a good size but no view exists yet.
// None of them may touch the stored mode, which keeps its initial width of -1 and orientation 2.
TEST_F(DisplayTest, ModesWithoutASizeOrAGLViewAreRefused) {
  EXPECT_FALSE(display->SetHandheldDisplayMode(Mode(-1, 600, 0, 1)));
  EXPECT_FALSE(display->SetHandheldDisplayMode(Mode(800, -1, 0, 1)));
  EXPECT_FALSE(display->SetHandheldDisplayMode(Mode(800, 600, 0, 1)));
  const THandheldPlatform::TDisplayMode& current = display->GetHandheldDisplayMode();
  EXPECT_EQ(current.width, -1);
  EXPECT_EQ(current.orientation, 2);
  EXPECT_TRUE(current.fullscreen);
  EXPECT_EQ(TPlatform::INVALID_DISPLAY_MODE, display->GetDisplayMode());
}

TEST_F(DisplayTest, AModeTurnsAndSizesTheGLViewAndTheSameModeIsNotAppliedAgain) {
  MakeView();
  ASSERT_TRUE(display->SetHandheldDisplayMode(Mode(960, 640, 0, 1)));
  EXPECT_EQ(view->Bounds().size.width, 960);
  EXPECT_EQ(view->Bounds().size.height, 640);
  // A quarter turn.
  EXPECT_NEAR(view->Transform().b, 1.0f, 1e-6);
  // For a pure rotation a is the cosine and b the sine, so 90 degrees gives 0 and 1.
  EXPECT_NEAR(view->Transform().a, 0.0f, 1e-6);

  // The bounds are changed behind the display's back. If the equal mode were applied again, the
  // width would return to 960; the 10 that stays shows that it was skipped.
  view->SetBounds(hostkit::MakeRect(0, 0, 10, 10));
  EXPECT_TRUE(display->SetHandheldDisplayMode(Mode(960, 640, 0, 1)));
  EXPECT_EQ(view->Bounds().size.width, 10);

  // The platform's mode replaces the size and keeps scaling and orientation.
  ASSERT_TRUE(display->SetDisplayMode(TPlatform::TDisplayMode(800, 600, 0, false, false)));
  EXPECT_EQ(display->GetHandheldDisplayMode().orientation, 1);
  EXPECT_FALSE(display->GetDisplayMode().fullscreen);
  EXPECT_EQ(view->Bounds().size.width, 800);
}

TEST_F(DisplayTest, FitScalingUsesTheSmallerFactorOnBothAxes) {
  // A phone held sideways, 480 x 320 points.
  hostkit::Settings::Current().screenWidth = 480;
  hostkit::Settings::Current().screenHeight = 320;
  MakeView();
  // The factors are 480 / 800 = 0.6 and 320 / 600 = 0.533; the smaller one keeps the whole picture
  // on the screen.
  ASSERT_TRUE(display->SetHandheldDisplayMode(Mode(800, 600, 2, 1)));
  const hostkit::AffineTransform t = view->Transform();
  // The view is also turned, so the scale is spread over a and b; the length of that pair gives it
  // back whatever the angle.
  const float scale = std::hypot(t.a, t.b);
  EXPECT_NEAR(scale, 320.0f / 600.0f, 1e-4);
  EXPECT_NEAR(std::hypot(t.c, t.d), scale, 1e-4);
}

TEST_F(DisplayTest, AnUnsetOrientationLeavesTheViewAlone) {
  MakeView();
  view->SetBounds(hostkit::MakeRect(0, 0, 10, 10));
  ASSERT_TRUE(display->SetHandheldDisplayMode(Mode(960, 640, 0, 2)));
  EXPECT_EQ(view->Bounds().size.width, 10);
  EXPECT_TRUE(view->Transform().IsIdentity());
}

TEST_F(DisplayTest, MakingTheContextCurrentNestsPerThread) {
  MakeView();
  // Starting with no current context makes the final release visible: it has to end at none again.
  hostkit::GLContext::SetCurrent(nullptr);
  TIPhoneDisplay::MakeGLContextCurrent();
  TIPhoneDisplay::MakeGLContextCurrent();
  EXPECT_EQ(hostkit::GLContext::Current(), view->GetContext());
  // Two calls made the context current, so the first release only lowers the depth from 2 to 1 and
  // the context stays.
  TIPhoneDisplay::ReleaseCurrentGLContext();
  EXPECT_EQ(hostkit::GLContext::Current(), view->GetContext());
  // The -1 cannot be mistaken for a depth, so the 0 must come from the other thread, which is
  // joined before the value is read.
  int otherThreadDepth = -1;
  std::thread([&] { otherThreadDepth = TIPhoneDisplay::GLContextDepth(); }).join();
  EXPECT_EQ(otherThreadDepth, 0);
  TIPhoneDisplay::ReleaseCurrentGLContext();
  EXPECT_EQ(hostkit::GLContext::Current(), nullptr);
  EXPECT_EQ(TIPhoneDisplay::GLContextDepth(), 0);
}

TEST_F(DisplayTest, OnlyTheGLViewIsARenderView) {
  MakeView();
  TRenderView gl{view.get()};
  zvtest::DebugCapture capture;
  display->PushRenderView(gl);
  EXPECT_EQ(display->PopRenderView().mView, view.get());
  EXPECT_EQ(capture.Text(), "");
  int other = 0;
  TRenderView foreign{&other};
  capture.Clear();
  display->PushRenderView(foreign);
  EXPECT_NE(capture.Text().find("PushRenderView called with view other than GL view."), std::string::npos);
  std::unique_ptr<TDisplay::TDisplayModeList> modes(display->GetDisplayModes());
  EXPECT_TRUE(modes->IsEmpty());
}

// Runs without the fixture, so it resets the settings and the configuration itself at both ends.
TEST(DisplayDevice, ResolutionClassAndDimensions) {
  hostkit::Settings::Current() = hostkit::Settings();
  const struct {
    float scale;
    const char* dual;
    int type;
  } cases[] = {{2, "0", 0}, {2, "1", 2}, {1, "1", 1}, {1, "0", 0}};
  for (const auto& c : cases) {
    hostkit::Settings::Current().screenScale = c.scale;
    TPlatform::SetConfig("dualresolution", c.dual);
    EXPECT_EQ(TIPhoneDisplay::GetDeviceResolutionType(), c.type) << c.scale << " " << c.dual;
  }
  TPlatform::SetConfig("dualresolution", "0");
  hostkit::Settings::Current().screenScale = 2;
  hostkit::Settings::Current().screenWidth = 480;
  hostkit::Settings::Current().screenHeight = 320;
  EXPECT_EQ(TIPhoneDisplay::GetDeviceDimensionsInUiKitPoints(true), QL51::TPoint(480, 320));
  EXPECT_EQ(TIPhoneDisplay::GetDeviceDimensionsInUiKitPoints(false), QL51::TPoint(320, 480));
  // Pixels are points times the screen scale: 480 x 2 = 960 and 320 x 2 = 640.
  EXPECT_EQ(TIPhoneDisplay::GetDeviceDimensions(true), QL51::TPoint(960, 640));
  EXPECT_EQ(TIPhoneDisplay::GetDeviceDimensions(false), QL51::TPoint(640, 960));
  hostkit::Settings::Current().deviceModel = "iPad";
  // The iPad model gives 1 although the screen scale is still set to 2.
  EXPECT_EQ(TIPhoneDisplay::GetDeviceScale(), 1.0f);
  hostkit::Settings::Current() = hostkit::Settings();
}

}  // namespace
