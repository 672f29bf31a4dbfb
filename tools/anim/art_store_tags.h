// The upgrade store's price tags ("look=price_tag"): a card tag with a
// hole, tied by its string to the point at the picture's lower left, which
// the store puts on the object the tag sells an upgrade of. The picture's
// name says the tag's state: "_n" a coin and a green arrow up (the money
// pays for it), "_h" the same lit with a white rim and "_d" pressed, darker
// and sunk (chosen, its buy window asking), "_off" a dull tag whose coin is
// struck through in red (the money does not reach).
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// The tag's card in `colour` over the whole canvas, the string's end at
// (`StoreTagTieX`, height - 1).
void PaintPriceTag(Canvas& canvas, const std::string& name, uint32_t colour);

// How far from the picture's left edge the string ends, in pixels: the
// store draws a tag 30 pixels right of and above the point it is tied to,
// so a picture 2 × (30 + this) wide and 60 tall ends its string there.
constexpr int StoreTagTieX = 3;

}  // namespace zvanim
