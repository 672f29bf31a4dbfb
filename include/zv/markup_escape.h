// Text that must show as it was written (typed by the player, read from a
// file as a plain label) is made safe for the rich-text markup: each "<"
// and each backslash gets a backslash before it, so the layout shows it as an
// ordinary character instead of reading a tag or an escape.
#pragma once

#include "zv/str.h"

namespace QL51 {

str zvEscapeMarkup(const str& text);

}  // namespace QL51
