// The pictures of the hair and make-up chairs' mini-games ("look=minigame"
// on an image line, chosen by the picture's name): the actor's face close
// up, drawn as the floor draws people (anim/art_people.h) in the layers the
// game lays over each other and tints (the head over the chair's cape,
// which hides whatever the actor wears on the floor, the face of a mood,
// the eyes, the lips, the hair in front and behind, the beard), and the
// tools on the option buttons (a small head of each hair style or beard, a
// bottle of hair dye, an eye whose iris takes the eye colour, a lipstick).
// A layer the game tints is drawn white, with pale folds, so that it shows
// the tint's colour.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// Draws the picture named `name` ("minigame_head_mara",
// "minigame_hair_female_id2", "minigame_icon_lipstick"...) over the canvas.
void PaintMinigamePicture(Canvas& canvas, const std::string& name, uint32_t colour);

}  // namespace zvanim
