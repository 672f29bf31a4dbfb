#include "anim/art_finale.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "anim/art_persons.h"
#include "anim/art_props.h"
#include "anim/art_sets.h"

namespace zvanim {

// The drawing lives in a namespace of its own, and the public names pass on
// to it: the tools are compiled in unity batches, where the unnamed
// namespaces of several files would meet.
namespace finale_art {

// Lengths of the file (game units), relative to the figure's point, where
// the actor stands.
constexpr float kPersonHeight = 96;
// The backdrop: a studio's set, the actor's feet on its stage.
constexpr int kBackdropW = 400, kBackdropH = 320, kBackdropX = 200, kBackdropY = 240;
// A set piece beside the actor, standing on the stage.
constexpr int kPieceW = 70, kPieceH = 80, kPieceSide = 84;
// The boxes of the actor's parts around the feet: x0, y0, x1, y1.
struct PartBox {
  int x0, y0, x1, y1;
};
constexpr PartBox kBodyBox = {-24, -82, 24, 0};
constexpr PartBox kArmsBox = {-40, -102, 40, -30};
constexpr PartBox kFaceBox = {-18, -104, 18, -60};

// The actors' own colours, as the floor dresses them.
uint32_t ActorColour(const std::string& name, size_t index) {
  static const std::pair<const char*, uint32_t> kColours[] = {{"mara", 0xFFC0504Du},  {"jorek", 0xFF4F81BDu},
                                                              {"vela", 0xFF9BBB59u},  {"bram", 0xFF8064A2u},
                                                              {"tobin", 0xFF4BACC6u}, {"ilsa", 0xFFF79646u}};
  for (const auto& entry : kColours) {
    if (name == entry.first) return entry.second;
  }
  return kColours[index % 6].second;
}

// The poses of the arms and the moods of the face, in the order of their
// pictures in each actor's group.
const ArmPose kArmPoses[] = {ArmPose::Up, ArmPose::WaveHigh, ArmPose::WaveLow, ArmPose::Akimbo};
const char* const kArmNames[] = {"up", "wavehigh", "wavelow", "akimbo"};
const Mood kMoods[] = {Mood::Beam, Mood::Smile, Mood::Frown};
const char* const kMoodNames[] = {"beam", "smile", "frown"};
const Studio kStudios[] = {Studio::Hospital, Studio::Courtroom, Studio::Space, Studio::Western, Studio::Stage};
const uint32_t kStudioWalls[] = {0xFFDCE6F0u, 0xFFD9C7A5u, 0xFF1C2440u, 0xFFE8B070u, 0xFF4A1A2Au};

// A picture of the sheet: its size and registration point in the file's
// lengths, and what draws it at (x, y) pixels of the sheet, `pixels` to a
// length.
struct Picture {
  std::string name;
  int w = 0, h = 0, cx = 0, cy = 0;
  std::function<void(Canvas&, float x, float y, float pixels)> paint;
};

struct Group {
  std::string name;
  std::vector<Picture> pictures;
};

struct List {
  std::string name;
  std::vector<Group> groups;
};

Picture PartPicture(const std::string& name, const PartBox& box,
                    std::function<void(Canvas&, float footX, float footY, float height)> paint) {
  Picture p;
  p.name = name;
  p.w = box.x1 - box.x0;
  p.h = box.y1 - box.y0;
  p.cx = -box.x0;
  p.cy = -box.y0;
  const float footX = float(p.cx), footY = float(p.cy);
  p.paint = [paint, footX, footY](Canvas& c, float x, float y, float pixels) {
    paint(c, x + footX * pixels, y + footY * pixels, kPersonHeight * pixels);
  };
  return p;
}

// A studio's set, dimmed as a stage whose house lights are down, a
// spotlight on the place where the actor stands, in a dark frame.
Picture Backdrop(const std::string& name, size_t index) {
  Picture p;
  p.name = name;
  p.w = kBackdropW;
  p.h = kBackdropH;
  p.cx = kBackdropX;
  p.cy = kBackdropY;
  p.paint = [index](Canvas& c, float x, float y, float pixels) {
    const float w = kBackdropW * pixels, h = kBackdropH * pixels;
    const size_t i = index % 5;
    PaintStudioSet(c, kStudios[i], x, y, w, h, kStudioWalls[i]);
    c.FillRect(x, y, x + w, y + h, 0x96080812u);
    const float footX = x + kBackdropX * pixels, footY = y + kBackdropY * pixels;
    PaintSpotlight(c, footX, y, footY, kPersonHeight * 1.5f * pixels, 0xFFFFF0C0u);
    const float t = 3 * pixels;
    c.FillRect(x, y, x + w, y + t, 0xFF3A2A1Au);
    c.FillRect(x, y + h - t, x + w, y + h, 0xFF3A2A1Au);
    c.FillRect(x, y, x + t, y + h, 0xFF3A2A1Au);
    c.FillRect(x + w - t, y, x + w, y + h, 0xFF3A2A1Au);
  };
  return p;
}

// A piece of a set, standing on its foot.
Picture Piece(const std::string& name, size_t index) {
  Picture p;
  p.name = name;
  p.w = kPieceW;
  p.h = kPieceH;
  p.cx = kPieceW / 2;
  p.cy = kPieceH;
  p.paint = [index](Canvas& c, float x, float y, float pixels) {
    const float cx = x + kPieceW * pixels / 2, foot = y + kPieceH * pixels - pixels, size = (kPieceH - 10) * pixels;
    switch (index % 10) {
      case 0:
        PaintPottedPlant(c, cx, foot, size);
        break;
      case 1:
        PaintFloorLamp(c, cx, foot, size * 1.1f, true);
        break;
      case 2:
        PaintArmchair(c, cx, foot, size * 0.75f, 0xFF8E3B46u);
        break;
      case 3:
        PaintDripStand(c, cx, foot, size);
        break;
      case 4:
        PaintJudgeBench(c, cx, foot, size * 0.8f, size * 0.5f);
        PaintGavel(c, cx + size * 0.1f, foot - size * 0.56f, size * 0.3f, -0.4f);
        break;
      case 5:
        PaintRobot(c, cx, foot, size * 0.85f);
        break;
      case 6:
        PaintCactus(c, cx, foot, size);
        break;
      case 7:
        PaintDirectorChair(c, cx, foot, size * 0.85f, 0xFF2F5496u);
        break;
      case 8:
        PaintFilmCamera(c, cx, foot, size * 0.85f, true);
        break;
      default:
        c.FillRect(cx - size * 0.12f, foot - size * 0.45f, cx + size * 0.12f, foot, 0xFF7A4E2Du);
        c.FillRect(cx - size * 0.2f, foot - size * 0.48f, cx + size * 0.2f, foot - size * 0.42f, 0xFF9C6A3Eu);
        PaintVaseOfFlowers(c, cx, foot - size * 0.48f, size * 0.55f);
        break;
    }
  };
  return p;
}

// The lists of the figure, in the line's order, each group with its
// pictures.
std::vector<List> Lists(const ArtEntry& figure) {
  std::vector<List> lists;
  for (const auto& [listName, groups] : figure.lists) {
    List list;
    list.name = listName;
    const bool captions =
        std::find(figure.captionLists.begin(), figure.captionLists.end(), listName) != figure.captionLists.end();
    if (captions) {
      // One group of boxes the game writes into: the first under the feet,
      // the next ones stacked above the head.
      Group group;
      group.name = listName;
      const int w = figure.width, h = figure.height;
      for (size_t i = 0; i < groups.size(); ++i) {
        Picture box;
        box.name = groups[i];
        box.w = w;
        box.h = h;
        box.cx = w / 2;
        box.cy = i == 0 ? -(std::max(1, h / 4) / 2) : h + h * int(i);
        box.paint = [](Canvas&, float, float, float) {};
        group.pictures.push_back(box);
      }
      list.groups.push_back(group);
      lists.push_back(list);
      continue;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      Group group;
      group.name = groups[g];
      const std::string stem = listName + "_" + groups[g];
      if (listName == "location") {
        group.pictures.push_back(Backdrop(stem, g));
      } else if (listName == "set") {
        group.pictures.push_back(Piece(stem, g));
      } else if (listName == "body" || listName == "arms" || listName == "face") {
        const PersonLook look = ActorLook(groups[g], ActorColour(groups[g], g));
        if (listName == "body") {
          group.pictures.push_back(PartPicture(stem, kBodyBox, [look](Canvas& c, float fx, float fy, float height) {
            PaintPersonBody(c, fx, fy, height, look);
          }));
        } else if (listName == "arms") {
          for (size_t a = 0; a < 4; ++a) {
            const ArmPose pose = kArmPoses[a];
            group.pictures.push_back(PartPicture(stem + "_" + kArmNames[a], kArmsBox,
                                                 [look, pose](Canvas& c, float fx, float fy, float height) {
                                                   PaintPersonArms(c, fx, fy, height, look, pose);
                                                 }));
          }
        } else {
          for (size_t m = 0; m < 3; ++m) {
            for (int side = 0; side < 2; ++side) {
              const Mood mood = kMoods[m];
              const Facing facing = side == 0 ? Facing::Left : Facing::Right;
              group.pictures.push_back(PartPicture(stem + "_" + kMoodNames[m] + (side == 0 ? "_left" : "_right"),
                                                   kFaceBox,
                                                   [look, mood, facing](Canvas& c, float fx, float fy, float height) {
                                                     PaintPersonHead(c, fx, fy, height, look, mood, facing);
                                                   }));
            }
          }
        }
      }
      list.groups.push_back(group);
    }
    lists.push_back(list);
  }
  return lists;
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// Where each picture lies on the sheet, in lengths: shelves, tallest first,
// apart from each other, in the width whose storage in pixels is smallest.
struct SheetPlaces {
  int width = 0, height = 0;
  // By list, group and picture.
  std::vector<std::vector<std::vector<std::pair<int, int>>>> at;
};

constexpr int kGutter = 2;

SheetPlaces PlacePictures(const std::vector<List>& lists, float pixels) {
  struct Item {
    size_t l, g, p;
    int w, h;
  };
  std::vector<Item> items;
  int widest = 1, total = 0;
  for (size_t l = 0; l < lists.size(); ++l) {
    for (size_t g = 0; g < lists[l].groups.size(); ++g) {
      for (size_t p = 0; p < lists[l].groups[g].pictures.size(); ++p) {
        const Picture& picture = lists[l].groups[g].pictures[p];
        items.push_back({l, g, p, picture.w, picture.h});
        widest = std::max(widest, picture.w);
        total += picture.w + kGutter;
      }
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
  SheetPlaces best;
  long long bestArea = -1;
  for (int width = widest; width <= std::max(widest, total); width += std::max(1, widest / 8)) {
    SheetPlaces places;
    places.at.resize(lists.size());
    for (size_t l = 0; l < lists.size(); ++l) {
      places.at[l].resize(lists[l].groups.size());
      for (size_t g = 0; g < lists[l].groups.size(); ++g) places.at[l][g].resize(lists[l].groups[g].pictures.size());
    }
    int x = 0, top = 0, shelf = 0;
    for (const Item& item : items) {
      if (x > 0 && x + item.w > width) {
        top += shelf + kGutter;
        x = 0;
        shelf = 0;
      }
      places.at[item.l][item.g][item.p] = {x, top};
      x += item.w + kGutter;
      shelf = std::max(shelf, item.h);
      places.width = std::max(places.width, x - kGutter);
    }
    places.height = top + shelf;
    const int pw = int(std::lround(places.width * pixels)), ph = int(std::lround(places.height * pixels));
    if (pw > 2048 || ph > 2048) continue;
    const long long area = (long long)PowerOfTwoAtLeast(pw) * PowerOfTwoAtLeast(ph);
    if (bestArea < 0 || area < bestArea) {
      best = places;
      bestArea = area;
    }
  }
  return best;
}

// The file's name without its folder and extension.
std::string Stem(const std::string& file) {
  const size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// The index of a list by name, or -1.
int ListIndex(const std::vector<List>& lists, const std::string& name) {
  for (size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].name == name) return int(i);
  }
  return -1;
}

// How the actor moves through a presentation of that mood: its arms and
// face pictures and its offset at each frame.
struct Beat {
  int arms, face;
  float dx, dy;
};

Beat BeatOf(const std::string& animation, int frame) {
  const int side = animation.find("right") != std::string::npos ? 1 : 0;
  const int f = frame % 8;
  if (animation.compare(0, 9, "veryhappy") == 0) {
    static const float kJump[] = {0, -6, -10, -6, 0, -6, -10, -6};
    return {0, 0 * 2 + side, 0, kJump[f]};
  }
  if (animation.compare(0, 5, "angry") == 0) {
    static const float kShake[] = {0, -3, 3, -3, 3, -2, 2, 0};
    return {3, 2 * 2 + side, kShake[f], 0};
  }
  static const float kSway[] = {0, 1, 2, 1, 0, -1, -2, -1};
  return {(f / 2) % 2 == 0 ? 1 : 2, 1 * 2 + side, kSway[f], 0};
}

bool IsPaintedFigureLook(const std::string& look) { return look == "finale"; }

LayeredAnimModel PaintedFigureModel(const ArtEntry& figure) {
  const std::vector<List> lists = Lists(figure);
  const SheetPlaces places = PlacePictures(lists, AnibinPixelsPerLength(figure.name));
  const std::string texture = SheetName(figure), stem = Stem(figure.name);
  LayeredAnimModel model;
  for (size_t l = 0; l < lists.size(); ++l) {
    LayeredAssetList list;
    list.name = lists[l].name;
    for (size_t g = 0; g < lists[l].groups.size(); ++g) {
      LayeredGroup group;
      group.name = lists[l].groups[g].name;
      group.file = stem + "_" + list.name + "_" + group.name + ".xml";
      group.images.texture = texture;
      group.images.sheetWidth = places.width;
      group.images.sheetHeight = places.height;
      for (size_t p = 0; p < lists[l].groups[g].pictures.size(); ++p) {
        const Picture& picture = lists[l].groups[g].pictures[p];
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
    model.lists.push_back(list);
  }
  const bool hasCaptions = !figure.captionLists.empty();
  for (size_t a = 0; a < figure.animations.size(); ++a) {
    const std::string& name = figure.animations[a].first;
    LayeredAnimation anim;
    anim.name = name;
    anim.width = figure.width;
    anim.height = figure.height;
    anim.fps = a < figure.fps.size() ? figure.fps[a] : 8;
    anim.frames = figure.animations[a].second;
    const bool left = name.find("right") == std::string::npos;
    // A layer of the list that shows one picture through the whole
    // animation, at an offset.
    auto still = [&](const std::string& list, int picture, float x) {
      LayeredLayer layer;
      layer.name = list;
      LayeredKeyFrame frame;
      LayeredFrameAsset asset;
      asset.list = list;
      asset.assetId = picture;
      asset.x = x;
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
      return layer;
    };
    // A layer of one of the actor's parts, following the beat.
    auto moving = [&](const std::string& list, std::function<int(const Beat&)> picture) {
      LayeredLayer layer;
      layer.name = list;
      for (int f = 0; f < anim.frames; ++f) {
        const Beat beat = BeatOf(name, f);
        LayeredKeyFrame frame;
        frame.num = f;
        LayeredFrameAsset asset;
        asset.list = list;
        asset.assetId = picture(beat);
        asset.x = beat.dx;
        asset.y = beat.dy;
        frame.assets.push_back(asset);
        layer.frames.push_back(frame);
      }
      return layer;
    };
    // From the top down: the captions, the head, the arms, the body, the
    // set piece (on the side the actor turns to), the backdrop.
    if (hasCaptions) {
      const std::string& captionList = figure.captionLists.front();
      const int index = ListIndex(lists, captionList);
      if (index >= 0) {
        LayeredLayer layer;
        layer.name = captionList;
        LayeredKeyFrame frame;
        for (size_t i = 0; i < lists[size_t(index)].groups.front().pictures.size(); ++i) {
          LayeredFrameAsset asset;
          asset.list = captionList;
          asset.assetId = int(i);
          frame.assets.push_back(asset);
        }
        layer.frames.push_back(frame);
        anim.layers.push_back(layer);
      }
    }
    if (ListIndex(lists, "face") >= 0) anim.layers.push_back(moving("face", [](const Beat& b) { return b.face; }));
    if (ListIndex(lists, "arms") >= 0) anim.layers.push_back(moving("arms", [](const Beat& b) { return b.arms; }));
    if (ListIndex(lists, "body") >= 0) anim.layers.push_back(moving("body", [](const Beat&) { return 0; }));
    if (ListIndex(lists, "set") >= 0) anim.layers.push_back(still("set", 0, left ? -kPieceSide : kPieceSide));
    if (ListIndex(lists, "location") >= 0) anim.layers.push_back(still("location", 0, 0));
    model.animations.push_back(anim);
  }
  return model;
}

ArtSheet PaintedFigureSheet(const ArtEntry& figure) {
  const float pixels = AnibinPixelsPerLength(figure.name);
  const std::vector<List> lists = Lists(figure);
  const SheetPlaces places = PlacePictures(lists, pixels);
  Canvas sheet(int(std::lround(places.width * pixels)), int(std::lround(places.height * pixels)));
  for (size_t l = 0; l < lists.size(); ++l) {
    for (size_t g = 0; g < lists[l].groups.size(); ++g) {
      for (size_t p = 0; p < lists[l].groups[g].pictures.size(); ++p) {
        // Each picture is drawn on its own, so that nothing of it reaches
        // a neighbour on the sheet.
        const Picture& picture = lists[l].groups[g].pictures[p];
        Canvas own(int(std::lround(picture.w * pixels)), int(std::lround(picture.h * pixels)));
        picture.paint(own, 0, 0, pixels);
        const int x0 = int(std::lround(places.at[l][g][p].first * pixels));
        const int y0 = int(std::lround(places.at[l][g][p].second * pixels));
        for (int y = 0; y < own.height; ++y) {
          for (int x = 0; x < own.width; ++x) sheet.Set(x0 + x, y0 + y, own.At(x, y));
        }
      }
    }
  }
  const size_t dot = figure.name.rfind('.');
  return ArtSheet{(dot == std::string::npos ? figure.name : figure.name.substr(0, dot)) + "_sheet.png", sheet.width,
                  sheet.height, sheet.argb};
}

}  // namespace finale_art

// The public names, each passing on to its drawing above.
bool IsPaintedFigureLook(const std::string& look) { return finale_art::IsPaintedFigureLook(look); }
LayeredAnimModel PaintedFigureModel(const ArtEntry& figure) { return finale_art::PaintedFigureModel(figure); }
ArtSheet PaintedFigureSheet(const ArtEntry& figure) { return finale_art::PaintedFigureSheet(figure); }

}  // namespace zvanim
