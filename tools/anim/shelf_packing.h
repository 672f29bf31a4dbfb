// Pictures packed onto one sheet in shelves: rows left to right, each row
// as tall as its tallest picture, a gutter between neighbours, at the sheet
// width whose storage (each side rounded up to a power of two) is smallest.
#pragma once

#include <utility>
#include <vector>

namespace zvanim {

int PowerOfTwoAtLeast(int n);

// Clear lengths a figure's sheet leaves around each packed part, so that a
// filtered edge samples nothing of its neighbour (as when each part had a
// cell of its own).
constexpr int kPartGutter = 2;

struct ShelfPacking {
  int width = 0, height = 0;
  // Each picture's top-left corner, in the order of the sizes given.
  std::vector<std::pair<int, int>> at;
};

// Packs pictures of the sizes (w, h) in lengths, `gutter` lengths apart,
// in the order given or tallest first; `pixels` is how many pixels of the
// stored sheet one length makes. Widths whose sheet would pass `maxPixels`
// on a side are passed over (0: none is); when every one would, the sheet
// is empty and each picture at its corner.
ShelfPacking PackShelves(const std::vector<std::pair<int, int>>& sizes, float pixels, bool tallestFirst, int gutter,
                         int maxPixels = 0);

}  // namespace zvanim
