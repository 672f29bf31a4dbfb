// The comics' pages: each a drawn scene in panels with ink borders, the
// caption box its page file writes the caption into and, where a page has
// one, the speech balloon its file writes a line into. The page is chosen
// by the picture's name, "vyr_comic_venue<comic>_init_<page>".
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// Where a page's caption box and speech balloon lie, in pixels of the
// 960 x 720 page (the page files place their texts there).
struct ComicBox {
  int x, y, w, h;
};
constexpr ComicBox kComicCaption = {40, 40, 880, 80};
constexpr ComicBox kComicSpeech = {540, 170, 360, 60};

// Draws the page of that name over the whole canvas (a page it does not
// know is an empty page with its caption box).
void PaintComicPage(Canvas& canvas, const std::string& name);

}  // namespace zvanim
