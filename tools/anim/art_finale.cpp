#include "anim/art_finale.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "anim/art_judges.h"
#include "anim/art_postit.h"
#include "anim/art_people.h"
#include "anim/art_props.h"
#include "anim/art_sets.h"
#include "anim/figure_sheets.h"
#include "anim/painted_sheet.h"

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
// Under the set, a board of its own for the captions, so that no word lies
// over the set's art: from its top down, the actor's name, the role's line
// (room for two lines of its letters) and the last caption's small line,
// each as wide as the board less its margins.
constexpr int kBoardH = 142, kBoardMargin = 10;
constexpr int kCaptionTops[] = {6, 44, 116}, kCaptionHeights[] = {38, 72, 20};
// A set piece beside the actor, standing on the stage.
constexpr int kPieceW = 70, kPieceH = 80, kPieceSide = 84;

// The actors' own colours, as the floor dresses them.
uint32_t ActorColour(const std::string& name, size_t index) {
  const CastMember* actor = CastMemberNamed(name);
  return actor ? actor->clothes : Cast()[index % Cast().size()].clothes;
}

// The actor's poses, in the order of their pictures in each part's group:
// for each mood (very happy: arms up, mouth open, hearts; happy: a wave and
// a smile; angry: hands on the hips, a frown, steam) two steps of its
// movement.
constexpr int kMoods = 3, kSteps = 2;
const char* const kMoodNames[] = {"joyful", "glad", "cross"};

PersonPose PoseFor(int mood, int step) {
  PersonPose pose;
  pose.frame = step;
  pose.frames = 4;
  if (mood == 0) {
    pose.arms = PersonPose::Up;
    pose.face = PersonPose::Open;
    pose.hearts = true;
  } else if (mood == 1) {
    pose.arms = PersonPose::Wave;
    pose.face = PersonPose::Smile;
  } else {
    pose.arms = PersonPose::Hips;
    pose.face = PersonPose::Frown;
    pose.steam = true;
  }
  return pose;
}

// The studios' backdrops in the order of the "location" groups, and their
// walls' colours.
const Studio kStudios[] = {Studio::Hospital, Studio::Courtroom, Studio::Space, Studio::Western, Studio::Stage};
const uint32_t kStudioWalls[] = {0xFFDCE6F0u, 0xFFD9C7A5u, 0xFF1C2440u, 0xFFE8B070u, 0xFF4A1A2Au};

// The actor is drawn whole by the floor's painter and cut into the three
// parts the game picks by the actor's name, each a little beyond its share
// so that no seam shows where they meet: the head (hair, face and the
// mood's marks over it), the arms (what lies beside the torso or above the
// shoulders), the body (the rest: torso, clothes, legs, shoes).
enum Part { kFace, kArms, kBody };
const char* const kPartNames[] = {"face", "arms", "body"};
// The box the whole figure is painted in, and each part's box: x0, y0, x1,
// y1 in lengths from the feet.
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kFigureBox = {-34, -104, 34, 4};
constexpr Box kPartBoxes[] = {{-15, -104, 15, -72}, {-34, -104, 34, -34}, {-22, -76, 22, 4}};
// Where the parts meet: the head within this half-width and above this
// line, the arms beyond the torso's half-width down to the hands' lowest
// reach, or above the shoulders.
constexpr float kHeadHalf = 12, kHeadFoot = -74, kTorsoHalf = 14.5f, kShoulders = -72, kHands = -36;
// How far each part reaches into its neighbours, in lengths.
constexpr float kOverlap = 1.5f;

Part PartAt(float ux, float uy) {
  if (std::abs(ux) <= kHeadHalf && uy < kHeadFoot) return kFace;
  if ((std::abs(ux) > kTorsoHalf && uy < kHands) || uy < kShoulders) return kArms;
  return kBody;
}

// The whole actor in that pose, over the figure's box, `pixels` to a length.
Canvas WholeActor(const PersonLook& look, const PersonPose& pose, float pixels) {
  const Box& b = kFigureBox;
  Canvas c(int(std::lround((b.x1 - b.x0) * pixels)), int(std::lround((b.y1 - b.y0) * pixels)));
  const float h = kPersonHeight * pixels, w = h * 0.62f;
  PaintPersonFigure(c, -b.x0 * pixels - w / 2, (-kPersonHeight - b.y0) * pixels, w, h, look, pose);
  return c;
}

