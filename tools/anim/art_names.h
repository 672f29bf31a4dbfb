// The names the sample art makes that the game tells apart, and the check
// that keeps them apart: the game looks some of them up by part of a name,
// so none may hold another unless the game means it to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "anim/art_description.h"

namespace zvanim {

// Pairs of names where one holds the other (as the game's look-ups by part
// of a name would confuse them), except where the longer is the shorter
// followed by variant suffixes the game appends on purpose ("_mask",
// "_break", "_outline", "_hover", "_glow", "_store", "_sheet", "_arm",
// "_doors", "_expert", "_base", "_rating", and the special features' looks
// "2", "_2", "_4"), or the shorter behind a prefix the game
// puts before it ("dialog_" of a bubble's picture, "over_" of a banner's
// pointed-at sequence).
std::vector<std::pair<std::string, std::string>> NameCollisions(const std::vector<std::string>& names);

// The sets of names the game tells apart: the catalogue names (glows
// included); and for each
// figure its asset lists, each list's groups and the images of its groups
// beyond the body's frames. (Animations are chosen by their whole name and
// their frames by index, so the game's own names, such as "happy_left" and
// "veryhappy_left", may hold each other.)
std::vector<std::vector<std::string>> GeneratedNameSets(const ArtDescription& description);

}  // namespace zvanim
