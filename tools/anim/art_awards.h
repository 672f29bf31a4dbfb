// The player's awards as pictures: the fourteen trophies, each showing what
// it is won for on a trophy's stand, and the studios' emblems that their
// banners bear, each studio in its own colour. No words.
#pragma once

#include <cstdint>

#include "anim/art_canvas.h"

namespace zvanim {

// The colour of studio 1 to 5, as the map and the banners show it.
uint32_t StudioColour(int studio);

// Studio 1 to 5's emblem on a round medallion of radius `r` about (cx, cy):
// 1 the hospital's red cross, 2 the courtroom's scales, 3 the space
// studio's ringed planet among stars, 4 the western studio's sheriff's
// star, 5 the gala studio's stage between red curtains under a star.
void PaintStudioEmblem(Canvas& canvas, float cx, float cy, float r, int studio);

// Trophy 1 to 14, numbered as the trophies screen numbers its places, drawn
// into the box (x, y, w, h): on a stand, what the trophy is won for. 1 to 5
// (expert goals in 10 to 50 levels) a cup of a finer stone or metal each,
// bearing as many stars as tens of levels; 6 (the first level) a clapperboard; 7
// (scenes shot) a film camera; 8 (props placed) a vase of flowers; 9
// (every bonus level) a stopwatch; 10 (hair and make-up games) a comb and
// a lipstick; 11 (the studio upgraded) a director's chair under a rising
// arrow; 12 (the end game) a stage with its curtains drawn; 13 (purchases
// in the bonus store) a shopping bag; 14 (the season finale's record) two
// hearts. Any other number draws the plain cup in `colour`.
void PaintTrophy(Canvas& canvas, int number, float x, float y, float w, float h, uint32_t colour);

// A trophy's description box over the whole canvas: a light panel in its
// lower part (from 42 % of its height down) with a tail at the panel's
// middle pointing at the trophy beside it, on the left when `tailLeft`,
// else on the right; the rest clear.
void PaintTrophyBox(Canvas& canvas, bool tailLeft, uint32_t colour);

}  // namespace zvanim