// One part of the actor: the pixels of the whole figure that lie in the
// part, or within kOverlap of it.
PaintedPicture ActorPart(const std::string& name, const std::string& actor, size_t index, Part part, int mood,
                         int step) {
  const Box& box = kPartBoxes[part];
  PaintedPicture p;
  p.name = name;
  p.w = box.x1 - box.x0;
  p.h = box.y1 - box.y0;
  p.cx = -box.x0;
  p.cy = -box.y0;
  const PersonLook look = ActorLook(actor, ActorColour(actor, index));
  p.paint = [look, part, mood, step, box](Canvas& c, float x, float y, float pixels) {
    const Canvas whole = WholeActor(look, PoseFor(mood, step), pixels);
    const int w = int(std::lround((box.x1 - box.x0) * pixels)), h = int(std::lround((box.y1 - box.y0) * pixels));
    for (int py = 0; py < h; ++py) {
      for (int px = 0; px < w; ++px) {
        // The point in lengths from the feet, and in the whole figure.
        const float ux = box.x0 + (px + 0.5f) / pixels, uy = box.y0 + (py + 0.5f) / pixels;
        const int wx = int((ux - kFigureBox.x0) * pixels), wy = int((uy - kFigureBox.y0) * pixels);
        const uint32_t colour = whole.At(wx, wy);
        if (!(colour >> 24)) continue;
        bool near = false;
        for (float dy = -kOverlap; dy <= kOverlap && !near; dy += kOverlap) {
          for (float dx = -kOverlap; dx <= kOverlap && !near; dx += kOverlap) near = PartAt(ux + dx, uy + dy) == part;
        }
        if (near) c.Set(int(x) + px, int(y) + py, colour);
      }
    }
  };
  return p;
}

// A studio's set, dimmed as a stage whose house lights are down, a
// spotlight on the place where the actor stands, in a dark frame; the
// captions' board below it in the same frame.
PaintedPicture Backdrop(const std::string& name, size_t index) {
  PaintedPicture p;
  p.name = name;
  p.w = kBackdropW;
  p.h = kBackdropH + kBoardH;
  p.cx = kBackdropX;
  p.cy = kBackdropY;
  p.paint = [index](Canvas& c, float x, float y, float pixels) {
    const float w = kBackdropW * pixels, h = kBackdropH * pixels, board = kBoardH * pixels;
    const size_t i = index % 5;
    PaintStudioSet(c, kStudios[i], x, y, w, h, kStudioWalls[i]);
    c.FillRect(x, y, x + w, y + h, 0x96080812u);
    const float footX = x + kBackdropX * pixels, footY = y + kBackdropY * pixels;
    PaintSpotlight(c, footX, y, footY, kPersonHeight * 1.5f * pixels, 0xFFFFF0C0u);
    c.FillRect(x, y + h, x + w, y + h + board, 0xFF241A12u);
    const float t = 3 * pixels;
    for (const float top : {y, y + h - t, y + h + board - t}) c.FillRect(x, top, x + w, top + t, 0xFF3A2A1Au);
    c.FillRect(x, y, x + t, y + h + board, 0xFF3A2A1Au);
    c.FillRect(x + w - t, y, x + w, y + h + board, 0xFF3A2A1Au);
  };
  return p;
}

