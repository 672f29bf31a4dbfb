// Telling the studios apart in a frame by colour: the colours of a studio's
// own pictures (its set, its floor) that no other studio's pictures use, and
// how many pixels of a frame show them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostkit/image.h"

namespace e2e {

using Histogram = std::map<unsigned, int>;

inline Histogram ColoursOf(const std::string& png) {
  Histogram colours;
  const std::shared_ptr<hostkit::Image> image = hostkit::Image::FromFile(png);
  EXPECT_TRUE(image) << png;
  if (!image) return colours;
  const std::vector<uint8_t>& rgba = image->Rgba();
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i + 3] == 255) ++colours[(unsigned(rgba[i]) << 16) | (unsigned(rgba[i + 1]) << 8) | rgba[i + 2]];
  }
  return colours;
}

// The colours that make up a good share of the picture and that no other
// studio's pictures use.
inline std::set<unsigned> OwnColours(const Histogram& own, const std::vector<Histogram>& others) {
  int total = 0;
  for (const auto& [colour, n] : own) total += n;
  std::set<unsigned> out;
  for (const auto& entry : own) {
    const unsigned colour = entry.first;
    const bool shared = std::any_of(others.begin(), others.end(), [&](const Histogram& h) { return h.count(colour); });
    if (!shared && entry.second * 50 >= total) out.insert(colour);
  }
  return out;
}

inline int CountOf(const Histogram& frame, const std::set<unsigned>& colours) {
  int n = 0;
  for (unsigned colour : colours) {
    const auto found = frame.find(colour);
    if (found != frame.end()) n += found->second;
  }
  return n;
}

}  // namespace e2e
