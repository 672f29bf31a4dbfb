// The lessons' pointer: a bold arrow with a light outline, readable over
// any part of the floor, pointing down at a thing or to the right of it.
#pragma once

#include <cstdint>

#include "anim/art_canvas.h"

namespace zvanim {

enum class PointerDirection { Down, Right };

void PaintPointer(Canvas& c, uint32_t colour, PointerDirection direction);

}  // namespace zvanim