// A piece of a set, standing on its foot.
PaintedPicture Piece(const std::string& name, size_t index) {
  PaintedPicture p;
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
std::vector<PaintedList> Lists(const ArtEntry& figure) {
  std::vector<PaintedList> lists;
  for (const auto& [listName, groups] : figure.lists) {
    PaintedList list;
    list.name = listName;
    const bool captions =
        std::find(figure.captionLists.begin(), figure.captionLists.end(), listName) != figure.captionLists.end();
    if (captions) {
      // One group of boxes the game writes into, on the board under the
      // set, one under another; a caption beyond the board's lines shares
      // the last.
      PaintedGroup group;
      group.name = listName;
      const int lines = int(sizeof(kCaptionTops) / sizeof(kCaptionTops[0]));
      const int boardTop = kBackdropH - kBackdropY;
      for (size_t i = 0; i < groups.size(); ++i) {
        const int line = std::min(int(i), lines - 1);
        PaintedPicture box;
        box.name = groups[i];
        box.w = kBackdropW - 2 * kBoardMargin;
        box.h = kCaptionHeights[line];
        box.cx = box.w / 2;
        box.cy = -(boardTop + kCaptionTops[line]);
        box.paint = [](Canvas&, float, float, float) {};
        group.pictures.push_back(box);
      }
      list.groups.push_back(group);
      lists.push_back(list);
      continue;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      PaintedGroup group;
      group.name = groups[g];
      const std::string stem = listName + "_" + groups[g];
      if (listName == "location") {
        group.pictures.push_back(Backdrop(stem, g));
      } else if (listName == "set") {
        group.pictures.push_back(Piece(stem, g));
      } else if (listName == "face" || listName == "arms" || listName == "body") {
        const Part part = listName == "face" ? kFace : listName == "arms" ? kArms : kBody;
        for (int mood = 0; mood < kMoods; ++mood) {
          for (int step = 0; step < kSteps; ++step) {
            group.pictures.push_back(
                ActorPart(stem + "_" + kMoodNames[mood] + std::to_string(step + 1), groups[g], g, part, mood, step));
          }
        }
      }
      list.groups.push_back(group);
    }
    lists.push_back(list);
  }
  return lists;
}

// How the actor moves through a presentation of that mood: the picture of
// its parts and its offset at each frame (a hop when very happy, a sway
// when happy, a stamp when angry).
struct Beat {
  int picture;
  float dx, dy;
};

Beat BeatOf(const std::string& animation, int frame) {
  const int f = frame % 8, step = (f / 2) % kSteps;
  if (animation.compare(0, 9, "veryhappy") == 0) {
    static const float kJump[] = {0, -6, -10, -6, 0, -6, -10, -6};
    return {0 * kSteps + step, 0, kJump[f]};
  }
  if (animation.compare(0, 5, "angry") == 0) {
    static const float kShake[] = {0, -3, 3, -3, 3, -2, 2, 0};
    return {2 * kSteps + step, kShake[f], 0};
  }
  static const float kSway[] = {0, 1, 2, 1, 0, -1, -2, -1};
  return {1 * kSteps + step, kSway[f], 0};
}

bool IsPaintedFigureLook(const std::string& look) { return look == "finale"; }

LayeredAnimModel PaintedFigureModel(const ArtEntry& figure) {
  const std::vector<PaintedList> lists = Lists(figure);
  LayeredAnimModel model;
  model.lists = PaintedAssetLists(figure, lists, ShelfOrder::TallestFirst);
  const bool hasCaptions = !figure.captionLists.empty();
  for (size_t a = 0; a < figure.animations.size(); ++a) {
    const std::string& name = figure.animations[a].first;
    LayeredAnimation anim = FigureAnimation(figure, figure.animations[a]);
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
      const int index = PaintedListIndex(lists, captionList);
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
    for (const char* part : kPartNames) {
      if (PaintedListIndex(lists, part) < 0) continue;
      anim.layers.push_back(moving(part, [](const Beat& b) { return b.picture; }));
    }
    if (PaintedListIndex(lists, "set") >= 0) anim.layers.push_back(still("set", 0, left ? -kPieceSide : kPieceSide));
    if (PaintedListIndex(lists, "location") >= 0) anim.layers.push_back(still("location", 0, 0));
    model.animations.push_back(anim);
  }
  return model;
}

ArtSheet PaintedFigureSheet(const ArtEntry& figure) {
  return PaintedSheet(figure, Lists(figure), ShelfOrder::TallestFirst);
}

}  // namespace finale_art

// The public names, each passing on to its drawing above, or to the
// judges' (anim/art_judges.h) or the post-its' (anim/art_postit.h), painted
// alike.
bool IsPaintedFigureLook(const std::string& look) {
  return finale_art::IsPaintedFigureLook(look) || IsJudgesLook(look) || IsPostitLook(look);
}
LayeredAnimModel PaintedFigureModel(const ArtEntry& figure) {
  if (IsJudgesLook(figure.look)) return JudgesModel(figure);
  if (IsPostitLook(figure.look)) return PostitModel(figure);
  return finale_art::PaintedFigureModel(figure);
}
ArtSheet PaintedFigureSheet(const ArtEntry& figure) {
  if (IsJudgesLook(figure.look)) return JudgesSheet(figure);
  if (IsPostitLook(figure.look)) return PostitSheet(figure);
  return finale_art::PaintedFigureSheet(figure);
}

}  // namespace zvanim
