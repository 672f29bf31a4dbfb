#pragma once
// A name shown within a text made around it (a player's on the high-score
// list, a studio's in the level's title) on one line of a given width: as
// it is, else set smaller down to a share of the font's size, else
// shortened at that size with "..."; never left off. The name is shown as
// written, never read as markup.

#include <functional>

#include "razu5/application/swt_string.h"

namespace QL51 {
class TText;
}

// The smallest a name is set in, as a share of its font's size, before it
// is shortened instead.
constexpr float kFittedNameSmallestShare = 0.6f;

// Whether the text window's text stands on one line within `width` pixels.
bool wndOnOneLine(const QL51::TText* text, int width);

// `show` puts the whole text on the screen for the name's markup it is
// given; `measured` is the text window that then holds it, its font
// `fontSize` pixels.
void wndShowFittedName(QL51::TText* measured, int width, int fontSize, const swtString& name,
                       const std::function<void(const swtString& nameMarkup)>& show);
