#include "anim/art_minigame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "anim/art_people.h"

namespace zvanim {

// The drawing lives in a namespace of its own: the tools are compiled in
// unity batches, where the unnamed namespaces of several files would meet.
namespace minigame_art {

constexpr uint32_t kInk = 0xFF2A2230u, kWhite = 0xFFFFFFFFu, kFold = 0xFFD2D2D2u, kMouth = 0xFF8A3030u;
constexpr uint32_t kCape = 0xFFDDE1E6u, kCapeStripe = 0xFFC4CAD2u, kCapeBand = 0xFF4A4E58u;

// A person's lengths as the floor's painter measures them (a tenth of the
// figure's height, from the top of its box), for a head drawn with its
// middle at (cx, cy) and `u` pixels to the length.
struct CloseUp {
  float cx, cy, u;
  float top() const { return cy - 1.2f * u; }
  float X(float du) const { return cx + du * u; }
  float Y(float dv) const { return top() + dv * u; }
  // The floor painter's box for the whole person.
  void Part(Canvas& c, const PersonLook& look, const PersonPose& pose, PersonPart part) const {
    PaintPersonPart(c, cx - 5 * u, top(), 10 * u, 10 * u, look, pose, part);
  }
};

// The face of the chairs' pictures (240 x 300): its head fills the middle.
CloseUp FaceCloseUp(const Canvas& c) {
  return {c.width * 0.5f, c.height * 0.43f, c.width * 0.367f};
}
// A small head on an option button.
CloseUp IconCloseUp(const Canvas& c) { return {c.width * 0.5f, c.height * 0.52f, c.width * 0.36f}; }

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The number after `key` in the name ("_mood2" gives 2), or 0.
int NumberAfter(const std::string& name, const std::string& key) {
  const size_t at = name.find(key);
  return at == std::string::npos ? 0 : std::clamp(std::atoi(name.c_str() + at + key.size()), 0, 9);
}

bool IsWoman(const std::string& actor) {
  const CastMember* member = CastMemberNamed(actor);
  return (member && member->woman) || actor == "jojogger";
}

// The actor's name in "minigame_<layer>_<actor>_...".
std::string ActorIn(const std::string& name, const std::string& layer) {
  std::string rest = name.substr(layer.size());
  const size_t cut = rest.find('_');
  return cut == std::string::npos ? rest : rest.substr(0, cut);
}

// ---- The face close up

// The cape of the hair and make-up chairs, over whatever the actor wears
// on the floor: pale grey with fine stripes, closed at the neck by a dark
// band.
void Cape(Canvas& c, const CloseUp& f) {
  const std::vector<ArtPoint> cape = {{f.X(-0.5f), f.Y(2.35f)}, {f.X(0.5f), f.Y(2.35f)}, {f.X(1.6f), f.Y(2.9f)},
                                      {f.X(1.75f), f.Y(4.2f)},  {f.X(-1.75f), f.Y(4.2f)}, {f.X(-1.6f), f.Y(2.9f)}};
  c.FillPolygon(cape, kCape);
  for (int i = -4; i <= 4; ++i) {
    c.Line(f.X(0.12f * float(i)), f.Y(2.45f), f.X(0.38f * float(i)), f.Y(4.2f), 0.03f * f.u, kCapeStripe);
  }
  c.FillRoundRect(f.X(-0.4f), f.Y(2.25f), f.X(0.4f), f.Y(2.45f), 0.08f * f.u, kCapeBand);
}

// Head, ears and neck over the chair's cape.
void Head(Canvas& c, const std::string& actor) {
  const CloseUp f = FaceCloseUp(c);
  const PersonLook look = ActorLook(actor, 0);
  PersonPose pose;
  c.FillRect(f.X(-0.32f), f.Y(1.8f), f.X(0.32f), f.Y(2.4f), ShadeColour(look.skin, 0.9f));
  Cape(c, f);
  f.Part(c, look, pose, PersonPart::HeadSkin);
  // The nose's shade.
  c.Fill(f.X(-0.12f), f.Y(1.2f), f.X(0.12f), f.Y(1.48f), [&](float px, float py) {
    const float dx = (px - f.X(0)) / (0.12f * f.u), dy = (py - f.Y(1.44f)) / (0.06f * f.u);
    return dx * dx + dy * dy <= 1.0f;
  }, ShadeColour(look.skin, 0.85f));
}

// Brows for a mood: raised (pleased) to slanting down at the nose (cross).
void Brows(Canvas& c, const CloseUp& f, uint32_t colour, int mood) {
  static const float kInner[] = {-0.06f, 0.0f, 0.05f, 0.13f};
  const float in = kInner[std::clamp(mood, 0, 3)];
  for (int k = -1; k <= 1; k += 2) {
    c.Line(f.X(k * 0.16f), f.Y(0.88f + in), f.X(k * 0.48f), f.Y(0.86f - in * 0.6f), 0.07f * f.u, colour);
  }
}

// A woman's face without its eyes' colour and its lips: the whites of the
// eyes with their lashes, the brows of the mood, the cheeks' blush.
void WomanFace(Canvas& c, const std::string& actor, int mood) {
  const CloseUp f = FaceCloseUp(c);
  const PersonLook look = ActorLook(actor, 0);
  for (int k = -1; k <= 1; k += 2) {
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.19f * f.u, 0.13f * f.u, kWhite);
    c.FillRing(f.X(k * 0.32f), f.Y(1.15f), 0.2f * f.u, 0.14f * f.u, 0.025f * f.u, kInk);
    for (int l = 0; l < 3; ++l) {
      const float lx = f.X(k * (0.4f + 0.05f * l));
      c.Line(lx, f.Y(1.04f - 0.01f * l), lx + k * 0.06f * f.u, f.Y(0.97f - 0.01f * l), 0.025f * f.u, kInk);
    }
  }
  Brows(c, f, ShadeColour(look.hair, 0.8f), mood);
  const uint32_t blush = mood == 3 ? 0x80E04040u : 0x50E07070u;
  c.FillEllipse(f.X(-0.52f), f.Y(1.45f), 0.17f * f.u, 0.1f * f.u, blush);
  c.FillEllipse(f.X(0.52f), f.Y(1.45f), 0.17f * f.u, 0.1f * f.u, blush);
}

// The irises, white for the eye colour's tint, with their pupils: small
// in the white of the eye, so that a dark colour reads as dark eyes, not
// as the dark lenses of sunglasses.
void Eyes(Canvas& c) {
  const CloseUp f = FaceCloseUp(c);
  for (int k = -1; k <= 1; k += 2) {
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.075f * f.u, 0.075f * f.u, kWhite);
    c.FillRing(f.X(k * 0.32f), f.Y(1.15f), 0.075f * f.u, 0.075f * f.u, 0.015f * f.u, kFold);
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.035f * f.u, 0.035f * f.u, kInk);
    c.FillEllipse(f.X(k * 0.32f + 0.02f), f.Y(1.13f), 0.015f * f.u, 0.015f * f.u, kWhite);
  }
}

