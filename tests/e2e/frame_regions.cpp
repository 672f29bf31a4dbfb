// The searches over a whole frame that the live games make several times a
// look. This file is compiled optimised in every build, not as the test
// files are (without optimisation): there these loops were near half of
// what the end-to-end test programs spent themselves, the game they drive
// aside.
#include "e2e/frame_regions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace e2e {

namespace {

// The helpers of the loops below are always inlined (E2E_PIXEL_HELPER): the
// sanitizer build's checks make them look too large to inline otherwise.

// The pixels of a frame, read without a bounds check a pixel: the searches
// keep to the frame themselves.
class Pixels {
 public:
  explicit Pixels(const hostkit::Image& frame) : mRgba(frame.Rgba().data()), mWidth(frame.Width()) {}
  E2E_PIXEL_HELPER unsigned At(int x, int y) const {
    const uint8_t* p = mRgba + (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }

 private:
  const uint8_t* mRgba;
  int mWidth;
};

// Whether a pixel is near a colour (or, `unlike`, not near it): what a
// search takes into a piece.
struct Takes {
  const Pixels& pixels;
  unsigned colour;
  int tolerance;
  bool unlike;
  E2E_PIXEL_HELPER bool operator()(int x, int y) const { return Near(pixels.At(x, y), colour, tolerance) != unlike; }
};

// What a search over a box of w x h pixels works in: which of its pixels it
// has looked at, and those of a piece still to spread from. Both are kept
// between searches, each search marking with a number of its own, so that
// no search clears (or faults in) a frame's worth of memory first. One
// search at a time a thread.
class Search {
 public:
  Search(int w, int h) : mWidth(w) {
    Scratch& scratch = Shared();
    const size_t pixels = size_t(w) * size_t(h);
    if (++scratch.search == 0) {  // the numbers went round: forget every mark
      std::fill(scratch.marks.begin(), scratch.marks.end(), 0u);
      scratch.search = 1;
    }
    if (scratch.marks.size() < pixels) scratch.marks.resize(pixels, 0u);
    // A pixel is marked before it is put on the stack, so the stack never
    // holds more than the box's pixels.
    if (scratch.stack.size() < pixels) scratch.stack.resize(pixels);
    mMarks = scratch.marks.data();
    mStack = scratch.stack.data();
    mSearch = scratch.search;
  }
  // Marks the pixel, and says whether it was marked already.
  E2E_PIXEL_HELPER bool Mark(int x, int y) {
    uint32_t& mark = mMarks[size_t(y) * size_t(mWidth) + size_t(x)];
    if (mark == mSearch) return true;
    mark = mSearch;
    return false;
  }
  E2E_PIXEL_HELPER void Push(int x, int y) { mStack[mTop++] = y * mWidth + x; }
  E2E_PIXEL_HELPER bool Empty() const { return mTop == 0; }
  E2E_PIXEL_HELPER int Pop() { return mStack[--mTop]; }

 private:
  struct Scratch {
    std::vector<uint32_t> marks;
    std::vector<int> stack;
    uint32_t search = 0;
  };
  static Scratch& Shared() {
    thread_local Scratch scratch;
    return scratch;
  }
  uint32_t* mMarks;
  int* mStack;
  size_t mTop = 0;
  uint32_t mSearch;
  int mWidth;
};

// The 4-connected pixels from the seed, a pixel of the box [left, left + w)
// x [top, top + h) that `takes` and that `search` has just marked, as a
// region.
FrameRegion Flood(int seedX, int seedY, int left, int top, int w, int h, Search& search, const Takes& takes) {
  FrameRegion piece{seedX, seedY, seedX, seedY, 0};
  search.Push(seedX - left, seedY - top);
  while (!search.Empty()) {
    const int at = search.Pop();
    const int px = at % w, py = at / w;
    ++piece.count;
    piece.left = std::min(piece.left, left + px);
    piece.right = std::max(piece.right, left + px);
    piece.top = std::min(piece.top, top + py);
    piece.bottom = std::max(piece.bottom, top + py);
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || search.Mark(n[0], n[1])) continue;
      if (takes(left + n[0], top + n[1])) search.Push(n[0], n[1]);
    }
  }
  return piece;
}

}  // namespace

int PixelsAlike(const hostkit::Image& frame, int x0, int y0, int x1, int y1, unsigned colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += Alike(PixelOf(frame, x, y), colour);
  }
  return n;
}

std::vector<FrameRegion> ColourPieces(const hostkit::Image& frame, unsigned colour, FrameBox within, int minPixels,
                                      int tolerance) {
  const int left = std::max(within.left, 0), top = std::max(within.top, 0);
  const int right = std::min(within.right, frame.Width()), bottom = std::min(within.bottom, frame.Height());
  std::vector<FrameRegion> pieces;
  if (right <= left || bottom <= top) return pieces;
  const int w = right - left, h = bottom - top;
  const Pixels pixels(frame);
  const Takes takes{pixels, colour, tolerance, false};
  Search search(w, h);  // marks: not the colour, or taken into a piece
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (search.Mark(x, y) || !takes(left + x, top + y)) continue;
      const FrameRegion piece = Flood(left + x, top + y, left, top, w, h, search, takes);
      if (piece.count >= minPixels) pieces.push_back(piece);
    }
  }
  std::sort(pieces.begin(), pieces.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.count > b.count; });
  return pieces;
}

FrameRegion LargestPiece(const hostkit::Image& frame, unsigned colour, FrameBox within, int minPixels, int tolerance) {
  const std::vector<FrameRegion> pieces = ColourPieces(frame, colour, within, minPixels, tolerance);
  return pieces.empty() ? FrameRegion{} : pieces.front();
}

int PixelsOf(const hostkit::Image& frame, unsigned colour, FrameBox within, int tolerance) {
  int n = 0;
  for (const FrameRegion& piece : ColourPieces(frame, colour, within, 1, tolerance)) n += piece.count;
  return n;
}

int PixelsChanged(const hostkit::Image& before, const hostkit::Image& after, FrameBox box) {
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) changed += PixelOf(before, x, y) != PixelOf(after, x, y);
  }
  return changed;
}

int PixelsDiffering(const hostkit::Image& a, FrameBox inA, const hostkit::Image& b, FrameBox inB, int tolerance) {
  int differing = 0;
  for (int y = 0; y < inA.bottom - inA.top; ++y) {
    for (int x = 0; x < inA.right - inA.left; ++x) {
      differing += !Near(PixelOf(a, inA.left + x, inA.top + y), PixelOf(b, inB.left + x, inB.top + y), tolerance);
    }
  }
  return differing;
}

FrameRegion DrawnAround(const hostkit::Image& frame, int x, int y, unsigned background, FrameBox within,
                        int tolerance) {
  const int left = std::max(within.left, 0), top = std::max(within.top, 0);
  const int right = std::min(within.right, frame.Width()), bottom = std::min(within.bottom, frame.Height());
  if (x < left || y < top || x >= right || y >= bottom || Near(PixelOf(frame, x, y), background, tolerance)) {
    return FrameRegion{};
  }
  const int w = right - left, h = bottom - top;
  const Pixels pixels(frame);
  Search search(w, h);
  search.Mark(x - left, y - top);
  return Flood(x, y, left, top, w, h, search,
               Takes{pixels, background, tolerance, true});
}

}  // namespace e2e
