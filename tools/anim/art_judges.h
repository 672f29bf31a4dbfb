// The score card's judges ("look=judges" on a figure line): each judge
// seated behind the judges' desk on a tall chair, drawn as the floor draws
// people (anim/art_people.h) in layers the level data picks by group: the
// body, the clothes and arms, the head, the hair, the face (happy or sad),
// the judge's own extra (glasses, pearls, shades, a flower, a bandana),
// the baby, the chair (the body's one look), and the card the judge holds up ("good": green with
// a tick, "bad": red with a cross). A vote raises the card; the lost card's
// empty chair, and the kitty or the alien that loops on one chair, sit
// behind the same desk. The whole figure is centred on its point, where the
// card takes a touch.
#pragma once

#include <string>

#include "anim/layered_anim_writer.h"
#include "anim/art_description.h"
#include "anim/output_files.h"

namespace zvanim {

bool IsJudgesLook(const std::string& look);

// The figure's layered animation and its one sheet, as for the other
// painted figures (anim/art_finale.h).
LayeredAnimModel JudgesModel(const ArtEntry& figure);
ArtSheet JudgesSheet(const ArtEntry& figure);

// Head and shoulders of judge `judge` (0 the grandmother to 4 the rocker)
// filling the canvas, as the score card seats her.
void PaintJudgePortrait(Canvas& canvas, int judge);

}  // namespace zvanim