// A mouth of the mood: a wide smile, a smile, straight, turned down. As
// lips (white for the lip colour's tint) or drawn in the floor's mouth
// colour.
void Mouth(Canvas& c, const CloseUp& f, int mood, bool lips) {
  const uint32_t colour = lips ? kWhite : kMouth;
  const float mx = f.X(0), my = f.Y(1.62f), w = 0.3f * f.u, t = (lips ? 0.09f : 0.06f) * f.u;
  // The curve's depth: up at the corners when pleased, down when cross.
  static const float kBend[] = {0.14f, 0.08f, 0.0f, -0.09f};
  const float bend = kBend[std::clamp(mood, 0, 3)] * f.u;
  if (mood == 0) {
    c.Fill(mx - w, my - bend, mx + w, my + 1.6f * bend, [&](float px, float py) {
      const float dx = (px - mx) / w, dy = (py - my + 0.4f * bend) / (1.6f * bend);
      return dx * dx + dy * dy <= 1.0f && py >= my - 0.4f * bend;
    }, colour);
    c.Fill(mx - w, my, mx + w, my + bend, [&](float px, float py) {
      const float dx = (px - mx) / (w * 0.75f), dy = (py - my + 0.1f * bend) / (0.95f * bend);
      return dx * dx + dy * dy <= 1.0f && py >= my;
    }, 0xFF5A1E24u);
    return;
  }
  std::vector<ArtPoint> upper, lower;
  for (int i = 0; i <= 12; ++i) {
    const float s = -1.0f + 2.0f * float(i) / 12.0f, x = mx + s * w, y = my - bend * (1.0f - s * s) + bend;
    upper.push_back({x, y - t});
    lower.push_back({x, y + t});
  }
  std::vector<ArtPoint> band = upper;
  band.insert(band.end(), lower.rbegin(), lower.rend());
  c.FillPolygon(band, colour);
  if (lips) c.Line(mx - w * 0.8f, (upper[6].y + lower[6].y) / 2, mx + w * 0.8f, (upper[6].y + lower[6].y) / 2, 0.015f * f.u, kFold);
}

