#include "anim/art_climax.h"

#include <algorithm>
#include <cmath>

#include "anim/art_people.h"

namespace zvanim {

// The drawing lives in a namespace of its own: the tools are compiled in
// unity batches, where the unnamed namespaces of several files would meet.
namespace climax_art {

constexpr uint32_t kRim = 0xFF3A3440u;

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// A dashed rounded outline in the box.
void DashedFrame(Canvas& c, float x0, float y0, float x1, float y1, float t, uint32_t colour) {
  const float dash = t * 3;
  for (float x = x0 + t; x < x1 - t; x += dash * 2) {
    c.FillRect(x, y0, std::min(x + dash, x1 - t), y0 + t, colour);
    c.FillRect(x, y1 - t, std::min(x + dash, x1 - t), y1, colour);
  }
  for (float y = y0 + t; y < y1 - t; y += dash * 2) {
    c.FillRect(x0, y, x0 + t, std::min(y + dash, y1 - t), colour);
    c.FillRect(x1 - t, y, x1, std::min(y + dash, y1 - t), colour);
  }
}

// A place on the stage to drop an actor: a glowing mark on the floor under
// a dashed outline of a person.
void ActorSlot(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillRoundRect(0, 0, w, h, w * 0.12f, 0x40FFF4C0u);
  c.FillEllipse(cx, h * 0.9f, w * 0.4f, h * 0.06f, 0x90FFE070u);
  c.Line(cx - w * 0.14f, h * 0.84f, cx + w * 0.14f, h * 0.96f, w * 0.04f, 0xFFFFE070u);
  c.Line(cx + w * 0.14f, h * 0.84f, cx - w * 0.14f, h * 0.96f, w * 0.04f, 0xFFFFE070u);
  const uint32_t ghost = 0x90FFFFFFu;
  c.FillEllipse(cx, h * 0.22f, w * 0.14f, w * 0.15f, ghost);
  c.FillRoundRect(cx - w * 0.22f, h * 0.36f, cx + w * 0.22f, h * 0.66f, w * 0.1f, ghost);
  c.FillRoundRect(cx - w * 0.16f, h * 0.64f, cx + w * 0.16f, h * 0.84f, w * 0.05f, ghost);
  DashedFrame(c, 1, 1, w - 1, h - 1, std::max(2.0f, w * 0.03f), 0xE0FFF4C0u);
}

// The gift's place: a dashed frame round a gift box's outline.
void GiftSlot(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillRoundRect(0, 0, w, h, w * 0.14f, 0x40FFF4C0u);
  const uint32_t ghost = 0x90FFFFFFu;
  c.FillRect(cx - w * 0.26f, h * 0.42f, cx + w * 0.26f, h * 0.78f, ghost);
  c.FillRect(cx - w * 0.3f, h * 0.32f, cx + w * 0.3f, h * 0.42f, ghost);
  c.FillRect(cx - w * 0.04f, h * 0.32f, cx + w * 0.04f, h * 0.78f, 0x40FFFFFFu);
  c.FillEllipse(cx - w * 0.1f, h * 0.26f, w * 0.1f, h * 0.07f, ghost);
  c.FillEllipse(cx + w * 0.1f, h * 0.26f, w * 0.1f, h * 0.07f, ghost);
  DashedFrame(c, 1, 1, w - 1, h - 1, std::max(2.0f, w * 0.04f), 0xE0FFF4C0u);
}

// An arrow pointing down and right, at the gift's place.
void SelectArrow(Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height);
  const std::vector<ArtPoint> arrow = {{w * 0.95f, h * 0.95f}, {w * 0.35f, h * 0.9f}, {w * 0.55f, h * 0.7f},
                                       {w * 0.12f, h * 0.27f}, {w * 0.27f, h * 0.12f}, {w * 0.7f, h * 0.55f},
                                       {w * 0.9f, h * 0.35f}};
  std::vector<ArtPoint> rim = arrow;
  for (ArtPoint& p : rim) p = {w / 2 + (p.x - w / 2) * 1.08f, h / 2 + (p.y - h / 2) * 1.08f};
  c.FillPolygon(rim, kRim);
  c.FillPolygon(arrow, colour | 0xFF000000u);
}

// A rose's head.
void Rose(Canvas& c, float x, float y, float r) {
  c.FillEllipse(x, y, r, r, 0xFFB01830u);
  c.FillEllipse(x - r * 0.25f, y - r * 0.2f, r * 0.6f, r * 0.55f, 0xFFD02040u);
  c.FillRing(x, y, r * 0.45f, r * 0.4f, r * 0.15f, 0xFF8A1020u);
}

void Gift(Canvas& c, const std::string& name) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, u = std::min(w, h) / 48;
  const bool roses = name.find("roses") != std::string::npos || name == "rure_button_climax_gift0";
  const bool chocolates = name.find("chocolates") != std::string::npos || name == "rure_button_climax_gift1";
  if (roses) {
    for (int i = -2; i <= 2; ++i) c.Line(cx, h * 0.92f, cx + i * 4 * u, h * 0.4f, 1.6f * u, 0xFF3A8A3Au);
    c.FillEllipse(cx - 9 * u, h * 0.52f, 5 * u, 2.5f * u, 0xFF4CA04Cu);
    c.FillEllipse(cx + 9 * u, h * 0.5f, 5 * u, 2.5f * u, 0xFF4CA04Cu);
    Rose(c, cx - 9 * u, h * 0.34f, 6 * u);
    Rose(c, cx + 9 * u, h * 0.34f, 6 * u);
    Rose(c, cx, h * 0.22f, 6.5f * u);
    Rose(c, cx - 4 * u, h * 0.42f, 5.5f * u);
    Rose(c, cx + 5 * u, h * 0.43f, 5.5f * u);
    // The wrapping, tied with a ribbon.
    c.FillPolygon({{cx - 14 * u, h * 0.52f}, {cx + 14 * u, h * 0.52f}, {cx + 4 * u, h * 0.96f}, {cx - 4 * u, h * 0.96f}},
                  0xE0F4F0E0u);
    c.FillRect(cx - 6 * u, h * 0.72f, cx + 6 * u, h * 0.78f, 0xFFD02040u);
  } else if (chocolates) {
    // A heart-shaped box with a red bow.
    const uint32_t box = 0xFF6B3E26u, lid = 0xFF8A5234u;
    auto heart = [&](float grow, uint32_t colour) {
      c.FillEllipse(cx - 9 * u, h * 0.38f, 11 * u + grow, 10 * u + grow, colour);
      c.FillEllipse(cx + 9 * u, h * 0.38f, 11 * u + grow, 10 * u + grow, colour);
      c.FillPolygon({{cx - 19.5f * u - grow, h * 0.44f}, {cx + 19.5f * u + grow, h * 0.44f}, {cx, h * 0.92f + grow}}, colour);
    };
    heart(1.5f * u, 0xFF3A2016u);
    heart(0, box);
    c.FillEllipse(cx - 9 * u, h * 0.36f, 7 * u, 6 * u, lid);
    c.FillEllipse(cx + 9 * u, h * 0.36f, 7 * u, 6 * u, lid);
    c.FillEllipse(cx - 5 * u, h * 0.3f, 5 * u, 3 * u, 0xFFD02040u);
    c.FillEllipse(cx + 5 * u, h * 0.3f, 5 * u, 3 * u, 0xFFD02040u);
    c.FillEllipse(cx, h * 0.3f, 2.5f * u, 2.5f * u, 0xFFA01830u);
  } else {
    // A gold ring with a diamond.
    c.FillRing(cx, h * 0.62f, 14 * u, 12 * u, 3.5f * u, 0xFFB8920Cu);
    c.FillRing(cx, h * 0.62f, 13.5f * u, 11.5f * u, 2 * u, 0xFFE5C100u);
    c.FillPolygon({{cx - 8 * u, h * 0.32f}, {cx + 8 * u, h * 0.32f}, {cx + 4 * u, h * 0.22f}, {cx - 4 * u, h * 0.22f}},
                  0xFFB8E8F8u);
    c.FillPolygon({{cx - 8 * u, h * 0.32f}, {cx + 8 * u, h * 0.32f}, {cx, h * 0.46f}}, 0xFF8CCDE8u);
    c.FillEllipse(cx + 2 * u, h * 0.27f, 1.5f * u, 1.5f * u, 0xFFFFFFFFu);
  }
}

