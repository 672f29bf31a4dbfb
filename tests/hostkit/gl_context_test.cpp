#include "hostkit/gl_context.h"

#include <filesystem>
#include <fstream>

#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "hostkit/clock.h"
#include "hostkit/image.h"
#include "hostkit/input_script.h"
#include "hostkit/image_view.h"
#include "hostkit/screen.h"
#include "hostkit/screenshot.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "hostkit/view_controller.h"
#include "support/test_paths.h"

namespace {

using hostkit::GLContext;
using hostkit::Screen;
using hostkit::Settings;

struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Png ReadPng(const std::string& path) {
  Png out;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return out;
  png.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) return Png();
  out.width = int(png.width);
  out.height = int(png.height);
  return out;
}

class GLContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Current() = Settings();
    Settings::Current().home = dir.path();
    Settings::Current().bundlePath = dir.path();
    context = GLContext::Create(1);
    ASSERT_TRUE(context);
    ASSERT_TRUE(GLContext::SetCurrent(context.get()));
  }
  void TearDown() override {
    context.reset();
    Screen::Main().Close();
    Settings::Current() = Settings();
  }
  zvtest::TempDir dir;
  std::unique_ptr<GLContext> context;
};

TEST_F(GLContextTest, IsOpenGLES11AndNotCurrentWhenMade) {
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
  auto second = GLContext::Create(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(GLContext::Current(), context.get());
  EXPECT_FALSE(GLContext::Create(2));
  EXPECT_NE(GLContext::ProcAddress("glGenFramebuffersOES"), nullptr);
}

TEST_F(GLContextTest, MaximumTextureSizeIsCappedToTheDevice) {
  Settings::Current().maxTextureSize = 1024;
  EXPECT_EQ(GLContext::MaxTextureSize(), 1024);
  Settings::Current().maxTextureSize = 1 << 20;
  GLint real = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &real);
  EXPECT_EQ(GLContext::MaxTextureSize(), real);
}

