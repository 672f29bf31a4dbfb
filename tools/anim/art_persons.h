// People drawn whole, for the pictures that show a scene (the comics' pages)
// and the finale's presentations: shoes, legs in trousers or under a skirt,
// a torso in its clothes, arms with hands in a pose, and a head with hair,
// eyes, brows, nose and a mouth that shows the mood. A person may be drawn
// in one go or as its three parts (body, arms, head), each standing on the
// same feet, for a figure that swaps them.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

enum class HairStyle { Short, Long, Bun, Bob, Curly, Bald, Ponytail };
enum class ArmPose { Down, Up, WaveHigh, WaveLow, Akimbo, Hold, Point, PointLeft };
enum class Mood { Neutral, Smile, Beam, Frown, Shout };
enum class Facing { Front, Left, Right };

struct PersonLook {
  uint32_t skin = 0xFFF1C6A8u;
  uint32_t hair = 0xFF5A3A22u;
  HairStyle hairStyle = HairStyle::Short;
  // The shirt or jacket (and sleeves), and the trousers or the skirt.
  uint32_t top = 0xFF4F81BDu;
  uint32_t bottom = 0xFF3A3440u;
  uint32_t shoes = 0xFF2A2230u;
  bool skirt = false;
  bool broad = false;
  bool beard = false;
  bool glasses = false;
  // A tie in this colour down the shirt (0: none), and a white collar.
  uint32_t tie = 0;
};

// One of the sample's six actors by the name the game data gives its
// character ("mara", "jorek", ...), dressed in `colour` (the actor's own);
// an unknown name gives a plain person in that colour.
PersonLook ActorLook(const std::string& name, uint32_t colour);

// A whole person standing on (cx, foot), `height` tall from the soles to the
// top of the head.
void PaintPersonWhole(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, ArmPose arms,
                      Mood mood, Facing facing = Facing::Front);

// The parts, drawn in this order: the body (shoes, legs, torso, neck), the
// arms, the head (hair behind it included).
void PaintPersonBody(Canvas& canvas, float cx, float foot, float height, const PersonLook& look);
void PaintPersonArms(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, ArmPose arms);
void PaintPersonHead(Canvas& canvas, float cx, float foot, float height, const PersonLook& look, Mood mood,
                     Facing facing);

// How far above the soles the person's head is centred, as a share of its
// height (for laying a bubble or a hat by it).
constexpr float kPersonHeadHeight = 0.875f;

}  // namespace zvanim