// The ring of light a gift shows while the pointer is over it.
void GiftHover(Canvas& c) {
  const float w = float(c.width), h = float(c.height);
  c.FillRing(w / 2, h / 2, w * 0.46f, h * 0.46f, w * 0.08f, 0xB0FFF4A0u);
  c.FillRing(w / 2, h / 2, w * 0.48f, h * 0.48f, w * 0.03f, 0xFFFFFFFFu);
}

// The empty gift place on the set: a faint box with a question.
void GiftNone(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillEllipse(cx, h / 2, w * 0.44f, h * 0.44f, 0x60303038u);
  DashedFrame(c, w * 0.2f, h * 0.25f, w * 0.8f, h * 0.8f, std::max(1.5f, w * 0.04f), 0xC0FFFFFFu);
  c.FillRing(cx, h * 0.42f, w * 0.08f, h * 0.08f, w * 0.035f, 0xC0FFFFFFu);
  c.FillRect(cx - w * 0.02f, h * 0.5f, cx + w * 0.02f, h * 0.58f, 0xC0FFFFFFu);
  c.FillEllipse(cx, h * 0.66f, w * 0.025f, w * 0.025f, 0xC0FFFFFFu);
}

void Paint(Canvas& c, const std::string& name, uint32_t colour) {
  if (name == "climax_slot") {
    ActorSlot(c);
  } else if (name == "climax_gift_slot") {
    GiftSlot(c);
  } else if (name == "climax_select_arrow") {
    SelectArrow(c, colour);
  } else if (name == "rure_button_climax_gift_none") {
    GiftNone(c);
  } else if (name.size() > 6 && name.compare(name.size() - 6, 6, "_hover") == 0) {
    GiftHover(c);
  } else if (StartsWith(name, "gift_") || StartsWith(name, "rure_button_climax_gift")) {
    Gift(c, name);
  }
}

