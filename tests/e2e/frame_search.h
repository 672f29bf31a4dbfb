// Finding things in a drawn frame the way a player's eye does: by their
// colours, in a part of the screen. A region is the box of the pixels found
// and their count; its middle is where a player taps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "hostkit/image.h"

namespace e2e {

struct FrameBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
constexpr FrameBox kWholeFrame = {0, 0, 960, 720};
// The floor of the level screen, under its HUD bar.
constexpr FrameBox kFloorArea = {0, 64, 960, 720};

struct FrameRegion {
  int left = 0, top = 0, right = -1, bottom = -1;
  int count = 0;
  bool Found() const { return count > 0; }
  int MiddleX() const { return (left + right) / 2; }
  int MiddleY() const { return (top + bottom) / 2; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  std::string Describe() const {
    return count ? std::to_string(count) + " pixels in " + std::to_string(left) + "-" + std::to_string(right) + " x " +
                       std::to_string(top) + "-" + std::to_string(bottom)
                 : std::string("nothing");
  }
};

// The pixel at (x, y) as 0xRRGGBB; 0xFFFFFFFF, no colour, off the frame.
inline unsigned PixelOf(const hostkit::Image& frame, int x, int y) {
  if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) return 0xFFFFFFFFu;
  const uint8_t* p = &frame.Rgba()[(size_t(y) * frame.Width() + x) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

// Whether two colours differ by at most `tolerance` in each channel.
inline bool Near(unsigned a, unsigned b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// A drawn frame read back from its screenshot, for tests that look at the
// colours of a few boxes: the colour at a point, and how many pixels of a
// box are alike to a colour, their three channels' differences added up
// to at most 24 (the smoothed edge of a shape in that colour counts, a
// neighbouring colour does not).
class FramePixels {
 public:
  explicit FramePixels(const std::string& png) : image_(DrawnFrame(png)) {}
  bool ok() const { return bool(image_); }
  unsigned At(int x, int y) const { return PixelOf(*image_, x, y); }
  // Pixels of the box [x0, x1) x [y0, y1) alike to `colour`.
  int Count(int x0, int y0, int x1, int y1, unsigned colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += Alike(At(x, y), colour);
    }
    return n;
  }
  static bool Alike(unsigned a, unsigned b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d <= 24;
  }

 private:
  std::shared_ptr<hostkit::Image> image_;
};

// The pieces of the colour within the box, each a 4-connected set of its
// pixels of at least `minPixels`, largest first.
inline std::vector<FrameRegion> ColourPieces(const hostkit::Image& frame, unsigned colour, FrameBox within,
                                             int minPixels = 1, int tolerance = 0) {
  const int left = std::max(within.left, 0), top = std::max(within.top, 0);
  const int right = std::min(within.right, frame.Width()), bottom = std::min(within.bottom, frame.Height());
  std::vector<FrameRegion> pieces;
  if (right <= left || bottom <= top) return pieces;
  const int w = right - left, h = bottom - top;
  std::vector<uint8_t> state(size_t(w) * h, 0);  // 0 unseen, 1 not the colour or taken
  std::vector<int> stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (state[size_t(y) * w + x]) continue;
      if (!Near(PixelOf(frame, left + x, top + y), colour, tolerance)) {
        state[size_t(y) * w + x] = 1;
        continue;
      }
      FrameRegion piece{left + x, top + y, left + x, top + y, 0};
      stack.push_back(y * w + x);
      state[size_t(y) * w + x] = 1;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int px = at % w, py = at / w;
        ++piece.count;
        piece.left = std::min(piece.left, left + px);
        piece.right = std::max(piece.right, left + px);
        piece.top = std::min(piece.top, top + py);
        piece.bottom = std::max(piece.bottom, top + py);
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
          uint8_t& seen = state[size_t(n[1]) * w + n[0]];
          if (seen) continue;
          seen = 1;
          if (Near(PixelOf(frame, left + n[0], top + n[1]), colour, tolerance)) stack.push_back(n[1] * w + n[0]);
        }
      }
      if (piece.count >= minPixels) pieces.push_back(piece);
    }
  }
  std::sort(pieces.begin(), pieces.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.count > b.count; });
  return pieces;
}

// The largest piece of the colour in the box; nothing found when it has
// fewer than `minPixels`.
inline FrameRegion LargestPiece(const hostkit::Image& frame, unsigned colour, FrameBox within, int minPixels = 1,
                                int tolerance = 0) {
  const std::vector<FrameRegion> pieces = ColourPieces(frame, colour, within, minPixels, tolerance);
  return pieces.empty() ? FrameRegion{} : pieces.front();
}

// How many pixels of the box have the colour, in however many pieces (the
// letters of a word, say).
inline int PixelsOf(const hostkit::Image& frame, unsigned colour, FrameBox within, int tolerance = 0) {
  int n = 0;
  for (const FrameRegion& piece : ColourPieces(frame, colour, within, 1, tolerance)) n += piece.count;
  return n;
}

// How many pixels of the box differ between two frames (a text replaced by
// another, say).
inline int PixelsChanged(const hostkit::Image& before, const hostkit::Image& after, FrameBox box) {
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) changed += PixelOf(before, x, y) != PixelOf(after, x, y);
  }
  return changed;
}

// The drawn thing around a point: the pixels connected to it that are not
// the background's colour, within the box (a thing touching another takes
// it in too; the box keeps the search near).
inline FrameRegion DrawnAround(const hostkit::Image& frame, int x, int y, unsigned background, FrameBox within,
                               int tolerance = 8) {
  FrameRegion found;
  const int left = std::max(within.left, 0), top = std::max(within.top, 0);
  const int right = std::min(within.right, frame.Width()), bottom = std::min(within.bottom, frame.Height());
  if (x < left || y < top || x >= right || y >= bottom || Near(PixelOf(frame, x, y), background, tolerance)) return found;
  const int w = right - left, h = bottom - top;
  std::vector<uint8_t> seen(size_t(w) * h, 0);
  std::vector<int> stack{(y - top) * w + (x - left)};
  seen[size_t(y - top) * w + (x - left)] = 1;
  found = FrameRegion{x, y, x, y, 0};
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const int px = at % w, py = at / w;
    ++found.count;
    found.left = std::min(found.left, left + px);
    found.right = std::max(found.right, left + px);
    found.top = std::min(found.top, top + py);
    found.bottom = std::max(found.bottom, top + py);
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
      uint8_t& s = seen[size_t(n[1]) * w + n[0]];
      if (s) continue;
      s = 1;
      if (!Near(PixelOf(frame, left + n[0], top + n[1]), background, tolerance)) stack.push_back(n[1] * w + n[0]);
    }
  }
  return found;
}

}  // namespace e2e
