// The one rounding rule of text layout, drawing and the glyph rasteriser:
// half away from zero, so that text and its mirror image round alike.
#pragma once

namespace QL51 {

inline int zvRoundHalfAway(float v) { return v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f); }

}  // namespace QL51