// ---- The two talkers

// The one who gives the lines is Aunt Dodir, the studio's director, drawn
// as the floor draws her: grey bun, glasses, purple suit, yellow scarf,
// megaphone.
PersonLook ZozoriLook() { return CharacterLook("auntdodir", 0xFF7030A0u); }

// Where each stands and where her balloon opens, in pixels from the
// figure's point (the screen's middle): below the row of actors (which
// holds nine across the screen at 251 to 395 pixels from the top), Zozori
// in the bottom left corner with her lines' balloon beside her, Dorov in
// the bottom right corner with hers, both clear of the gift's place.
constexpr float kPersonW = 100, kPersonH = 170;
constexpr float kZozoriX = -405, kDorovX = 405, kFoot = 340;
// A balloon's body, and its tail that reaches out sideways to the talker's
// face; the body's middle, from the figure's point.
constexpr float kBalloonW = 336, kBalloonH = 156, kTail = 48, kBalloonX = 162, kBalloonY = 262;

RigPicture Person(const std::string& name, const PersonLook& look, const PersonPose& pose, float pixels) {
  RigPicture p;
  p.name = name;
  p.w = int(std::lround(kPersonW / pixels));
  p.h = int(std::lround(kPersonH / pixels));
  p.cx = p.w / 2;
  p.cy = p.h;
  p.pivotX = float(p.cx);
  p.pivotY = float(p.cy);
  p.paint = [look, pose](Canvas& c, float x, float y, float w, float h) {
    PaintPersonFigure(c, x + w * 0.2f, y, w * 0.6f, h, look, pose);
  };
  return p;
}

