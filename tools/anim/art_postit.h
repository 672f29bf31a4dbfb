// The scene monitor's post-its ("look=postit" on a figure line): a square
// sticky note pinned to the board, its paper in a mask layer that the game
// tints with the role's colour, the face of the actor cast in the role
// (drawn as the floor draws the cast, anim/art_people.h) by the group of
// its "icon" list, and in a layer of their own the marks of its state: a
// gold star for the star role, a green tick once the actor is on the set, a
// red cross once the actor has gone. Its animation "postit_rest", the look
// the floor names for a note before a scene gives it a role, draws nothing.
#pragma once

#include <string>

#include "anim/layered_anim_writer.h"
#include "anim/art_description.h"
#include "anim/output_files.h"

namespace zvanim {

bool IsPostitLook(const std::string& look);
LayeredAnimModel PostitModel(const ArtEntry& figure);
ArtSheet PostitSheet(const ArtEntry& figure);

}  // namespace zvanim
