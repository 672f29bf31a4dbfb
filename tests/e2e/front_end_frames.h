// Frames of a front-end run read back: frames the input keeps by name, kept
// again under the build's screenshot folder for people to look at, and what
// the front-end tests ask of their pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/frame_search.h"
#include "e2e/front_end_screens.h"
#include "hostkit/image.h"

namespace e2e {

// Keeps the frame presented after `ms` as `name` (see ReadShot).
inline void Shoot(FrontEndRun& run, int ms, const std::string& name) {
  run.input += std::to_string(ms) + " screenshot " + name + "\n";
}

// A frame kept by Shoot, also kept under the build's screenshot folder; null
// (with a failure) when the run kept none.
inline std::shared_ptr<hostkit::Image> ReadShot(const FrontEndRun& run, const std::string& name) {
  const std::string png = (std::filesystem::path(run.Screenshot()).parent_path() / (name + ".png")).string();
  std::shared_ptr<hostkit::Image> frame = DrawnFrame(png);
  if (!frame) {
    ADD_FAILURE() << "no frame \"" << name << "\" was kept";
    return frame;
  }
  KeepFrame(png, ZV_E2E_SHOTS_DIR, name);
  return frame;
}

// The sum of the three channels.
inline int Brightness(unsigned colour) {
  return int((colour >> 16) & 0xFF) + int((colour >> 8) & 0xFF) + int(colour & 0xFF);
}

// The box around the pixels of a rectangle that pass a test (a text's ink);
// empty (right < left) when none does.
template <typename Ink>
Rect InkBox(const hostkit::Image& frame, const Rect& area, Ink ink) {
  Rect box{area.right, area.bottom, area.left - 1, area.top - 1};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!ink(PixelOf(frame, x, y))) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// Dark text on a light picture, and light text on a dark one.
inline bool DarkInk(unsigned colour) { return Brightness(colour) < 3 * 70; }
inline bool LightInk(unsigned colour) { return Brightness(colour) > 3 * 200; }

}  // namespace e2e
