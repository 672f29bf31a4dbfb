#include "anim/art_judges.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "anim/art_people.h"
#include "anim/figure_sheets.h"
#include "anim/painted_sheet.h"

namespace zvanim {

// The drawing lives in a namespace of its own: the tools are compiled in
// unity batches, where the unnamed namespaces of several files would meet.
namespace judges_art {

// Lengths of the file (game units) from the figure's point, its middle.
// The judge's person box: a tenth of its height is kU; its top is kTop, its
// middle on the point. The desk's top edge hides the judge from the waist.
constexpr float kU = 13.0f, kTop = -45.0f;
constexpr float kDeskTop = 16.0f;

float PX(float du) { return du * kU; }
float PY(float dv) { return kTop + dv * kU; }

// The judges' colours, as the judges' panel and the votes show them, and
// each judge's person: a grandmother, a lady, a rock singer, a mother to
// be, a rocker, by the group's letter ("judge_a_..." to "judge_e_...").
constexpr uint32_t kJudgeColours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u, 0xFF8064A2u, 0xFF4BACC6u};

PersonLook JudgeLook(int judge) {
  PersonLook look;
  look.top = kJudgeColours[judge % 5];
  switch (judge % 5) {
    case 0:
      look.hair = 0xFFD8D8D8u;
      look.hairStyle = HairStyle::Bun;
      break;
    case 1:
      look.skin = 0xFFF5D0B5u;
      look.hair = 0xFFE2B860u;
      look.hairStyle = HairStyle::Long;
      break;
    case 2:
      look.skin = 0xFFC68E6Au;
      look.hair = 0xFF1E1410u;
      look.hairStyle = HairStyle::Spiky;
      break;
    case 3:
      look.skin = 0xFFEAC0A0u;
      look.hair = 0xFFA03020u;
      look.hairStyle = HairStyle::Ponytail;
      break;
    default:
      look.skin = 0xFFE0B090u;
      look.hair = 0xFF181818u;
      look.hairStyle = HairStyle::Long;
      break;
  }
  return look;
}

// The judge of a group name ("judge_c_hair" is the third), 0 when none.
int JudgeOf(const std::string& group) {
  return group.size() > 6 && group.compare(0, 6, "judge_") == 0 ? std::clamp(group[6] - 'a', 0, 4) : 0;
}

// A picture of what lies in the box (x0, y0)-(x1, y1) of the figure,
// registered at the figure's point; `paint` draws it with that point at
// (ox, oy) pixels of a canvas, `pixels` to a length.
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kHeadBox = {-18, -47, 18, -4}, kBodyBox = {-33, -47, 35, 22}, kChairBox = {-33, -50, 33, 22},
              kDeskBox = {-50, 14, 50, 50}, kPetBox = {-26, -46, 32, 32};

PaintedPicture Placed(const std::string& name, const Box& box,
               std::function<void(Canvas&, float ox, float oy, float pixels)> paint) {
  return PaintedPicture{name, box.x1 - box.x0, box.y1 - box.y0, -box.x0, -box.y0,
                 [box, paint = std::move(paint)](Canvas& c, float x, float y, float pixels) {
                   paint(c, x - box.x0 * pixels, y - box.y0 * pixels, pixels);
                 }};
}

// A part of the seated judge, painted by the floor's painter in the
// person's box.
PaintedPicture PersonPicture(const std::string& name, int judge, PersonPart part) {
  return Placed(name, kHeadBox, [judge, part](Canvas& c, float ox, float oy, float p) {
    PersonPose pose;
    pose.body = PersonPose::SitFront;
    pose.arms = PersonPose::Wave;
    const float h = 10 * kU * p;
    PaintPersonPart(c, ox - h / 2, oy + kTop * p, h, h, JudgeLook(judge), pose, part);
  });
}

// The face over the head: eyes, brows and mouth of a judge who waits to
// vote (a straight mouth), a happy one (brows up, a wide smile) or a sad one
// (brows raised in the middle, the mouth turned down, a tear).
enum class Mood { Waiting, Happy, Sad };

PaintedPicture FacePicture(const std::string& name, int judge, Mood mood) {
  return Placed(name, kHeadBox, [judge, mood](Canvas& c, float ox, float oy, float p) {
    const bool happy = mood == Mood::Happy;
    const PersonLook look = JudgeLook(judge);
    auto X = [&](float du) { return ox + PX(du) * p; };
    auto Y = [&](float dv) { return oy + PY(dv) * p; };
    const float u = kU * p;
    const uint32_t ink = 0xFF2A2230u, brow = ShadeColour(look.hair == 0xFFD8D8D8u ? 0xFF909090u : look.hair, 0.8f);
    for (int k = -1; k <= 1; k += 2) {
      c.FillEllipse(X(k * 0.32f), Y(1.12f), 0.12f * u, happy ? 0.15f * u : 0.12f * u, ink);
      if (happy) {
        c.Line(X(k * 0.18f), Y(0.82f), X(k * 0.46f), Y(0.78f), 0.08f * u, brow);
      } else {
        c.Line(X(k * 0.16f), Y(0.76f), X(k * 0.48f), Y(0.9f), 0.08f * u, brow);
      }
    }
    const uint32_t mouth = 0xFF8A3030u;
    if (mood == Mood::Waiting) {
      c.Line(X(-0.2f), Y(1.65f), X(0.2f), Y(1.65f), 0.09f * u, mouth);
    } else if (happy) {
      c.Fill(X(-0.42f), Y(1.45f), X(0.42f), Y(1.9f), [&](float px, float py) {
        const float dx = (px - X(0)) / (0.42f * u), dy = (py - Y(1.47f)) / (0.36f * u);
        return dx * dx + dy * dy <= 1.0f && py >= Y(1.5f);
      }, mouth);
      c.FillRect(X(-0.3f), Y(1.5f), X(0.3f), Y(1.58f), 0xFFFFFFFFu);
      c.FillEllipse(X(-0.55f), Y(1.42f), 0.17f * u, 0.1f * u, 0x60E07070u);
      c.FillEllipse(X(0.55f), Y(1.42f), 0.17f * u, 0.1f * u, 0x60E07070u);
    } else {
      c.Fill(X(-0.34f), Y(1.55f), X(0.34f), Y(1.85f), [&](float px, float py) {
        const float dx = (px - X(0)) / (0.34f * u), dy = (py - Y(1.84f)) / (0.26f * u);
        const float inner = (px - X(0)) / (0.24f * u), innerDy = (py - Y(1.86f)) / (0.16f * u);
        return dx * dx + dy * dy <= 1.0f && inner * inner + innerDy * innerDy > 1.0f && py <= Y(1.84f);
      }, mouth);
      c.FillEllipse(X(0.5f), Y(1.5f), 0.13f * u, 0.17f * u, 0xFF5AA8E8u);
      c.FillPolygon({{X(0.38f), Y(1.46f)}, {X(0.62f), Y(1.46f)}, {X(0.5f), Y(1.22f)}}, 0xFF5AA8E8u);
    }
  });
}

// What each judge wears of her own: the grandmother's glasses, the lady's
// pearls, the singer's shades, the mother's flower, the rocker's bandana.
PaintedPicture ExtraPicture(const std::string& name, int judge) {
  return Placed(name, kHeadBox, [judge](Canvas& c, float ox, float oy, float p) {
    auto X = [&](float du) { return ox + PX(du) * p; };
    auto Y = [&](float dv) { return oy + PY(dv) * p; };
    const float u = kU * p;
    const uint32_t ink = 0xFF2A2230u;
    switch (judge) {
      case 0:
        for (int k = -1; k <= 1; k += 2) c.FillRing(X(k * 0.32f), Y(1.13f), 0.24f * u, 0.2f * u, 0.06f * u, ink);
        c.Line(X(-0.1f), Y(1.1f), X(0.1f), Y(1.1f), 0.05f * u, ink);
        break;
      case 1:
        for (int i = 0; i < 9; ++i) {
          const float a = 3.1415927f * (0.15f + 0.7f * float(i) / 8.0f);
          c.FillEllipse(X(-0.75f * std::cos(a)), Y(2.45f + 0.45f * std::sin(a)), 0.1f * u, 0.1f * u, 0xFFF4F0E8u);
        }
        c.FillEllipse(X(-0.84f), Y(1.5f), 0.08f * u, 0.08f * u, 0xFFF4F0E8u);
        c.FillEllipse(X(0.84f), Y(1.5f), 0.08f * u, 0.08f * u, 0xFFF4F0E8u);
        break;
      case 2:
        for (int k = -1; k <= 1; k += 2) c.FillRoundRect(X(k * 0.32f - 0.26f), Y(0.98f), X(k * 0.32f + 0.26f), Y(1.3f), 0.1f * u, 0xFF181818u);
        c.Line(X(-0.1f), Y(1.06f), X(0.1f), Y(1.06f), 0.06f * u, 0xFF181818u);
        break;
      case 3:
        for (int i = 0; i < 5; ++i) {
          const float a = 6.2831853f * float(i) / 5.0f;
          c.FillEllipse(X(0.7f + 0.16f * std::cos(a)), Y(0.45f + 0.16f * std::sin(a)), 0.13f * u, 0.13f * u, 0xFFF2A0C0u);
        }
        c.FillEllipse(X(0.7f), Y(0.45f), 0.09f * u, 0.09f * u, 0xFFF2D040u);
        break;
      default:
        c.FillRoundRect(X(-0.88f), Y(0.5f), X(0.88f), Y(0.78f), 0.12f * u, 0xFFD03030u);
        for (int i = 0; i < 4; ++i) c.FillEllipse(X(-0.6f + 0.4f * float(i)), Y(0.64f), 0.05f * u, 0.05f * u, 0xFFFFFFFFu);
        break;
    }
  });
}

// The tall judge's chair behind the desk: a velvet back in a gold frame.
void PaintChair(Canvas& c, float ox, float oy, float p) {
  const float x0 = ox - 31 * p, x1 = ox + 31 * p, y0 = oy - 48 * p, y1 = oy + kDeskTop * p + 4 * p;
  c.FillRoundRect(x0, y0, x1, y1, 14 * p, 0xFFB8902Cu);
  c.FillRoundRect(x0 + 3 * p, y0 + 3 * p, x1 - 3 * p, y1, 12 * p, 0xFF9C2434u);
  for (int i = 0; i < 3; ++i) c.FillRoundRect(ox - 20 * p + i * 14 * p, y0 + 10 * p, ox - 14 * p + i * 14 * p, y1 - 6 * p, 3 * p, 0xFF84202Cu);
  for (int i = 0; i < 5; ++i) c.FillEllipse(ox - 20 * p + i * 10 * p, y0 + 6 * p, 1.6f * p, 1.6f * p, 0xFFF0D070u);
}

// The judges' desk the judge sits behind: a wooden front with a gold edge.
void PaintDesk(Canvas& c, float ox, float oy, float p) {
  const float x0 = ox - 48 * p, x1 = ox + 48 * p, y0 = oy + kDeskTop * p, y1 = oy + 49 * p;
  c.FillRect(x0, y0, x1, y1, 0xFF6B4226u);
  c.FillRect(x0, y0, x1, y0 + 5 * p, 0xFF8C5A34u);
  c.FillRect(x0, y0 + 5 * p, x1, y0 + 7 * p, 0xFFD8B040u);
  c.FillRoundRect(ox - 16 * p, y0 + 13 * p, ox + 16 * p, y0 + 24 * p, 2 * p, 0xFFD8B040u);
  c.FillRoundRect(ox - 14 * p, y0 + 15 * p, ox + 14 * p, y0 + 22 * p, 1.5f * p, 0xFF2E2418u);
}

// A kitty on the chair, looking over the desk: its tail sways, it blinks.
void PaintKitty(Canvas& c, float ox, float oy, float p, int frame) {
  const uint32_t fur = 0xFFE8A050u, dark = 0xFFB06A28u, ink = 0xFF2A2230u;
  const float sway = std::sin(frame * 1.5707963f) * 6 * p;
  c.Line(ox + 16 * p, oy + 14 * p, ox + 24 * p + sway, oy - 10 * p, 5 * p, dark);
  c.FillEllipse(ox, oy + 10 * p, 17 * p, 14 * p, fur);
  const float hy = oy - 8 * p;
  c.FillPolygon({{ox - 14 * p, hy - 4 * p}, {ox - 6 * p, hy - 10 * p}, {ox - 13 * p, hy - 19 * p}}, fur);
  c.FillPolygon({{ox + 14 * p, hy - 4 * p}, {ox + 6 * p, hy - 10 * p}, {ox + 13 * p, hy - 19 * p}}, fur);
  c.FillEllipse(ox, hy, 15 * p, 12 * p, fur);
  for (int k = -1; k <= 1; k += 2) {
    if (frame == 2) {
      c.Line(ox + k * 6 * p - 2.5f * p, hy - 2 * p, ox + k * 6 * p + 2.5f * p, hy - 2 * p, 1.2f * p, ink);
    } else {
      c.FillEllipse(ox + k * 6 * p, hy - 2 * p, 2.6f * p, 3.4f * p, 0xFF3A8A3Au);
      c.FillEllipse(ox + k * 6 * p, hy - 2 * p, 1.0f * p, 2.8f * p, ink);
    }
    for (int w = -1; w <= 1; ++w) c.Line(ox + k * 5 * p, hy + 4 * p, ox + k * 17 * p, hy + 3 * p + w * 3 * p, 0.6f * p, ink);
  }
  c.FillPolygon({{ox - 2 * p, hy + 2 * p}, {ox + 2 * p, hy + 2 * p}, {ox, hy + 4 * p}}, 0xFFE07080u);
  for (int i = -1; i <= 1; i += 2) c.Line(ox + i * 7 * p, hy - 9 * p, ox + i * 4 * p, hy - 5 * p, 1.5f * p, dark);
}

// A little green alien on the chair, its feelers bobbing.
void PaintAlien(Canvas& c, float ox, float oy, float p, int frame) {
  const uint32_t skin = 0xFF78C850u, dark = 0xFF3C8A2Cu, ink = 0xFF101418u;
  const float bob = std::sin(frame * 1.5707963f) * 3 * p;
  c.FillRoundRect(ox - 14 * p, oy + 2 * p, ox + 14 * p, oy + 24 * p, 8 * p, 0xFF8090A8u);
  const float hy = oy - 10 * p;
  for (int k = -1; k <= 1; k += 2) {
    c.Line(ox + k * 6 * p, hy - 12 * p, ox + k * 12 * p, hy - 26 * p + (k < 0 ? bob : -bob), 1.8f * p, dark);
    c.FillEllipse(ox + k * 12 * p, hy - 26 * p + (k < 0 ? bob : -bob), 3 * p, 3 * p, 0xFFF0E050u);
  }
  c.FillEllipse(ox, hy, 17 * p, 15 * p, skin);
  for (int k = -1; k <= 1; k += 2) {
    c.FillEllipse(ox + k * 7 * p, hy - 1 * p, 5.5f * p, 7 * p, ink);
    c.FillEllipse(ox + k * 6 * p, hy - 4 * p, 1.6f * p, 1.6f * p, 0xFFFFFFFFu);
  }
  c.Line(ox - 4 * p, hy + 9 * p, ox + 4 * p, hy + 9 * p, 1.2f * p, dark);
}

// The card the judge holds up: green with a white tick for a vote for the
// episode, red with a white cross against it; the hand holds its edge.
constexpr int kCardW = 28, kCardH = 22;
constexpr Box kCardBox = {-(kCardW + 4) / 2, -(kCardH + 4) / 2, (kCardW + 4) / 2, (kCardH + 4) / 2};
// Where the card's middle is when raised (the hand of the waving arm).
constexpr float kCardX = 29, kCardY = -36;

PaintedPicture CardPicture(const std::string& name, bool good) {
  return Placed(name, kCardBox, [good](Canvas& c, float ox, float oy, float p) {
    const float w = kCardW * p, h = kCardH * p, x0 = ox - w / 2, y0 = oy - h / 2;
    c.FillRoundRect(x0 - 1.5f * p, y0 - 1.5f * p, x0 + w + 1.5f * p, y0 + h + 1.5f * p, 4 * p, 0xFF2A2230u);
    c.FillRoundRect(x0, y0, x0 + w, y0 + h, 3 * p, good ? 0xFF2FA84Au : 0xFFD03030u);
    const float t = 3.2f * p;
    if (good) {
      c.Line(ox - 7 * p, oy + 0.5f * p, ox - 2 * p, oy + 5.5f * p, t, 0xFFFFFFFFu);
      c.Line(ox - 2 * p, oy + 5.5f * p, ox + 8 * p, oy - 6 * p, t, 0xFFFFFFFFu);
    } else {
      c.Line(ox - 6 * p, oy - 6 * p, ox + 6 * p, oy + 6 * p, t, 0xFFFFFFFFu);
      c.Line(ox + 6 * p, oy - 6 * p, ox - 6 * p, oy + 6 * p, t, 0xFFFFFFFFu);
    }
  });
}

// The pictures of each list of the line, by what the list holds.
std::vector<PaintedList> Lists(const ArtEntry& figure) {
  std::vector<PaintedList> lists;
  for (const auto& [listName, groups] : figure.lists) {
    PaintedList list{listName, {}};
    for (const std::string& g : groups) {
      PaintedGroup group{g, {}};
      const std::string stem = listName + "_" + g;
      const int judge = JudgeOf(g);
      if (listName == "head") {
        group.pictures.push_back(PersonPicture(stem, judge, PersonPart::HeadSkin));
      } else if (listName == "hair") {
        group.pictures.push_back(PersonPicture(stem, judge, PersonPart::HairFront));
      } else if (listName == "cloth") {
        group.pictures.push_back(Placed(stem, kBodyBox, [judge](Canvas& c, float ox, float oy, float p) {
          PersonPose pose;
          pose.body = PersonPose::SitFront;
          pose.arms = PersonPose::Wave;
          const float h = 10 * kU * p;
          for (PersonPart part : {PersonPart::HairBack, PersonPart::Torso, PersonPart::Arms}) {
            PaintPersonPart(c, ox - h / 2, oy + kTop * p, h, h, JudgeLook(judge), pose, part);
          }
        }));
      } else if (listName == "face") {
        // Waiting while the card is down, then the vote's mood.
        const Mood mood = g.find("happy") != std::string::npos ? Mood::Happy : Mood::Sad;
        group.pictures.push_back(FacePicture(stem + "_1", judge, Mood::Waiting));
        group.pictures.push_back(FacePicture(stem + "_2", judge, mood));
      } else if (listName == "extra") {
        group.pictures.push_back(ExtraPicture(stem, judge));
      } else if (listName == "card") {
        group.pictures.push_back(CardPicture(stem, g == "good"));
      } else if (listName == "body") {
        // The judge's chair: the figure's body, which every animation shows.
        group.pictures.push_back(Placed(stem, kChairBox, PaintChair));
      } else if (listName == "desk") {
        group.pictures.push_back(Placed(stem, kDeskBox, PaintDesk));
      } else if (listName == "kitty" || listName == "alien") {
        const bool kitty = listName == "kitty";
        for (int f = 0; f < 4; ++f) {
          group.pictures.push_back(Placed(stem + "_" + std::to_string(f + 1), kPetBox, [kitty, f](Canvas& c, float ox, float oy, float p) {
            if (kitty) {
              PaintKitty(c, ox, oy, p, f);
            } else {
              PaintAlien(c, ox, oy, p, f);
            }
          }));
        }
      } else {
        // The baby of none: nothing shows.
        group.pictures.push_back(Placed(stem, {0, 0, 1, 1}, [](Canvas&, float, float, float) {}));
      }
      list.groups.push_back(group);
    }
    lists.push_back(list);
  }
  return lists;
}

bool IsJudgesLook(const std::string& look) { return look == "judges"; }

LayeredAnimModel JudgesModel(const ArtEntry& figure) {
  const std::vector<PaintedList> lists = Lists(figure);
  LayeredAnimModel model;
  model.lists = PaintedAssetLists(figure, lists, ShelfOrder::AsListed);
  for (size_t a = 0; a < figure.animations.size(); ++a) {
    const std::string& name = figure.animations[a].first;
    LayeredAnimation anim = FigureAnimation(figure, figure.animations[a]);
    // A layer of the list's current group, its picture `picture` of frame
    // f given for each frame, at an offset and scale.
    auto layer = [&](const std::string& list, std::function<LayeredFrameAsset(int f)> at) {
      LayeredLayer made;
      made.name = list;
      for (int f = 0; f < anim.frames; ++f) {
        LayeredKeyFrame frame;
        frame.num = f;
        LayeredFrameAsset asset = at(f);
        asset.list = list;
        frame.assets.push_back(asset);
        made.frames.push_back(frame);
      }
      return made;
    };
    auto still = [&](const std::string& list) {
      return layer(list, [](int) { return LayeredFrameAsset(); });
    };
    // From the top down.
    if (name == "vote") {
      // The card comes up from the desk into the raised hand and settles.
      if (PaintedListIndex(lists, "card") >= 0) {
        anim.layers.push_back(layer("card", [&](int f) {
          static const float kRise[] = {0.0f, 0.45f, 0.8f, 1.0f, 1.06f, 1.0f};
          const float t = kRise[std::min(f, 5)];
          LayeredFrameAsset asset;
          asset.x = kCardX;
          asset.y = kCardY + (1 - t) * 40;
          asset.sx = asset.sy = 0.55f + 0.45f * t;
          // Below the desk until the judge votes.
          asset.alpha = f == 0 ? 0 : 255;
          return asset;
        }));
      }
      for (const std::string list : {"desk", "baby", "extra", "hair", "face", "head", "cloth", "body"}) {
        if (PaintedListIndex(lists, list) < 0) continue;
        if (list != "face") {
          anim.layers.push_back(still(list));
          continue;
        }
        anim.layers.push_back(layer(list, [](int f) {
          LayeredFrameAsset asset;
          asset.assetId = f == 0 ? 0 : 1;
          return asset;
        }));
      }
    } else {
      if (PaintedListIndex(lists, "desk") >= 0) anim.layers.push_back(still("desk"));
      if (name == "kitty" || name == "alien") {
        const int pictures = PaintedListIndex(lists, name) >= 0 ? 4 : 0;
        if (pictures) {
          anim.layers.push_back(layer(name, [&](int f) {
            LayeredFrameAsset asset;
            asset.assetId = f % pictures;
            return asset;
          }));
        }
      }
      if (PaintedListIndex(lists, "body") >= 0) anim.layers.push_back(still("body"));
    }
    model.animations.push_back(anim);
  }
  return model;
}

ArtSheet JudgesSheet(const ArtEntry& figure) { return PaintedSheet(figure, Lists(figure), ShelfOrder::AsListed); }

// Head and shoulders of a judge filling the canvas, as the score card
// seats her: her hair, her clothes, her face waiting to vote and her own
// extra.
void PaintPortrait(Canvas& c, int judge) {
  const float p = std::min(float(c.width) / 50.0f, float(c.height) / 55.0f);
  const float ox = float(c.width) / 2, oy = 8 + 47 * p, h = 10 * kU * p;
  PersonPose pose;
  pose.body = PersonPose::SitFront;
  const PersonLook look = JudgeLook(judge);
  for (PersonPart part : {PersonPart::HairBack, PersonPart::Torso, PersonPart::HeadSkin}) {
    PaintPersonPart(c, ox - h / 2, oy + kTop * p, h, h, look, pose, part);
  }
  const Box& box = kHeadBox;
  FacePicture("face", judge, Mood::Waiting).paint(c, ox + box.x0 * p, oy + box.y0 * p, p);
  PaintPersonPart(c, ox - h / 2, oy + kTop * p, h, h, look, pose, PersonPart::HairFront);
  ExtraPicture("extra", judge).paint(c, ox + box.x0 * p, oy + box.y0 * p, p);
}

}  // namespace judges_art

bool IsJudgesLook(const std::string& look) { return judges_art::IsJudgesLook(look); }
LayeredAnimModel JudgesModel(const ArtEntry& figure) { return judges_art::JudgesModel(figure); }
ArtSheet JudgesSheet(const ArtEntry& figure) { return judges_art::JudgesSheet(figure); }
void PaintJudgePortrait(Canvas& canvas, int judge) { judges_art::PaintPortrait(canvas, judge % 5); }

}  // namespace zvanim
