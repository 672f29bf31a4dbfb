// The sheet of a figure painted picture by picture (the finale's
// presentations, the score card's judges, the monitor's post-its: see
// anim/art_finale.h): the pictures in the lists and groups the game picks
// them by, each drawn on a canvas of its own and packed onto the one sheet,
// and the asset lists that cut them from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "anim/art_canvas.h"
#include "anim/layered_anim_writer.h"
#include "anim/art_description.h"
#include "anim/output_files.h"

namespace zvanim {

// A picture of the sheet: its size and registration point in the file's
// lengths, and what draws it with its top-left corner at (x, y) pixels of a
// canvas, `pixels` to a length.
struct PaintedPicture {
  std::string name;
  int w = 0, h = 0, cx = 0, cy = 0;
  std::function<void(Canvas&, float x, float y, float pixels)> paint;
};

struct PaintedGroup {
  std::string name;
  std::vector<PaintedPicture> pictures;
};

struct PaintedList {
  std::string name;
  std::vector<PaintedGroup> groups;
};

// The index of a list by name, or -1.
int PaintedListIndex(const std::vector<PaintedList>& lists, const std::string& name);

// How the pictures take the sheet's shelves (anim/shelf_packing.h): in the
// lists' order, or tallest first.
enum class ShelfOrder { AsListed, TallestFirst };

// The figure's asset lists: each group in a file of its own beside the
// figure's (PaintedGroupFile), its pictures cut from the sheet, drawn at
// the reader's scale.
std::vector<LayeredAssetList> PaintedAssetLists(const ArtEntry& figure, const std::vector<PaintedList>& lists,
                                                ShelfOrder order);

// The sheet those lists cut (PaintedSheetPath), each picture drawn on its
// own so that nothing of it reaches a neighbour.
ArtSheet PaintedSheet(const ArtEntry& figure, const std::vector<PaintedList>& lists, ShelfOrder order);

// A group's file, beside the figure's: "<file stem>_<list>_<group>.xml".
std::string PaintedGroupFile(const ArtEntry& figure, const std::string& list, const std::string& group);
// The sheet's path: the figure's file without its extension, "_sheet.png".
std::string PaintedSheetPath(const ArtEntry& figure);

}  // namespace zvanim
