// A figure's sheet and the layered animation that cuts it: each frame of
// its animations and each caption box a cell of the figure's size, its
// parts (a head, hair, clothes...) packed below them, and where each part
// lies on the figure; and an animated texture's strip of frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_writers.h"
#include "anim/art_description.h"
#include "anim/art_shapes.h"
#include "anim/layered_anim_writer.h"

namespace zvanim {

// The animation of the figure's animations (one of `figure.animations`,
// by reference) without its layers: its name, frames and rate, the
// figure's size.
LayeredAnimation FigureAnimation(const ArtEntry& figure, const std::pair<std::string, int>& animation);

// An animated texture of `frames` cells of w x h side by side in the image
// "<name>.png", registered at their feet, looping as the clip "main" at
// 125 ms a frame; frame f is named "<name>_f<ff>" from "01".
AnimModel StripModel(const std::string& name, int w, int h, int frames);

// One figure as a layered animation: an asset list "body" with one group
// whose images are the frames, stepped through by a "body" layer in each
// animation; then each further list, its groups one part image each (placed
// on the figure where such a part belongs: a head, hair, clothes...), shown
// by a layer of its own on every frame, over the body and the lists before.
// A caption list has one group named as the list, its entries that group's
// images, all shown by its layer: the first under the figure's feet, the
// others stacked above its head.
LayeredAnimModel FigureModel(const ArtEntry& figure);

// The groups of a figure's body: one, "look", but for the actors' shared
// sets (a layered actor with several heads), whose body has a group of
// frames for each build of its list "male", in that build's skin (the game
// shows an actor's limbs in the group of its build).
std::vector<std::string> BodyGroups(const ArtEntry& figure);

// Where a part of a figure lies on it, by the name of its list: a
// rectangle of the figure's cell (0..1 across, 0..1 down from the top), the
// shape drawn there, its colour (0 for the figure's own, darkened by
// `shade`) and whether it is marked with its list and group. A list the
// table does not know is a small marked chip, stacked up from the feet.
struct PartPlace {
  float u0, v0, u1, v1;
  ArtShape shape;
  uint32_t colour;
  float shade;
  bool marked;
};

PartPlace PlaceOfPart(const std::string& list, size_t index);

// The rectangle of a part's picture within the figure's cell.
struct PartRect {
  int x0, y0, w, h;
};

// The rectangle of the picture of the figure's list at `index`: where the
// part lies on it, or on a person figure where anim/art_people.h draws the
// layer.
PartRect RectOfPart(const ArtEntry& figure, const std::string& list, size_t index);

// A group that stands for nothing ("none", "none_beard") has an empty
// picture.
bool IsEmptyPart(const std::string& group);

// Whether the figure's list is drawn in a mask layer; is a caption list.
bool IsMaskList(const ArtEntry& figure, const std::string& list);
bool IsCaptionList(const ArtEntry& figure, const std::string& list);

}  // namespace zvanim
