// The finale's presentations ("look=finale" on a figure line): an actor
// standing in a spotlight before one of the studios' sets, beside a piece of
// a set, very happy, happy or angry, with the caption boxes the game writes
// the actor's and the role's names into on a board of their own under the
// set. The actor is drawn as the floor
// draws people (anim/art_people.h) and cut into the three parts the game
// picks by the actor's name: "face" (the head), "arms" and "body", one
// picture for each pose of a mood. The line's lists give the groups:
// "location" the studios' backdrops in order (hospital, courtroom, space,
// western, a bare stage), "set" the set pieces, "face", "arms" and "body"
// the actors by name, and its caption list the boxes.
#pragma once

#include <string>

#include "anim/layered_anim_writer.h"
#include "anim/art_description.h"
#include "anim/output_files.h"

namespace zvanim {

// Whether a description may name the look for a figure with lists (this
// one, the judges' of anim/art_judges.h or the post-its' of
// anim/art_postit.h).
bool IsPaintedFigureLook(const std::string& look);

// The figure's layered animation, and its one sheet (its catalogue name is
// SheetName(figure), its path beside the file), drawn at the reader's scale.
LayeredAnimModel PaintedFigureModel(const ArtEntry& figure);
ArtSheet PaintedFigureSheet(const ArtEntry& figure);

}  // namespace zvanim
