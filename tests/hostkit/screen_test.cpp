#include "hostkit/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A DISPLAY naming no running server: SDL would pass on to its offscreen
// driver without a word and the run would go on unseen. The screen says so
// and runs headless.
TEST(Screen, ADisplayThatNoServerAnswersIsSaidAndRunsHeadless) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", ":4711", 1);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(hostkit::Screen::Main().StartVideo());
  const std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(hostkit::Screen::Main().IsHeadless());
  EXPECT_NE(lines.find("Warning: hostkit: no display server answers at DISPLAY=:4711; running headless\n"),
            std::string::npos)
      << lines;
}

}  // namespace
