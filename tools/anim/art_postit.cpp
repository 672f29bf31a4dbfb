#include "anim/art_postit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "anim/art_people.h"
#include "anim/figure_sheets.h"
#include "anim/painted_sheet.h"

namespace zvanim {

// The drawing lives in a namespace of its own: the tools are compiled in
// unity batches, where the unnamed namespaces of several files would meet.
namespace postit_art {

// A picture of the sheet, in the file's lengths, registered like the
// figure: at the middle of its foot.
struct Picture {
  std::string name;
  std::function<void(Canvas&, float x, float y, float w, float h)> paint;
};

// The note's paper, white for the role's tint: a square with its corner
// turned up, a little askew while it lands (`tilt`, in lengths).
void Paper(Canvas& c, float x, float y, float w, float h, float tilt) {
  const float m = w * 0.08f;
  const std::vector<ArtPoint> note = {{x + m + tilt, y + h * 0.1f},
                                      {x + w - m + tilt, y + h * 0.1f - tilt * 0.4f},
                                      {x + w - m, y + h - m - w * 0.2f},
                                      {x + w - m - w * 0.2f, y + h - m},
                                      {x + m, y + h - m}};
  std::vector<ArtPoint> shadow = note;
  for (ArtPoint& p : shadow) p = {p.x + w * 0.03f, p.y + h * 0.04f};
  c.FillPolygon(shadow, 0x50000000u);
  c.FillPolygon(note, 0xFFFFFFFFu);
  c.FillPolygon({{x + w - m, y + h - m - w * 0.2f}, {x + w - m - w * 0.2f, y + h - m}, {x + w - m - w * 0.2f, y + h - m - w * 0.2f}},
                0xFFC8C8C8u);
}

// What a state adds over the paper: the pin, and the star, tick or cross.
enum class Mark { Pin, Star, Tick, Cross };

void PaintMark(Canvas& c, float x, float y, float w, float h, Mark mark, bool star) {
  c.FillEllipse(x + w * 0.5f, y + h * 0.12f, w * 0.09f, w * 0.09f, 0xFFD03030u);
  c.FillEllipse(x + w * 0.47f, y + h * 0.1f, w * 0.03f, w * 0.03f, 0xFFFFB0B0u);
  if (star) c.FillStar(x + w * 0.8f, y + h * 0.22f, w * 0.16f, w * 0.07f, 5, 0xFFF2C12Eu);
  if (mark == Mark::Tick) {
    c.FillEllipse(x + w * 0.78f, y + h * 0.74f, w * 0.17f, w * 0.17f, 0xFF2FA84Au);
    c.Line(x + w * 0.7f, y + h * 0.74f, x + w * 0.76f, y + h * 0.8f, w * 0.05f, 0xFFFFFFFFu);
    c.Line(x + w * 0.76f, y + h * 0.8f, x + w * 0.86f, y + h * 0.66f, w * 0.05f, 0xFFFFFFFFu);
  } else if (mark == Mark::Cross) {
    c.FillEllipse(x + w * 0.78f, y + h * 0.74f, w * 0.17f, w * 0.17f, 0xFFD03030u);
    c.Line(x + w * 0.72f, y + h * 0.68f, x + w * 0.84f, y + h * 0.8f, w * 0.05f, 0xFFFFFFFFu);
    c.Line(x + w * 0.84f, y + h * 0.68f, x + w * 0.72f, y + h * 0.8f, w * 0.05f, 0xFFFFFFFFu);
  }
}

// The face of the actor cast in the role, in the middle of the note.
void PaintFace(Canvas& c, float x, float y, float w, float h, const std::string& actor) {
  const PersonLook look = ActorLook(actor, 0);
  PersonPose pose;
  // A head about half the note wide: the person's box is ten heads' tenths.
  const float u = w * 0.3f, top = y + h * 0.52f - 1.2f * u;
  for (PersonPart part : {PersonPart::HairBack, PersonPart::HeadSkin, PersonPart::Face, PersonPart::HairFront}) {
    PaintPersonPart(c, x + w / 2 - 5 * u, top, 10 * u, 10 * u, look, pose, part);
  }
}

bool IsPostitLook(const std::string& look) { return look == "postit"; }

// The look of a note resting off the board, before any scene gives it a
// role (where a level films no scene, it stays so): nothing is drawn.
bool Resting(const std::string& animation) { return animation == "postit_rest"; }

// The state of an animation ("postit_star_ok" is the star role's note
// with its actor on the set).
Mark MarkOf(const std::string& animation) {
  if (animation.find("_ok") != std::string::npos) return Mark::Tick;
  if (animation.find("_off") != std::string::npos) return Mark::Cross;
  return Mark::Pin;
}

struct Layout {
  // The pictures in sheet order: the paper's frames, the marks (one for
  // each animation), then the icons; each a cell of the figure's size.
  std::vector<Picture> paper, marks, icons;
  int columns = 1, width = 0, height = 0;
};

Layout LayOut(const ArtEntry& figure) {
  Layout l;
  for (const auto& [animation, frames] : figure.animations) {
    for (int f = 0; f < frames; ++f) {
      // Landing: askew, then straight; waiting: a small flutter.
      const bool landing = MarkOf(animation) == Mark::Pin && animation.find("_on") == std::string::npos;
      const float tilt = landing ? 3.0f * float(frames - 1 - f) / float(std::max(1, frames - 1))
                                 : (animation.find("_on") != std::string::npos && f % 2 ? 1.0f : 0.0f);
      const bool resting = Resting(animation);
      l.paper.push_back({animation + "_f" + std::to_string(f + 1),
                         [tilt, resting](Canvas& c, float x, float y, float w, float h) {
                           if (!resting) Paper(c, x, y, w, h, tilt * w / 40);
                         }});
    }
    const Mark mark = MarkOf(animation);
    const bool star = animation.find("star") != std::string::npos, resting = Resting(animation);
    l.marks.push_back({"mark_" + std::to_string(l.marks.size() + 1),
                       [mark, star, resting](Canvas& c, float x, float y, float w, float h) {
                         if (!resting) PaintMark(c, x, y, w, h, mark, star);
                       }});
  }
  for (const auto& [list, groups] : figure.lists) {
    if (list != "icon") continue;
    for (const std::string& actor : groups) {
      l.icons.push_back({"icon_" + actor, [actor](Canvas& c, float x, float y, float w, float h) {
                           if (actor != "none") PaintFace(c, x, y, w, h, actor);
                         }});
    }
  }
  const int cells = int(l.paper.size() + l.marks.size() + l.icons.size());
  l.columns = std::max(1, int(std::ceil(std::sqrt(double(cells)))));
  l.width = l.columns * figure.width;
  l.height = (cells + l.columns - 1) / l.columns * figure.height;
  return l;
}

LayeredAnimModel PostitModel(const ArtEntry& figure) {
  const Layout l = LayOut(figure);
  const std::string texture = SheetName(figure);
  int cell = 0;
  auto image = [&](const std::string& name) {
    TextureGroupImage i;
    i.name = name;
    i.x = (cell % l.columns) * figure.width;
    i.y = (cell / l.columns) * figure.height;
    ++cell;
    i.w = figure.width;
    i.h = figure.height;
    i.cx = figure.width / 2;
    i.cy = figure.height;
    return i;
  };
  auto group = [&](const std::string& list, const std::string& name, const std::vector<Picture>& pictures) {
    LayeredGroup g;
    g.name = name;
    g.file = PaintedGroupFile(figure, list, name);
    g.images.texture = texture;
    g.images.sheetWidth = l.width;
    g.images.sheetHeight = l.height;
    for (const Picture& p : pictures) g.images.images.push_back(image(p.name));
    return g;
  };
  LayeredAnimModel model;
  LayeredAssetList body{"body", 0, {group("body", "look", l.paper)}};
  LayeredAssetList marks{"marks", 0, {group("marks", "look", l.marks)}};
  LayeredAssetList icon{"icon", 0, {}};
  for (const Picture& p : l.icons) icon.groups.push_back(group("icon", p.name.substr(5), {p}));
  model.lists = {body, marks, icon};
  int frame0 = 0;
  for (size_t a = 0; a < figure.animations.size(); ++a) {
    const int frames = figure.animations[a].second;
    LayeredAnimation anim = FigureAnimation(figure, figure.animations[a]);
    auto layer = [&](const std::string& list, bool mask, std::function<int(int)> asset) {
      LayeredLayer made;
      made.name = list;
      made.mask = mask;
      for (int f = 0; f < frames; ++f) {
        LayeredKeyFrame key;
        key.num = f;
        LayeredFrameAsset at;
        at.list = list;
        at.assetId = asset(f);
        key.assets.push_back(at);
        made.frames.push_back(key);
      }
      return made;
    };
    // From the top down: the marks, the face, the tinted paper.
    anim.layers.push_back(layer("marks", false, [a](int) { return int(a); }));
    if (!l.icons.empty()) anim.layers.push_back(layer("icon", false, [](int) { return 0; }));
    anim.layers.push_back(layer("body", true, [frame0](int f) { return frame0 + f; }));
    frame0 += frames;
    model.animations.push_back(anim);
  }
  return model;
}

ArtSheet PostitSheet(const ArtEntry& figure) {
  const Layout l = LayOut(figure);
  const float pixels = AnibinPixelsPerLength(figure.name);
  const int cw = int(std::lround(figure.width * pixels)), ch = int(std::lround(figure.height * pixels));
  Canvas sheet(int(std::lround(l.width * pixels)), int(std::lround(l.height * pixels)));
  int cell = 0;
  for (const std::vector<Picture>* pictures : {&l.paper, &l.marks, &l.icons}) {
    for (const Picture& p : *pictures) {
      Canvas own(cw, ch);
      p.paint(own, 0, 0, float(cw), float(ch));
      const int x0 = (cell % l.columns) * cw, y0 = (cell / l.columns) * ch;
      ++cell;
      for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) sheet.Set(x0 + x, y0 + y, own.At(x, y));
      }
    }
  }
  return ArtSheet{PaintedSheetPath(figure), sheet.width, sheet.height, sheet.argb};
}

}  // namespace postit_art

bool IsPostitLook(const std::string& look) { return postit_art::IsPostitLook(look); }
LayeredAnimModel PostitModel(const ArtEntry& figure) { return postit_art::PostitModel(figure); }
ArtSheet PostitSheet(const ArtEntry& figure) { return postit_art::PostitSheet(figure); }

}  // namespace zvanim
