// The things of the studio floor drawn as what they are: the scripts, the
// makers of food, drinks and onions and what they make, the camera on its
// tripod, the bin and the broom, the set's props, the chairs, the hair and
// makeup stations, the wardrobe, the decorations, and the pictures inside
// the speech bubbles. A description names one with "look=<thing>" on an
// image line; the image's name chooses the variant: "_mask" the thing's
// colour band alone, white for the game to tint; "_break" the thing broken;
// "_outline" the rim of a place to fill; "_arm" a station's armrest drawn
// over its sitter; "_doors" the wardrobe shut.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

bool IsFloorThing(const std::string& look);

// A round timer over the whole canvas, `share` (0 to 1) of it run: a rim
// with a knob, a faint face and the time run as a wedge from the top,
// clockwise; all white, for the game to tint.
void PaintTimerFace(Canvas& canvas, float share);

// The audience that cheers a won level at the floor's foot, seen from
// behind: frame `frame` of `count` of a body with its arms up, waving (its
// head and legs are the parts); and its parts by list ("character_head_arms"
// the back of a head, "character_shape" the legs) and group (the four
// people: "shapef_01", "shapef_02", "shapem_01", "shapem_02"), each over the
// whole canvas.
void PaintAudienceFrame(Canvas& canvas, int frame, int count);
void PaintAudiencePart(Canvas& canvas, const std::string& list, const std::string& group);

// Draws the thing over the whole canvas; `colour` is the line's.
void PaintFloorThing(const std::string& look, Canvas& canvas, const std::string& name, uint32_t colour);

}  // namespace zvanim