// A man's face of a mood, as the floor draws it close up: eyes, brows in his
// hair's colour, cheeks, and the mouth.
void ManFace(Canvas& c, const std::string& actor, int mood) {
  const CloseUp f = FaceCloseUp(c);
  const PersonLook look = ActorLook(actor, 0);
  for (int k = -1; k <= 1; k += 2) {
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.16f * f.u, 0.12f * f.u, kWhite);
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.08f * f.u, 0.1f * f.u, 0xFF4A3A2Au);
    c.FillEllipse(f.X(k * 0.32f), f.Y(1.15f), 0.04f * f.u, 0.05f * f.u, kInk);
  }
  Brows(c, f, ShadeColour(look.hair, 0.85f), mood);
  c.FillEllipse(f.X(-0.52f), f.Y(1.45f), 0.15f * f.u, 0.09f * f.u, mood == 3 ? 0x80E04040u : 0x40E07070u);
  c.FillEllipse(f.X(0.52f), f.Y(1.45f), 0.15f * f.u, 0.09f * f.u, mood == 3 ? 0x80E04040u : 0x40E07070u);
  Mouth(c, f, mood, false);
}

// Hair of a style, white with pale strands for the tint: the part over the
// head, or the part that falls behind it.
void Hair(Canvas& c, const CloseUp& f, HairStyle style, bool front, uint32_t colour = kWhite) {
  PersonLook look;
  look.hairStyle = style;
  look.hair = front ? colour : ShadeColour(colour, 0.9f);
  PersonPose pose;
  f.Part(c, look, pose, front ? PersonPart::HairFront : PersonPart::HairBack);
  // Curls show their own turns: no strands across them.
  if (!front || style == HairStyle::Bald || style == HairStyle::Curly) return;
  const uint32_t strand = colour == kWhite ? kFold : ShadeColour(colour, 0.8f);
  // The strands start inside the hair: above a short crop's flat top they
  // would stand up as spikes.
  const float from = style == HairStyle::Short ? 0.4f : 0.2f;
  for (int i = -2; i <= 2; ++i) {
    c.Line(f.X(0.1f * i), f.Y(from + 0.02f * std::abs(i)), f.X(0.22f * i), f.Y(0.66f), 0.025f * f.u, strand);
  }
}

// A beard of the floor's five, white for the tint, on a face smiling as the
// floor's faces do.
void Beard(Canvas& c, const CloseUp& f, const std::string& group) {
  PaintActorLayer(c, f.cx - 5 * f.u, f.top(), 10 * f.u, 10 * f.u, "beard", group, false, PersonPose());
}

// A beard on the close-up face of a mood: a full beard open exactly where
// that mood's mouth is drawn, so that the lips show and no skin.
void MoodBeard(Canvas& c, const CloseUp& f, int style, int mood) {
  Canvas mouth(c.width, c.height);
  Mouth(mouth, f, mood, false);
  PaintBeardLayer(c, f.cx - 5 * f.u, f.top(), 10 * f.u, 10 * f.u, style,
                  [&](float px, float py) { return (mouth.At(int(px), int(py)) >> 24) > 0; });
}

// ---- The tools on the option buttons

