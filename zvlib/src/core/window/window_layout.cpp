// Set-up from a style: name, position and size per axis, where positions and
// sizes may be coded relative to the parent (centred from 40000 up, measured
// from the far edge from 120000 up), and fitting a window to its children.
#include <limits>

#include "zv/debug.h"
#include "zv/number_conversion.h"
#include "zv/window.h"
#include "zv/window_style.h"

namespace QL51 {

namespace {

// Coded values carry an offset around a zero point. From 40000 to 119999 a position is relative to
// the centre, with 80000 as zero, so 80010 is 10 past it. From 120000 up it is relative to the far
// edge, with 160000 as zero, so 159990 is 10 short of it.
const int kCenterCoded = 40000;
const int kMaxCoded = 120000;
const int kCenter = 80000;
const int kMax = 160000;

bool IsCentreCoded(int value) { return value >= kCenterCoded && value < kMaxCoded; }

}  // namespace

void TWindow::Init(TWindowStyle& style) {
  SetFlags(mFlags & ~kInitPending);
  mName = style.GetString("name", str());
  SizeAndPositionFromStyle(style, false);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
  if (!(mFlags & kPostInitPending)) {
    zvWriteDbg(str::getFormatted("TWindow[%p:%s:%s]::PostChildrenInit()", static_cast<void*>(this),
                                 GetTypeName().get_utf8(), mName.get_utf8()));
  }
  SetFlags(mFlags & ~kPostInitPending);
  // Fitting precedes the forced pass, so that centring and far-edge alignment work with the fitted
  // size.
  if (style.GetBool("fit", false)) FitToChildren();
  SizeAndPositionFromStyle(style, true);
}

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style, bool force) {
  SizeAndPositionFromStyle_X(style, force);
  SizeAndPositionFromStyle_Y(style, force);
}

void TWindow::SizeAndPositionFromStyle_X(TWindowStyle& style, bool force) {
  int x = SaturateToInteger<int>(style.GetNumber("x", 0));
  int w = SaturateToInteger<int>(style.GetNumber("w", GetWindowWidth()));
  int align = SaturateToInteger<int>(style.GetNumber("align", -1));
  // -1 stands for "no alignment" and has all its bits set, so it must become 0 before the bits are
  // tested.
  if (align == -1) align = 0;
  const bool centre = (align & 1) != 0;
  const bool farEdge = (align & 2) != 0;
  const bool relative = w < 0 || w >= kMaxCoded || x >= kCenterCoded || centre || farEdge;
  // A relative value cannot be resolved against a parent that has no width yet.
  if (mParent && relative && mParent->GetWindowWidth() == 0) return;
  // On the first pass a width of zero may still grow from the children, so placing waits for the
  // forced pass in PostChildrenInit.
  if (!force && w == 0 && (centre || farEdge || x >= kCenterCoded)) return;
  FixSize(x, w, &TWindow::GetWindowWidth, centre, farEdge);
  // A left edge that is already set wins over the style, which keeps the second pass from moving a
  // placed window. Zero counts as not set; the width below follows the same rule.
  if (mRect.left != 0) x = mRect.left;
  SetWindowPos(x, mRect.top);
  if (GetWindowWidth() != 0) w = GetWindowWidth();
  // A size left negative (no parent to resolve it against) means nothing.
  SetWindowSize(static_cast<unsigned>(w < 0 ? 0 : w), static_cast<unsigned>(GetWindowHeight()));
}