// The screenshot is the last presented frame, upright: the top-left corner
// of the picture is the top-left of what GL drew (GL's rows run bottom-up).
// A run with a frame limit reads back only the frame that ends it; ended
// before its limit, it keeps the last frame presented all the same.
class ScreenshotTest : public GLContextTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(ScreenshotTest, OfTheLastPresentedFrameHasTheDrawnPixels) {
  Settings::Current().screenshotPath = dir.file("shot.png");
  Settings::Current().frameLimit = GetParam();
  hostkit::View view(hostkit::MakeRect(0, 0, 200, 100));
  view.SetContentScaleFactor(2);
  int w = 0, h = 0;
  ASSERT_TRUE(context->RenderbufferStorageFromDrawable(view, &w, &h));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);

  glViewport(0, 0, w, h);
  glClearColor(0, 1, 0, 1);  // a first frame that must not be the one kept
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(context->PresentRenderbuffer());

  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, h - 10, 10, 10);  // GL's top-left corner
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  ASSERT_TRUE(context->PresentRenderbuffer());
  EXPECT_EQ(Screen::Main().PresentedFrames(), 2u);

  ASSERT_TRUE(hostkit::Screenshot::WritePending());
  Png shot = ReadPng(dir.file("shot.png"));
  ASSERT_EQ(shot.width, 400);
  ASSERT_EQ(shot.height, 200);
  const uint8_t* corner = shot.At(2, 2);
  EXPECT_EQ(std::vector<int>(corner, corner + 4), (std::vector<int>{255, 0, 0, 255}));
  const uint8_t* rest = shot.At(399, 199);
  EXPECT_EQ(std::vector<int>(rest, rest + 4), (std::vector<int>{0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(FrameLimit, ScreenshotTest, ::testing::Values(0u, 2u, 10u));

// Scripted input keeps frames along the way by name, beside the run's
// screenshot: the next frame presented after the request, once.
TEST_F(GLContextTest, AFrameAskedForByNameIsTheNextPresentedOne) {
  EXPECT_FALSE(hostkit::Screenshot::KeepNextPresented("early")) << "no screenshot path: nothing is kept";
  Settings::Current().screenshotPath = dir.file("shot.png");
  hostkit::View view(hostkit::MakeRect(0, 0, 20, 10));
  int w = 0, h = 0;
  ASSERT_TRUE(context->RenderbufferStorageFromDrawable(view, &w, &h));
  glViewport(0, 0, w, h);
  auto present = [&](float red, float green, float blue) {
    glClearColor(red, green, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->PresentRenderbuffer());
  };
  ASSERT_TRUE(hostkit::Screenshot::KeepNextPresented("green"));
  present(0, 1, 0);
  present(0, 0, 1);
  ASSERT_TRUE(hostkit::Screenshot::KeepNextPresented("red"));
  present(1, 0, 0);
  for (const auto& shot : {std::make_pair("green.png", 0x00FF00), std::make_pair("red.png", 0xFF0000)}) {
    Png png = ReadPng(dir.file(shot.first));
    ASSERT_EQ(png.width, w) << shot.first;
    const uint8_t* p = png.At(5, 5);
    EXPECT_EQ((p[0] << 16) | (p[1] << 8) | p[2], shot.second) << shot.first;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("early.png")));
  EXPECT_TRUE(hostkit::Screenshot::WritePending());
  Settings::Current().draw = false;
  EXPECT_FALSE(hostkit::Screenshot::KeepNextPresented("undrawn"));
}

// Frames that are not drawn leave nothing to keep: the no-op driver's
// buffer would show whatever it held.
TEST_F(GLContextTest, FramesNotDrawnLeaveNoScreenshot) {
  Settings::Current().screenshotPath = dir.file("shot.png");
  Settings::Current().draw = false;
  hostkit::View view(hostkit::MakeRect(0, 0, 20, 10));
  int w = 0, h = 0;
  ASSERT_TRUE(context->RenderbufferStorageFromDrawable(view, &w, &h));
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(context->PresentRenderbuffer());
  EXPECT_TRUE(hostkit::Screenshot::WritePending());
  EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
}

// A run that leaves its unread frames undrawn is told which frames are
// read: the one kept by name, the one at the frame limit, the one before a
// scripted terminate; the others are not read back, and a run that ends on
// one of them otherwise writes no screenshot rather than a stale one.
TEST_F(GLContextTest, FrameReadTellsTheFramesARunReads) {
  Settings::Current().screenshotPath = dir.file("shot.png");
  hostkit::Clock::Shared().UseVirtualTime(16);
  hostkit::View view(hostkit::MakeRect(0, 0, 20, 10));
  ASSERT_TRUE(context->RenderbufferStorageFromDrawable(view, nullptr, nullptr));
  Screen& screen = Screen::Main();
  EXPECT_TRUE(screen.FrameRead()) << "unread frames are drawn unless told otherwise";
  Settings::Current().drawUnread = false;
  // Four frames, each asked about as it is drawn, at 16 ms each.
  auto play = [&](int named) {
    std::vector<bool> read;
    for (int frame = 0; frame < 4; ++frame) {
      if (frame == named) EXPECT_TRUE(hostkit::Screenshot::KeepNextPresented("named"));
      read.push_back(screen.FrameRead());
      glClearColor(0, 1, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_TRUE(context->PresentRenderbuffer());
    }
    return read;
  };
  Settings::Current().frameLimit = 4;
  EXPECT_EQ(play(1), (std::vector<bool>{false, true, false, true})) << "the named frame, the one at the limit";
  EXPECT_TRUE(std::filesystem::exists(dir.file("named.png")));
  // The clock is at 64 ms: the terminate is delivered as it reaches 128.
  Settings::Current().frameLimit = 0;
  const hostkit::InputScript script = hostkit::InputScript::Parse("120 terminate\n");
  hostkit::InputScript::SetRunning(&script);
  EXPECT_EQ(play(-1), (std::vector<bool>{false, false, false, true})) << "the frame before the terminate";
  hostkit::InputScript::SetRunning(nullptr);

  // Ended on an unread frame: no screenshot, and it is said once.
  std::filesystem::remove(dir.file("shot.png"));
  EXPECT_FALSE(screen.FrameRead());
  ASSERT_TRUE(context->PresentRenderbuffer());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(hostkit::Screenshot::WritePending());
  EXPECT_TRUE(hostkit::Screenshot::WritePending()) << "a second time, as the handler at exit does";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
  EXPECT_EQ(said, "hostkit: the last frame was left undrawn (HOSTKIT_DRAW_UNREAD=0), so no screenshot is written\n");

  // A read frame after it is kept as ever.
  Settings::Current().frameLimit = screen.PresentedFrames() + 1;
  EXPECT_TRUE(screen.FrameRead());
  ASSERT_TRUE(context->PresentRenderbuffer());
  EXPECT_TRUE(hostkit::Screenshot::WritePending());
  EXPECT_EQ(ReadPng(dir.file("shot.png")).width, 20);
  hostkit::Clock::Shared().UseRealTime();
}

TEST_F(GLContextTest, PresentingNeedsTheContextToBeCurrent) {
  auto other = GLContext::Create(1);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->PresentRenderbuffer());
  EXPECT_EQ(Screen::Main().PresentedFrames(), 0u);
}

// The splash: a bundle image presented modally is drawn over the whole
// screen at once, upright, and is what the screen shows until the next frame.
TEST_F(GLContextTest, PresentingAnImageViewShowsTheBundleImage) {
  Settings::Current().screenshotPath = dir.file("splash-shot.png");
  const uint8_t bottomUp[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  ASSERT_TRUE(hostkit::Screenshot::WritePng(dir.file("Default.png"), 2, 2, bottomUp));
  std::ofstream(dir.file("Damaged.png")) << "\x89PNG\r\n\x1a\nnot really";

  EXPECT_FALSE(hostkit::Image::FromBundle("Default@2x.png"));  // absent: no diagnostic
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(hostkit::Image::FromBundle("Damaged.png"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Warning: "), std::string::npos);

  auto image = hostkit::Image::FromBundle("Default.png");
  ASSERT_TRUE(image);
  hostkit::ImageView splashView(image);
  EXPECT_EQ(splashView.Bounds().size.width, 2);
  hostkit::ViewController root, splash;
  splash.SetView(&splashView);
  root.PresentModalViewController(&splash, false);
  EXPECT_EQ(root.ModalViewController(), &splash);
  EXPECT_EQ(Screen::Main().PresentedFrames(), 0u);  // not a frame of the application
  ASSERT_TRUE(hostkit::Screenshot::WritePending());
  root.DismissModalViewController(false);
  EXPECT_EQ(splash.PresentingViewController(), nullptr);

  Png shot = ReadPng(dir.file("splash-shot.png"));
  // The default screen: 480 x 360 points at scale 2.
  ASSERT_EQ(shot.width, 960);
  ASSERT_EQ(shot.height, 720);
  EXPECT_EQ(std::vector<int>(shot.At(5, 5), shot.At(5, 5) + 4), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<int>(shot.At(950, 710), shot.At(950, 710) + 4),
            (std::vector<int>{0, 0, 255, 255}));
}

}  // namespace
