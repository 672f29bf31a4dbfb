// Finding things in a drawn frame the way a player's eye does: by their
// colours, in a part of the screen. A region is the box of the pixels found
// and their count; its middle is where a player taps. The searches over
// many pixels are compiled in frame_regions.cpp.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// Always inlined, these three: frame_regions.cpp calls them for every pixel
// it looks at, and a call would otherwise go to the copy in whichever file
// the linker keeps, an unoptimised test file's perhaps.
#define E2E_PIXEL_HELPER inline __attribute__((always_inline))

// The pixel at (x, y) as 0xRRGGBB; 0xFFFFFFFF, no colour, off the frame.
E2E_PIXEL_HELPER unsigned PixelOf(const hostkit::Image& frame, int x, int y) {
  if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) return 0xFFFFFFFFu;
  const uint8_t* p = &frame.Rgba()[(size_t(y) * frame.Width() + x) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

// Whether two colours differ by at most `tolerance` in each channel.
E2E_PIXEL_HELPER bool Near(unsigned a, unsigned b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// Whether two colours are alike: their three channels' differences added up
// to at most 24 (the smoothed edge of a shape in that colour counts, a
// neighbouring colour does not).
E2E_PIXEL_HELPER bool Alike(unsigned a, unsigned b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return d <= 24;
}

// Pixels of the box [x0, x1) x [y0, y1) of the frame alike to `colour`.
int PixelsAlike(const hostkit::Image& frame, int x0, int y0, int x1, int y1, unsigned colour);

// The pieces of the colour within the box, each a 4-connected set of its
// pixels of at least `minPixels`, largest first.
std::vector<FrameRegion> ColourPieces(const hostkit::Image& frame, unsigned colour, FrameBox within, int minPixels = 1,
                                      int tolerance = 0);

// The largest piece of the colour in the box; nothing found when it has
// fewer than `minPixels`.
FrameRegion LargestPiece(const hostkit::Image& frame, unsigned colour, FrameBox within, int minPixels = 1,
                         int tolerance = 0);

// How many pixels of the box have the colour, in however many pieces (the
// letters of a word, say).
int PixelsOf(const hostkit::Image& frame, unsigned colour, FrameBox within, int tolerance = 0);

// How many pixels of the box differ between two frames (a text replaced by
// another, say).
int PixelsChanged(const hostkit::Image& before, const hostkit::Image& after, FrameBox box);

// How many pixels of a box of one frame differ, by more than `tolerance` in
// a channel, from those of another box of the same size, in the same frame
// or another (a place with its picture against an empty one, say).
int PixelsDiffering(const hostkit::Image& a, FrameBox inA, const hostkit::Image& b, FrameBox inB, int tolerance);

// The drawn thing around a point: the pixels connected to it that are not
// the background's colour, within the box (a thing touching another takes
// it in too; the box keeps the search near).
FrameRegion DrawnAround(const hostkit::Image& frame, int x, int y, unsigned background, FrameBox within,
                        int tolerance = 8);

}  // namespace e2e