// The same steps as for X, with bits 4 and 8 of align for centre and far edge.
void TWindow::SizeAndPositionFromStyle_Y(TWindowStyle& style, bool force) {
  int y = SaturateToInteger<int>(style.GetNumber("y", 0));
  int h = SaturateToInteger<int>(style.GetNumber("h", GetWindowHeight()));
  int align = SaturateToInteger<int>(style.GetNumber("align", -1));
  if (align == -1) align = 0;
  const bool centre = (align & 4) != 0;
  const bool farEdge = (align & 8) != 0;
  const bool relative = h < 0 || h >= kMaxCoded || y >= kCenterCoded || centre || farEdge;
  if (mParent && relative && mParent->GetWindowHeight() == 0) return;
  if (!force && h == 0 && (centre || farEdge || y >= kCenterCoded)) return;
  FixSize(y, h, &TWindow::GetWindowHeight, centre, farEdge);
  if (mRect.top != 0) y = mRect.top;
  SetWindowPos(mRect.left, y);
  if (GetWindowHeight() != 0) h = GetWindowHeight();
  SetWindowSize(static_cast<unsigned>(GetWindowWidth()), static_cast<unsigned>(h < 0 ? 0 : h));
}

void TWindow::FixSize(int& pos, int& size, int32_t (TWindow::*parentSize)() const, bool centre, bool farEdge) {
  // Alignment makes a plain position the centre or far edge of the window: with size 40, position
  // 100 becomes 80 when centred and 60 at the far edge. A centre-coded position is centred later
  // and is skipped here.
  if (!IsCentreCoded(pos)) {
    if (centre) {
      if (size == 0) return;
      pos -= size / 2;
    } else if (farEdge) {
      if (size == 0) return;
      pos -= size;
    }
  }
  if (!mParent) return;
  const int parent = (mParent->*parentSize)();
  if (size >= kMaxCoded) {
    if (pos >= kCenterCoded) {
      _AdjustMaxPos(pos, size, parent);
    } else {
      // The size runs from the position to the parent's far edge plus an offset: parent 800,
      // position 20 and size 159990 give 770.
      size = parent - pos + (size - kMax);
    }
    return;
  }
  if (size < 0) {
    // The most negative int has no magnitude; it is left as it is.
    if (size == std::numeric_limits<int>::min()) return;
    // A negative size means that the position names the far edge: position 200 with size -50
    // becomes position 150, size 50.
    const int magnitude = -size;
    size = magnitude;
    if (magnitude < kMaxCoded) {
      _AdjustPos(pos, magnitude, parent);
      pos -= magnitude;
    } else if (pos >= kCenterCoded) {
      _AdjustMaxPos(pos, size, parent);
    }
    return;
  }
  _AdjustPos(pos, size, parent);
}

// Turns a coded position into a plain one. With parent 800 and size 200, 80010 gives 310 and
// 159800 gives 600; positions below 40000 stay as they are.
void TWindow::_AdjustPos(int& pos, int size, int parentSize) {
  if (pos >= kMaxCoded) {
    pos = parentSize + (pos - kMax);
  } else if (pos >= kCenterCoded) {
    pos = (pos - kCenter) + (parentSize - size) / 2;
  }
}

void TWindow::_AdjustMaxPos(int& pos, int& size, int parentSize) {
  if (pos >= kMaxCoded) {
    // The position must be resolved first, since the size is measured from it.
    pos = parentSize + (pos - kMax);
    size = parentSize - pos + (size - kMax);
  } else if (pos >= kCenterCoded) {
    // Makes the window as large as it can be around a shifted centre, adjusted by s. With parent
    // 800, position 80010 and size 160000, c is 10 and s is 0, giving position 20 and size 780,
    // centred on 410. A negative c keeps the near edge and shortens the far side.
    const int c = pos - kCenter;
    const int s = size - kMax;
    const int h = s / 2;
    if (c < 0) {
      pos = -h;
      size = parentSize + s + 2 * c;
    } else {
      pos = 2 * c - h;
      size = parentSize + s - 2 * c;
    }
  } else {
    size = parentSize - pos + (size - kMax);
  }
}

void TWindow::FitToChildren() {
  // Starts from the current size, so fitting can enlarge the window but not shrink it.
  GetLargest largest(GetWindowWidth(), GetWindowHeight());
  ForEachChild(largest);
  SetWindowSize(static_cast<unsigned>(largest.mWidth), static_cast<unsigned>(largest.mHeight));
}

}  // namespace QL51
