// The marks a played level shows over what happens on the floor and in the
// look games, each drawn as what it says: the take a set has finished
// (a clapped board under a green tick) or lost (a dropped board under a
// red cross), the film running off the camera man's camera, the star's
// place under the star chair, the heart an actor wins from a look game,
// the star or the cross a look game ends with, its clock running short,
// the sparkle of a station at work, an upgrade's stars and the finale's
// prop put to use. Each is a figure's look (see anim/art_rigs.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/art_rigs.h"

namespace zvanim {

// Whether the look is one of these marks, and its clips.
bool IsTakeMarkLook(const std::string& look);
std::vector<RigClip> TakeMarkRig(const std::string& look, const RigBuilder& b, float pixels,
                                 const std::vector<RigAnimation>& animations);

// The small marks of the floor drawn as what they are, by look: "hanger"
// the wardrobe's coat hanger, "queue_tag" a round green tag a queued
// errand's number is written on, "queue_tick" the tick at its shoulder,
// "counter_plate" the dark plate a chair's count is written on,
// "silhouette" the dark shape of an actor gone from the set. Each in
// `colour` where it has one.
bool IsFloorMarkLook(const std::string& look);
void PaintFloorMark(const std::string& look, Canvas& canvas, uint32_t colour);

// The look games' badge of a match: a rosette, `green` inside its gold
// edge, with a white tick.
void PaintMatchBadge(Canvas& canvas, uint32_t green);

}  // namespace zvanim
