// The climax scene's pictures: the two who talk on the screen (Dorov, the
// heroine, on the right, and Zozori, the studio's producer with her
// clipboard, on the left) with the speech balloons that open around their
// lines ("look=climax_cast" on a figure line); the places to drop an actor
// and the gift (a dashed mark on the stage), the arrow that shows the gift's
// place, and the gifts themselves, a bunch of roses, a box of chocolates, a
// ring ("look=climax" on an image line, chosen by the picture's name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/art_canvas.h"
#include "anim/art_rigs.h"

namespace zvanim {

void PaintClimaxPicture(Canvas& canvas, const std::string& name, uint32_t colour);

// The clips of the two talkers and their balloons, for the animations
// "climax_dorov", "climax_dorov_balloon", "climax_zozori" and
// "climax_zozori_balloon" (a balloon's first frame shut, its last open);
// `pixels` is how many pixels one of the file's lengths makes.
std::vector<RigClip> ClimaxCastRig(float pixels, const std::vector<RigAnimation>& animations);

}  // namespace zvanim