// A small head with a hair style (and a beard), its hair brown.
void HeadIcon(Canvas& c, HairStyle style, const std::string& beard) {
  const CloseUp f = IconCloseUp(c);
  PersonLook look;
  look.hairStyle = style;
  look.hair = 0xFF7A4A2Au;
  PersonPose pose;
  f.Part(c, look, pose, PersonPart::HairBack);
  f.Part(c, look, pose, PersonPart::HeadSkin);
  f.Part(c, look, pose, PersonPart::Face);
  if (!beard.empty()) {
    Canvas white(c.width, c.height);
    Beard(white, f, beard);
    for (size_t i = 0; i < c.argb.size(); ++i) {
      const uint32_t a = white.argb[i] >> 24;
      if (a) c.Blend(int(i % size_t(c.width)), int(i / size_t(c.width)), 0xFF7A4A2Au, float(a) / 255.0f);
    }
  }
  f.Part(c, look, pose, PersonPart::HairFront);
}

// A bottle of hair dye, white for the colour's tint.
void HairDye(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillRoundRect(cx - w * 0.34f, h * 0.3f, cx + w * 0.34f, h * 0.96f, w * 0.14f, kWhite);
  c.FillRect(cx - w * 0.16f, h * 0.14f, cx + w * 0.16f, h * 0.32f, 0xFFE4E4E4u);
  c.FillRoundRect(cx - w * 0.2f, h * 0.04f, cx + w * 0.2f, h * 0.16f, w * 0.05f, 0xFFC8C8C8u);
  c.FillRoundRect(cx - w * 0.26f, h * 0.5f, cx + w * 0.26f, h * 0.76f, w * 0.05f, 0xFFE8E8E8u);
  c.FillEllipse(cx, h * 0.63f, w * 0.1f, h * 0.06f, kWhite);
}

// An eye with its lashes, the iris left for the overlay.
void EyeBase(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, cy = h * 0.55f;
  auto almond = [&](float px, float py, float grow) {
    const float dx = (px - cx) / (w * 0.44f + grow), top = cy - (h * 0.24f + grow) * (1 - dx * dx),
                bottom = cy + (h * 0.2f + grow) * (1 - dx * dx);
    return std::fabs(dx) <= 1.0f && py >= top && py <= bottom;
  };
  c.Fill(0, 0, w, h, [&](float px, float py) { return almond(px, py, 1.5f); }, kInk);
  c.Fill(0, 0, w, h, [&](float px, float py) { return almond(px, py, 0); }, kWhite);
  for (int i = 0; i < 5; ++i) {
    const float x = cx - w * 0.3f + w * 0.15f * float(i);
    c.Line(x, cy - h * 0.2f, x + (x - cx) * 0.25f, cy - h * 0.36f, 1.8f, kInk);
  }
}

// The eye's iris, white for the eye colour's tint, and its pupil.
void EyeIris(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, cy = h * 0.55f;
  c.FillEllipse(cx, cy, w * 0.19f, w * 0.19f, kWhite);
  c.FillRing(cx, cy, w * 0.19f, w * 0.19f, 1.5f, kFold);
  c.FillEllipse(cx, cy, w * 0.08f, w * 0.08f, kInk);
  c.FillEllipse(cx + w * 0.06f, cy - w * 0.06f, w * 0.035f, w * 0.035f, kWhite);
}

// A lipstick's case, gold and black, open.
void LipstickCase(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillRoundRect(cx - w * 0.4f, h * 0.55f, cx + w * 0.4f, h * 0.98f, w * 0.08f, 0xFF2A2230u);
  c.FillRect(cx - w * 0.4f, h * 0.48f, cx + w * 0.4f, h * 0.58f, 0xFFD8B040u);
  c.FillRect(cx - w * 0.3f, h * 0.38f, cx + w * 0.3f, h * 0.5f, 0xFFE8C860u);
}

// The lipstick itself, white for the lip colour's tint, cut aslant.
void LipstickBullet(Canvas& c) {
  const float w = float(c.width), h = float(c.height), cx = w / 2;
  c.FillPolygon({{cx - w * 0.26f, h * 0.4f}, {cx + w * 0.26f, h * 0.4f}, {cx + w * 0.26f, h * 0.08f},
                 {cx - w * 0.26f, h * 0.2f}},
                kWhite);
  c.Line(cx - w * 0.1f, h * 0.18f, cx - w * 0.1f, h * 0.38f, 1.2f, 0xFFE0E0E0u);
}

