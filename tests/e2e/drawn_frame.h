// The last frame of a run, for the tests that read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/run_program.h"
#include "hostkit/image.h"

namespace e2e {

// The screenshot a run wrote, or null. A run that draws nothing writes none
// (see FramesDrawn), which this says plainly instead of leaving the test to
// fail on a pixel it could not read.
inline std::shared_ptr<hostkit::Image> DrawnFrame(const std::string& png) {
  if (!FramesDrawn()) {
    ADD_FAILURE() << "this test reads pixels but its runs draw nothing: list it among the drawn end-to-end "
                     "tests in tests/CMakeLists.txt";
  }
  return hostkit::Image::FromFile(png);
}

}  // namespace e2e
