// The help book's pictures of what the studio brings on, level after level:
// food and onions, juice, the writer, the waiting chairs and the hourglass,
// fans, critics, breakdowns and repair, helpers, mini-games, star actors,
// the season finale, banners and bonus levels. Each is a drawn scene of the
// floor's own people and things, what happens shown by arrows, with no word
// in it. A description names one with "look=help_<thing>".
#pragma once

#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

bool IsHelpLook(const std::string& look);

// Draws the page's scene over the whole canvas.
void PaintHelpLook(const std::string& look, Canvas& canvas);

}  // namespace zvanim
