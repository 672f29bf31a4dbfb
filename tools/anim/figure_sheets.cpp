#include "anim/figure_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "anim/art_finale.h"
#include "anim/figure_rigs.h"
#include "anim/shelf_packing.h"

namespace zvanim {

namespace figure_sheets {

// The image of frame f of an animation in a figure's group.
std::string FrameImageName(const std::string& animation, int frame) { return animation + "_f" + TwoDigits(frame); }

// Where a person's layer lies (anim/art_people.h draws each on the whole
// figure): the face, the hair down to long hair's ends, the clothes down to
// a gown's hem, the belt, the beard, the glasses, the bag beside the hip.
PartPlace PlaceOfPersonPart(const std::string& list, size_t index) {
  static const std::map<std::string, PartPlace> kPlaces = {
      {"head", {0.26f, 0.06f, 0.74f, 0.23f, ArtShape::Round, 0, 1, false}},
      {"face", {0.26f, 0.06f, 0.74f, 0.23f, ArtShape::Round, 0, 1, false}},
      {"hair", {0.2f, 0.0f, 0.8f, 0.35f, ArtShape::Round, 0, 1, false}},
      {"cloth", {0.08f, 0.2f, 0.92f, 0.92f, ArtShape::Box, 0, 1, false}},
      {"male", {0.2f, 0.53f, 0.8f, 0.6f, ArtShape::Box, 0, 1, false}},
      {"beard", {0.3f, 0.12f, 0.7f, 0.27f, ArtShape::Round, 0, 1, false}},
      {"glasses", {0.3f, 0.08f, 0.7f, 0.15f, ArtShape::Box, 0, 1, false}},
      {"promps", {0.0f, 0.42f, 0.3f, 0.62f, ArtShape::Box, 0, 1, false}},
  };
  const auto found = kPlaces.find(list);
  return found != kPlaces.end() ? found->second : PlaceOfPart(list, index);
}

// Where a figure's pictures lie on its sheet, in the file's lengths: the
// frames and the caption boxes each a whole cell, row by row; below them the
// parts (a part is a fraction of a cell), packed in shelves.
struct FigureSheetLayout {
  int columns = 1, width = 0, height = 0;
  std::vector<std::pair<int, int>> cells, parts;
};

int FigureCells(const ArtEntry& figure) {
  int cells = 0;
  for (const auto& animation : figure.animations) cells += animation.second * int(BodyGroups(figure).size());
  for (const auto& list : figure.lists) {
    if (IsCaptionList(figure, list.first)) cells += int(list.second.size());
  }
  return cells;
}

// The parts' sizes in the order the figure's lists and groups give them.
std::vector<std::pair<int, int>> FigurePartSizes(const ArtEntry& figure) {
  std::vector<std::pair<int, int>> sizes;
  for (size_t l = 0; l < figure.lists.size(); ++l) {
    if (IsCaptionList(figure, figure.lists[l].first)) continue;
    const PartRect rect = RectOfPart(figure, figure.lists[l].first, l);
    sizes.insert(sizes.end(), figure.lists[l].second.size(), {rect.w, rect.h});
  }
  return sizes;
}

// Lays the sheet out `columns` cells wide; false when a part is wider.
bool LayOutFigureSheet(const ArtEntry& figure, int cells, int columns, FigureSheetLayout* out) {
  const int w = figure.width, h = figure.height;
  FigureSheetLayout layout;
  layout.columns = columns;
  layout.width = columns * w;
  for (int i = 0; i < cells; ++i) layout.cells.emplace_back((i % columns) * w, (i / columns) * h);
  layout.height = (cells + columns - 1) / columns * h;
  const std::vector<std::pair<int, int>> sizes = FigurePartSizes(figure);
  layout.parts.resize(sizes.size());
  // Tallest first, each shelf as tall as its first part.
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  int x = 0, shelfTop = layout.height + (cells > 0 ? kPartGutter : 0), shelfHeight = 0;
  for (size_t i : order) {
    const int pw = sizes[i].first, ph = sizes[i].second;
    if (pw > layout.width) return false;
    if (x > 0 && x + pw > layout.width) {
      shelfTop += shelfHeight + kPartGutter;
      x = 0;
      shelfHeight = 0;
    }
    layout.parts[i] = {x, shelfTop};
    x += pw + kPartGutter;
    shelfHeight = std::max(shelfHeight, ph);
    layout.height = std::max(layout.height, shelfTop + ph);
  }
  *out = layout;
  return true;
}

// The layout whose texture storage (each side rounded up to a power of two,
// at most 2048 pixels) is the smallest, since the engine uploads, clears
// and keeps the whole storage; of equal storage, the one nearest to square.
FigureSheetLayout FigureSheet(const ArtEntry& figure, int cells) {
  const float pixels = AnibinPixelsPerLength(figure.name);
  const int square = std::max(1, int(std::ceil(std::sqrt(double(cells) * figure.height / figure.width))));
  FigureSheetLayout best;
  LayOutFigureSheet(figure, cells, square, &best);
  long long bestArea = -1;
  for (int columns = 1; columns <= std::max(1, cells); ++columns) {
    FigureSheetLayout layout;
    if (!LayOutFigureSheet(figure, cells, columns, &layout)) continue;
    const int w = int(std::lround(layout.width * pixels));
    const int h = int(std::lround(layout.height * pixels));
    if (w > 2048 || h > 2048) continue;
    const long long area = (long long)PowerOfTwoAtLeast(w) * PowerOfTwoAtLeast(h);
    if (bestArea < 0 || area < bestArea ||
        (area == bestArea && std::abs(columns - square) < std::abs(best.columns - square))) {
      best = layout;
      bestArea = area;
    }
  }
  return best;
}

// A frame of an animation: a whole cell of the sheet.
TextureGroupImage FrameImage(const ArtEntry& figure, const std::string& animation, int frame, int x, int y, int regX,
                             int regY) {
  TextureGroupImage image;
  image.name = FrameImageName(animation, frame + 1);
  image.x = x;
  image.y = y;
  image.w = figure.width;
  image.h = figure.height;
  image.cx = regX;
  image.cy = regY;
  image.colour = figure.colour;
  return image;
}

// Each animation in a list of its own ("body_01", "body_02", ...: names
// that hold no other), whose one group cuts the animation's own sheet.
LayeredAnimModel ClipSheetsModel(const ArtEntry& figure, int regX, int regY) {
  LayeredAnimModel model;
  for (const auto& animation : figure.animations) {
    const FigureSheetLayout sheet = FigureSheet(figure, animation.second);
    LayeredAssetList list;
    list.name = "body_" + TwoDigits(int(model.lists.size()) + 1);
    LayeredGroup frames;
    frames.name = "look";
    frames.images.texture = ClipSheetName(figure, animation.first);
    // "<stem>_<animation>_look.xml", beside the sheet's name.
    frames.file = frames.images.texture.substr(0, frames.images.texture.size() - 6) + "_look.xml";
    frames.images.sheetWidth = sheet.width;
    frames.images.sheetHeight = sheet.height;
    LayeredAnimation anim = FigureAnimation(figure, animation);
    LayeredLayer layer;
    layer.name = list.name;
    for (int f = 0; f < animation.second; ++f) {
      frames.images.images.push_back(
          FrameImage(figure, animation.first, f, sheet.cells[size_t(f)].first, sheet.cells[size_t(f)].second, regX, regY));
      LayeredKeyFrame frame;
      frame.num = f;
      LayeredFrameAsset asset;
      asset.list = list.name;
      asset.assetId = f;
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
    }
    anim.layers.push_back(layer);
    model.animations.push_back(anim);
    list.groups.push_back(frames);
    model.lists.push_back(list);
  }
  return model;
}

}  // namespace figure_sheets

std::vector<std::string> BodyGroups(const ArtEntry& figure) {
  const bool layered = figure.person == "actor" || figure.person == "actress";
  size_t heads = 0;
  const std::vector<std::string>* builds = nullptr;
  for (const auto& list : figure.lists) {
    if (list.first == "head") heads = list.second.size();
    if (list.first == "male") builds = &list.second;
  }
  if (!layered || heads < 2 || !builds || builds->empty()) return {"look"};
  return *builds;
}

PartPlace PlaceOfPart(const std::string& list, size_t index) {
  static const std::map<std::string, PartPlace> kPlaces = {
      {"head", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"face", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"character_head_arms", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"hair", {0.32f, 0.0f, 0.68f, 0.1f, ArtShape::Round, 0, 0.5f, false}},
      {"beard", {0.4f, 0.2f, 0.6f, 0.27f, ArtShape::Round, 0, 0.5f, false}},
      {"glasses", {0.36f, 0.12f, 0.64f, 0.15f, ArtShape::Box, 0xFF202020u, 1, false}},
      {"cloth", {0.24f, 0.3f, 0.76f, 0.72f, ArtShape::Box, 0, 0.8f, false}},
      {"male", {0.32f, 0.74f, 0.68f, 1.0f, ArtShape::Box, 0, 0.55f, false}},
      {"character_shape", {0.32f, 0.74f, 0.68f, 1.0f, ArtShape::Box, 0, 0.55f, false}},
      {"arms", {0.14f, 0.34f, 0.86f, 0.44f, ArtShape::Wide, 0, 0.9f, false}},
      {"promps", {0.74f, 0.46f, 0.96f, 0.6f, ArtShape::Box, 0xFF8B5A2Bu, 1, false}},
      {"extra", {0.74f, 0.46f, 0.96f, 0.6f, ArtShape::Round, 0xFF8B5A2Bu, 1, false}},
      {"card", {0.04f, 0.42f, 0.3f, 0.62f, ArtShape::Box, 0xFFF2F2E6u, 1, false}},
      {"baby", {0.04f, 0.62f, 0.28f, 0.8f, ArtShape::Round, 0xFFF5D0B5u, 1, false}},
      {"icon", {0.25f, 0.25f, 0.75f, 0.75f, ArtShape::Round, 0, 0.7f, false}},
  };
  const auto found = kPlaces.find(list);
  if (found != kPlaces.end()) return found->second;
  const float top = 1.0f - 0.14f * float(index + 1);
  return PartPlace{0.0f, std::max(0.0f, top), 1.0f, std::max(0.14f, top + 0.14f), ArtShape::Box, 0, 0.75f, true};
}

bool IsEmptyPart(const std::string& group) { return group.compare(0, 4, "none") == 0; }

bool IsMaskList(const ArtEntry& figure, const std::string& list) {
  return std::find(figure.maskLists.begin(), figure.maskLists.end(), list) != figure.maskLists.end();
}

bool IsCaptionList(const ArtEntry& figure, const std::string& list) {
  return std::find(figure.captionLists.begin(), figure.captionLists.end(), list) != figure.captionLists.end();
}

PartRect RectOfPart(const ArtEntry& figure, const std::string& list, size_t index) {
  const PartPlace place =
      figure.person.empty() ? PlaceOfPart(list, index) : figure_sheets::PlaceOfPersonPart(list, index);
  const int x0 = int(std::lround(figure.width * place.u0)), y0 = int(std::lround(figure.height * place.v0));
  return {x0, y0, std::max(1, int(std::lround(figure.width * place.u1)) - x0),
          std::max(1, int(std::lround(figure.height * place.v1)) - y0)};
}

LayeredAnimation FigureAnimation(const ArtEntry& figure, const std::pair<std::string, int>& animation) {
  LayeredAnimation anim;
  anim.name = animation.first;
  anim.width = figure.width;
  anim.height = figure.height;
  anim.fps = AnimationFps(figure, size_t(&animation - figure.animations.data()));
  anim.frames = animation.second;
  return anim;
}

LayeredAnimModel FigureModel(const ArtEntry& figure) {
  if (IsPaintedFigureLook(figure.look)) return PaintedFigureModel(figure);
  if (!figure.look.empty()) return RigFigure(figure).model;
  // Every frame and every caption box takes one cell of the figure's size,
  // row by row in a sheet about as wide as high (textures stay within 2048
  // pixels); the parts are packed below. Everything is written in the file's
  // lengths (the reader turns them into pixels), so the sheet is laid out in
  // them too.
  const int w = figure.width, h = figure.height;
  // Registered at the feet, or with the middle at the anchor's offset.
  const int regX = figure.centred ? w / 2 - figure.anchorX : w / 2;
  const int regY = figure.centred ? h / 2 - figure.anchorY : h;
  if (figure.sheetPerClip) return figure_sheets::ClipSheetsModel(figure, regX, regY);
  const figure_sheets::FigureSheetLayout sheet =
      figure_sheets::FigureSheet(figure, figure_sheets::FigureCells(figure));
  int cell = 0, part = 0;
  auto cellX = [&](int i) { return sheet.cells[size_t(i)].first; };
  auto cellY = [&](int i) { return sheet.cells[size_t(i)].second; };
  const std::string texture = SheetName(figure);

  LayeredAnimModel model;
  LayeredAssetList body;
  body.name = "body";
  // Each group of the body its own frames (each a skin of the figure's
  // builds); every group's frames in one order, which the layers step.
  const std::vector<std::string> skins = BodyGroups(figure);
  for (size_t skin = 0; skin < skins.size(); ++skin) {
    LayeredGroup frames;
    frames.name = skins[skin];
    frames.file = Stem(BaseName(figure.name)) + (skins.size() > 1 ? "_body_" + skins[skin] : std::string()) + "_look.xml";
    frames.images.texture = texture;
    frames.images.sheetWidth = sheet.width;
    frames.images.sheetHeight = sheet.height;
    for (size_t row = 0; row < figure.animations.size(); ++row) {
      const auto& animation = figure.animations[row];
      const bool first = skin == 0;
      LayeredAnimation anim = FigureAnimation(figure, animation);
      LayeredLayer layer;
      layer.name = body.name;
      layer.mask = IsMaskList(figure, body.name);
      for (int f = 0; f < animation.second; ++f) {
        const TextureGroupImage image =
            figure_sheets::FrameImage(figure, animation.first, f, cellX(cell), cellY(cell), regX, regY);
        ++cell;
        LayeredKeyFrame frame;
        frame.num = f;
        LayeredFrameAsset asset;
        asset.list = body.name;
        asset.assetId = int(frames.images.images.size());
        frame.assets.push_back(asset);
        layer.frames.push_back(frame);
        frames.images.images.push_back(image);
      }
      if (!first) continue;
      anim.layers.push_back(layer);
      model.animations.push_back(anim);
    }
    body.groups.push_back(frames);
  }
  model.lists.push_back(body);
  const LayeredGroup& frames = body.groups.front();

  for (size_t l = 0; l < figure.lists.size(); ++l) {
    LayeredAssetList list;
    list.name = figure.lists[l].first;
    if (IsCaptionList(figure, list.name)) {
      // One group of caption boxes, each a whole cell, shown together.
      LayeredGroup group;
      group.name = list.name;
      group.file = Stem(BaseName(figure.name)) + "_" + list.name + ".xml";
      group.images.texture = texture;
      group.images.sheetWidth = frames.images.sheetWidth;
      group.images.sheetHeight = frames.images.sheetHeight;
      LayeredKeyFrame frame;
      const std::vector<std::string>& names = figure.lists[l].second;
      for (size_t i = 0; i < names.size(); ++i) {
        TextureGroupImage box;
        box.name = names[i];
        box.x = cellX(cell);
        box.y = cellY(cell++);
        box.w = w;
        box.h = h;
        // The first under the feet, the next ones above the head, all
        // registered like the frames.
        box.cx = regX;
        box.cy = i == 0 ? regY - h - std::max(1, h / 4) / 2 : regY + h * int(i);
        group.images.images.push_back(box);
        LayeredFrameAsset asset;
        asset.list = list.name;
        asset.assetId = int(i);
        frame.assets.push_back(asset);
      }
      list.groups.push_back(group);
      model.lists.push_back(list);
      for (LayeredAnimation& anim : model.animations) {
        LayeredLayer layer;
        layer.name = list.name;
        layer.frames.push_back(frame);
        anim.layers.push_back(layer);
      }
      continue;
    }
    for (size_t g = 0; g < figure.lists[l].second.size(); ++g) {
      LayeredGroup group;
      group.name = figure.lists[l].second[g];
      group.file = Stem(BaseName(figure.name)) + "_" + list.name + "_" + group.name + ".xml";
      group.images.texture = texture;
      group.images.sheetWidth = frames.images.sheetWidth;
      group.images.sheetHeight = frames.images.sheetHeight;
      TextureGroupImage image;
      image.name = list.name + "_" + group.name;
      image.x = sheet.parts[size_t(part)].first;
      image.y = sheet.parts[size_t(part++)].second;
      // Where the part lies on the figure, registered like the frames at
      // the feet.
      const PartRect rect = RectOfPart(figure, list.name, l);
      image.w = rect.w;
      image.h = rect.h;
      image.cx = regX - rect.x0;
      image.cy = regY - rect.y0;
      group.images.images.push_back(image);
      list.groups.push_back(group);
    }
    model.lists.push_back(list);
    for (LayeredAnimation& anim : model.animations) {
      LayeredLayer layer;
      layer.name = list.name;
      layer.mask = IsMaskList(figure, list.name);
      LayeredKeyFrame frame;
      LayeredFrameAsset asset;
      asset.list = list.name;
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
      // The first layer is drawn last, on top: each list goes over the body
      // and the lists before it.
      anim.layers.insert(anim.layers.begin(), layer);
    }
  }
  return model;
}

AnimModel StripModel(const std::string& name, int w, int h, int frames) {
  AnimModel model;
  model.name = name;
  model.source = "sample_art_gen";
  model.image = name + ".png";
  model.width = w * frames;
  model.height = h;
  TimelineModel loop;
  loop.name = "main";
  loop.frameTime = 125;
  for (int f = 0; f < frames; ++f) {
    QL51::TAnimationFrame frame;
    frame.mName = QL51::str::getFormatted("%s_f%s", name.c_str(), TwoDigits(f + 1).c_str());
    frame.mX = f * w;
    frame.mW = w;
    frame.mH = h;
    frame.mRegX = w / 2;
    frame.mRegY = h - 1;
    model.frames.push_back(frame);
    loop.keyframes.push_back(QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, f, QL51::T2dKeyFrame::kShowFrame,
                                               f == 0 ? "start" : ""));
  }
  loop.keyframes.push_back(
      QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, 0, QL51::T2dKeyFrame::kJumpTo, "", "start"));
  model.timelines.push_back(loop);
  return model;
}

}  // namespace zvanim
