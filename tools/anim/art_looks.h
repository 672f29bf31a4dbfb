// Pictures that are more than a flat shape, by the look a description line
// names ("look=<name>"): the television's noise and its set, the goal
// summary's scenes, the help book's diagrams, the studios' banners; and the
// drawing pieces the animated figures share with them.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// Whether a description may name the look for an image.
bool IsImageLook(const std::string& look);

// Draws the look over the whole canvas. `name` is the picture's (a look
// may vary with it, as the studios' banners with their number), `colour`
// the line's.
void PaintImageLook(const std::string& look, Canvas& canvas, const std::string& name, uint32_t colour);

// Whether a description may name the look for an animated texture, and
// frame `frame` of it drawn into the box (x, y, w, h): "numbers" shows the
// number frame + 1 (the tenth frame a times sign, for "x2"), "counts" the
// number frame itself (the tenth frame the times sign), "twinkle" a
// star turning and swelling, "arrow_left" and "arrow_right" an arrow that
// nudges the way it points.
bool IsStripLook(const std::string& look);
void PaintStripFrame(const std::string& look, Canvas& canvas, float x, float y, float w, float h, int frame,
                     uint32_t colour);

// ---- Pieces, each drawn into the box (x, y, w, h) of the canvas

// A person standing on (cx, foot), `height` tall, in `colour` with a face.
void PaintPerson(Canvas& canvas, float cx, float foot, float height, uint32_t colour);
// A studio's banner earned on the meta goal: a ribbon with forked ends in
// `colour` around the emblem of studio `studio` (1 to 5).
void PaintStudioBanner(Canvas& canvas, float x, float y, float w, float h, uint32_t colour, int studio);
// Studio `studio`'s banner hung from a rod (the banners screen of the map):
// in the studio's colour, its emblem over a light plate for its name.
void PaintVenueBanner(Canvas& canvas, float x, float y, float w, float h, int studio);
// A small clapperboard: a striped stick over a dark board framed in
// `colour`, the board left plain for a number written over it.
void PaintClapperboard(Canvas& canvas, float x, float y, float w, float h, uint32_t colour);
// A trophy: a cup of `colour` with two handles and a star, on a stepped
// stand.
void PaintTrophyCup(Canvas& canvas, float x, float y, float w, float h, uint32_t colour);
// A television set: a wooden case with knobs and a lamp of `lamp` colour;
// its screen `screen` (transparent when 0, so that what lies under shows).
void PaintTelevision(Canvas& canvas, float x, float y, float w, float h, uint32_t screen, uint32_t lamp);

}  // namespace zvanim
