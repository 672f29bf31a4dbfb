// A figure of a look (anim/art_rigs.h) as the few pictures its key frames
// move: the pictures packed onto the figure's sheets (a sheet for each
// animation of a "sheets=clip" figure, another for each further drawing of a
// look drawn twice over) and the layered animation that cuts and moves them.
#pragma once

#include <string>
#include <vector>

#include "anim/art_description.h"
#include "anim/art_rigs.h"
#include "anim/layered_anim_writer.h"

namespace zvanim {

// A picture and its top-left corner on a sheet, in the file's lengths.
struct PlacedPicture {
  RigPicture picture;
  int x = 0, y = 0;
};

// A sheet of pictures: its catalogue name and size in the file's lengths.
struct RiggedSheet {
  std::string texture;
  int width = 0, height = 0;
  std::vector<PlacedPicture> placed;
};

struct RiggedFigure {
  std::vector<RiggedSheet> sheets;
  LayeredAnimModel model;
};

// Packs pictures in shelves, tallest first, apart from each other, in the
// width whose power-of-two storage in pixels is the smallest.
RiggedSheet PackPictures(const std::string& texture, const std::vector<RigPicture>& pictures, float pixels);

// The figure's sheets and the layered animation that moves their pictures.
RiggedFigure RigFigure(const ArtEntry& figure);

}  // namespace zvanim
