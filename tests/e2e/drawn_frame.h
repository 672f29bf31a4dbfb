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
  std::shared_ptr<hostkit::Image> frame = hostkit::Image::FromFile(png);
  if (!frame && !FramesDrawn()) {
    ADD_FAILURE() << "the test reads the pixels of a run that drew nothing: call DrawFrames() on the run before "
                     "starting it";
  }
  return frame;
}

}  // namespace e2e
