/*
 * Places a figure's painted pictures on one shared sheet, and from that layout makes both the
 * asset lists that cut the sheet and the sheet's pixels. The two results are made by separate
 * calls that each work the layout out again, so both need the same figure name, lists and order,
 * or the rectangles will not match the pixels. Layout is kept in lengths and becomes pixels only
 * when the sheet is painted.
 */
#include "anim/painted_sheet.h"

#include <cmath>
#include <utility>

#include "anim/shelf_packing.h"

namespace zvanim {

namespace painted_sheet {

// Lengths between neighbours on the sheet.
constexpr int kGutter = 2;
// The largest side a sheet may have, in pixels.
constexpr int kLargestSide = 2048;

// Where each picture lies on the sheet, in lengths: by list, group and
// picture.
struct Places {
  int width = 0, height = 0;
  std::vector<std::vector<std::vector<std::pair<int, int>>>> at;
};

// Flattens the sizes of all pictures into one row for packing, then walks the same nesting again
// to hand the positions back. Groups of two and one pictures take positions 0, 1 and then 2. This
// relies on the packing answering in the order the sizes were given, whichever shelf order is
// used.
Places PlacePictures(const std::vector<PaintedList>& lists, float pixels, ShelfOrder order) {
  std::vector<std::pair<int, int>> sizes;
  for (const PaintedList& l : lists) {
    for (const PaintedGroup& g : l.groups) {
      for (const PaintedPicture& p : g.pictures) sizes.emplace_back(p.w, p.h);
    }
  }
  const ShelfPacking packing = PackShelves(sizes, pixels, order == ShelfOrder::TallestFirst, kGutter, kLargestSide);
  Places places;
  places.width = packing.width;
  places.height = packing.height;
  size_t next = 0;
  for (const PaintedList& l : lists) {
    // Lists and groups without pictures get an entry too, so the indices stay in step with the
    // input.
    places.at.emplace_back();
    for (const PaintedGroup& g : l.groups) {
      places.at.back().emplace_back();
      for (size_t p = 0; p < g.pictures.size(); ++p) places.at.back().back().push_back(packing.at[next++]);
    }
  }
  return places;
}

}  // namespace painted_sheet

// Gives the first match when names repeat, and -1 when there is none.
int PaintedListIndex(const std::vector<PaintedList>& lists, const std::string& name) {
  for (size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].name == name) return int(i);
  }
  return -1;
}

std::vector<LayeredAssetList> PaintedAssetLists(const ArtEntry& figure, const std::vector<PaintedList>& lists,
                                                ShelfOrder order) {
  const painted_sheet::Places places = painted_sheet::PlacePictures(lists, AnibinPixelsPerLength(figure.name), order);
  const std::string texture = SheetName(figure);
  std::vector<LayeredAssetList> made;
  for (size_t l = 0; l < lists.size(); ++l) {
    LayeredAssetList list;
    list.name = lists[l].name;
    for (size_t g = 0; g < lists[l].groups.size(); ++g) {
      LayeredGroup group;
      group.name = lists[l].groups[g].name;
      group.file = PaintedGroupFile(figure, list.name, group.name);
      // Every group names the same texture and sheet size, since all share one sheet; only the
      // group file differs.
      group.images.texture = texture;
      group.images.sheetWidth = places.width;
      group.images.sheetHeight = places.height;
      for (size_t p = 0; p < lists[l].groups[g].pictures.size(); ++p) {
        const PaintedPicture& picture = lists[l].groups[g].pictures[p];
        TextureGroupImage image;
        image.name = picture.name;
        image.x = places.at[l][g][p].first;
        image.y = places.at[l][g][p].second;
        image.w = picture.w;
        image.h = picture.h;
        image.cx = picture.cx;
        image.cy = picture.cy;
        group.images.images.push_back(image);
      }
      list.groups.push_back(group);
    }
    made.push_back(list);
  }
  return made;
}

ArtSheet PaintedSheet(const ArtEntry& figure, const std::vector<PaintedList>& lists, ShelfOrder order) {
  const float pixels = AnibinPixelsPerLength(figure.name);
  const painted_sheet::Places places = painted_sheet::PlacePictures(lists, pixels, order);
  Canvas sheet(int(std::lround(places.width * pixels)), int(std::lround(places.height * pixels)));
  for (size_t l = 0; l < lists.size(); ++l) {
    for (size_t g = 0; g < lists[l].groups.size(); ++g) {
      for (size_t p = 0; p < lists[l].groups[g].pictures.size(); ++p) {
        const PaintedPicture& picture = lists[l].groups[g].pictures[p];
        // Each picture is painted from 0, 0 on a canvas of its own size, and only that canvas is
        // copied to the sheet.
        Canvas own(int(std::lround(picture.w * pixels)), int(std::lround(picture.h * pixels)));
        picture.paint(own, 0, 0, pixels);
        // Position and size are rounded apart. At 1.5 pixels a length, a picture 5 wide at 5
        // covers pixels 8 to 15, and a neighbour at 12 starts at 18, so the gutter of 2 lengths, 3
        // pixels unrounded, shrinks to 2.
        const int x0 = int(std::lround(places.at[l][g][p].first * pixels));
        const int y0 = int(std::lround(places.at[l][g][p].second * pixels));
        for (int y = 0; y < own.height; ++y) {
          for (int x = 0; x < own.width; ++x) sheet.Set(x0 + x, y0 + y, own.At(x, y));
        }
      }
    }
  }
  return ArtSheet{PaintedSheetPath(figure), sheet.width, sheet.height, sheet.argb};
}

// Built from the figure's base name, as the XML form names group files beside the animation.
std::string PaintedGroupFile(const ArtEntry& figure, const std::string& list, const std::string& group) {
  return Stem(BaseName(figure.name)) + "_" + list + "_" + group + ".xml";
}

// Starts from the figure's full name, not the base name used for group files.
std::string PaintedSheetPath(const ArtEntry& figure) {
  return Stem(figure.name) + "_sheet.png";
}

}  // namespace zvanim