// A balloon over the lines' place with its tail out to the talker's face,
// on her side (`left`); registered at the middle of its body.
RigPicture Balloon(const std::string& name, bool left, float pixels) {
  RigPicture p;
  p.name = name;
  p.w = int(std::lround((kBalloonW + kTail) / pixels));
  p.h = int(std::lround(kBalloonH / pixels));
  p.cx = int(std::lround((left ? kTail + kBalloonW / 2 : kBalloonW / 2) / pixels));
  p.cy = p.h / 2;
  p.pivotX = float(p.cx);
  p.pivotY = float(p.cy);
  p.paint = [left](Canvas& c, float x, float y, float w, float h) {
    const float tail = w * kTail / (kBalloonW + kTail), r = w * 0.06f;
    const float x0 = left ? x + tail : x, x1 = left ? x + w : x + w - tail;
    // The tail leaves the body's side near its top and ends short of the
    // talker, at the height of her face.
    const float edge = left ? x0 : x1, tip = left ? x + 2 : x + w - 2, out = left ? -1.0f : 1.0f;
    const std::vector<ArtPoint> spike = {{edge - out * 6, y + h * 0.22f}, {edge - out * 6, y + h * 0.44f}, {tip, y + h * 0.06f}};
    c.FillRoundRect(x0, y, x1, y + h, r + 3, kRim);
    c.FillPolygon({{spike[0].x, spike[0].y - 3}, {spike[1].x, spike[1].y + 3}, {spike[2].x + out * 2, spike[2].y}}, kRim);
    c.FillRoundRect(x0 + 3, y + 3, x1 - 3, y + h - 3, r, 0xFFFDF8ECu);
    c.FillPolygon(spike, 0xFFFDF8ECu);
  };
  return p;
}

std::vector<RigClip> Rig(float pixels, const std::vector<RigAnimation>& animations) {
  const RigBuilder b(pixels);
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    const bool dorov = a.name.find("dorov") != std::string::npos;
    const bool balloon = a.name.find("balloon") != std::string::npos;
    std::vector<RigKey> keys;
    if (balloon) {
      // Shut on the first frame, open on the last: it opens played forward
      // and closes played backward.
      clip.pictures.push_back(Balloon(dorov ? "balloon_dorov" : "balloon_zozori", !dorov, pixels));
      const float x = dorov ? kBalloonX : -kBalloonX;
      for (int f = 0; f < a.frames; ++f) {
        const float t = a.frames > 1 ? float(f) / float(a.frames - 1) : 1.0f;
        keys.push_back(b.Key(f, 0, x, kBalloonY, 0.3f + 0.7f * t, f == 0 ? 0 : 255));
      }
    } else {
      const PersonLook look = dorov ? CharacterLook("dorov", 0) : ZozoriLook();
      for (int f = 0; f < a.frames; ++f) {
        PersonPose pose = PoseOf(dorov ? "stand_front_hello" : "stand", f, a.frames, look.carried);
        clip.pictures.push_back(Person(a.name + "_" + std::to_string(f + 1), look, pose, pixels));
        keys.push_back(b.Key(f, f, dorov ? kDorovX : kZozoriX, kFoot));
      }
    }
    clip.layers.push_back(keys);
    clips.push_back(clip);
  }
  return clips;
}

}  // namespace climax_art

void PaintClimaxPicture(Canvas& canvas, const std::string& name, uint32_t colour) {
  climax_art::Paint(canvas, name, colour);
}

std::vector<RigClip> ClimaxCastRig(float pixels, const std::vector<RigAnimation>& animations) {
  return climax_art::Rig(pixels, animations);
}

}  // namespace zvanim