void Paint(Canvas& c, const std::string& name) {
  if (StartsWith(name, "minigame_icon_")) {
    if (StartsWith(name, "minigame_icon_female_hair_id")) {
      HeadIcon(c, ActorHairStyle("id" + std::to_string(NumberAfter(name, "_id")), true), "");
    } else if (StartsWith(name, "minigame_icon_male_hair_id")) {
      HeadIcon(c, ActorHairStyle("id" + std::to_string(NumberAfter(name, "_id")), false), "");
    } else if (StartsWith(name, "minigame_icon_beard_id")) {
      HeadIcon(c, HairStyle::Short, "id" + std::to_string(NumberAfter(name, "_id")));
    } else if (name == "minigame_icon_hairdye") {
      HairDye(c);
    } else if (name == "minigame_icon_makeup_base") {
      EyeBase(c);
    } else if (name == "minigame_icon_makeup") {
      EyeIris(c);
    } else if (name == "minigame_icon_lipstick_base") {
      LipstickCase(c);
    } else if (name == "minigame_icon_lipstick") {
      LipstickBullet(c);
    }
    return;
  }
  const CloseUp f = FaceCloseUp(c);
  const int mood = NumberAfter(name, "_mood");
  if (StartsWith(name, "minigame_hair_female_id") || StartsWith(name, "minigame_backhair_female_id")) {
    const bool front = StartsWith(name, "minigame_hair_");
    Hair(c, f, ActorHairStyle("id" + std::to_string(NumberAfter(name, "_id")), true), front);
  } else if (StartsWith(name, "minigame_hair_male_id")) {
    const HairStyle style = ActorHairStyle("id" + std::to_string(NumberAfter(name, "_id")), false);
    Hair(c, f, style, false);
    Hair(c, f, style, true);
  } else if (StartsWith(name, "minigame_backhair_")) {
    const std::string actor = ActorIn(name, "minigame_backhair_");
    Hair(c, f, ActorHairStyle(actor, IsWoman(actor)), false);
  } else if (StartsWith(name, "minigame_hair_")) {
    // An actor's own hair, white for her own colour's tint; a man's with
    // what falls behind it.
    const std::string actor = ActorIn(name, "minigame_hair_");
    const HairStyle style = ActorHairStyle(actor, IsWoman(actor));
    if (!IsWoman(actor)) Hair(c, f, style, false);
    Hair(c, f, style, true);
  } else if (StartsWith(name, "minigame_head_")) {
    Head(c, ActorIn(name, "minigame_head_"));
  } else if (StartsWith(name, "minigame_face_") && name.size() > 4 && name.compare(name.size() - 4, 4, "_top") == 0) {
    // Over whatever hair and beard he is given: the barber's scissors at
    // work beside his ear, open, their red handles out past the head (a
    // tool of the chair: he wears nothing the floor would not show).
    const float px = f.X(1.05f), py = f.Y(1.05f);
    for (const float k : {-1.0f, 1.0f}) {
      c.Line(px, py, px - 0.55f * f.u, py + k * 0.16f * f.u, 0.09f * f.u, 0xFF2A2230u);
      c.Line(px, py, px - 0.55f * f.u, py + k * 0.16f * f.u, 0.05f * f.u, 0xFFD8DCE4u);
      c.FillRing(px + 0.22f * f.u, py + k * 0.16f * f.u, 0.14f * f.u, 0.11f * f.u, 0.05f * f.u, 0xFFE04848u);
    }
    c.FillEllipse(px, py, 0.04f * f.u, 0.04f * f.u, 0xFF2A2230u);
  } else if (StartsWith(name, "minigame_face_")) {
    const std::string actor = ActorIn(name, "minigame_face_");
    if (IsWoman(actor)) {
      WomanFace(c, actor, mood);
    } else {
      ManFace(c, actor, mood);
    }
  } else if (StartsWith(name, "minigame_eyes_")) {
    Eyes(c);
  } else if (StartsWith(name, "minigame_lips_")) {
    Mouth(c, f, mood, true);
  } else if (StartsWith(name, "minigame_beard_")) {
    MoodBeard(c, f, NumberAfter(name, "_id"), mood);
  }
}

}  // namespace minigame_art

void PaintMinigamePicture(Canvas& canvas, const std::string& name, uint32_t) { minigame_art::Paint(canvas, name); }

}  // namespace zvanim
