/*
 * Converts a touch's pixel position to window points by the screen scale, or to a view's
 * coordinates by stretching the whole drawable over its bounds.
 */
#include "hostkit/touch.h"

#include "hostkit/screen.h"
#include "hostkit/view.h"

namespace hostkit {

Point Touch::LocationInWindow() const {
  float scale = Screen::Main().Scale();
  return {mPixel.x / scale, mPixel.y / scale};
}

Point Touch::LocationInView(const View& view) const {
  Size drawable = Screen::Main().DrawableSize();
  // Also keeps the divisions below from dividing by zero.
  if (!view.GetWindow() || drawable.width <= 0 || drawable.height <= 0) return LocationInWindow();
  Rect b = view.Bounds();
  return {b.origin.x + mPixel.x * b.size.width / drawable.width,
          b.origin.y + mPixel.y * b.size.height / drawable.height};
}

}  // namespace hostkit
