// The people of the studio drawn as people: a head with a face and hair,
// a body in clothes of its role, arms and legs posed by what the person is
// doing (standing, walking, seated at a station, asleep, waving, eating,
// reading, acting...), and what the role carries (the camera man his
// camera, the cook his white hat, Aunt Dodir her megaphone...). One painter
// draws every character of the floor frame by frame, the actors' layered
// parts (face, hair, clothes, beard, glasses) on the same figure, and a
// whole actor for the screens that show the cast as the floor does.
//
// Every picture fills its box head to feet: the top of the hair at the
// box's top, the soles at its bottom, the body centred across it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "anim/art_canvas.h"

namespace zvanim {

enum class HairStyle { Short, Long, Bun, Ponytail, Curly, Bald, Spiky };
enum class Headwear { None, ChefHat, Beret, Cap };
enum class Carried { None, Camera, Megaphone, Notebook, Scissors, Brush, Mop, Ladle, AutographBook };

struct PersonLook {
  uint32_t skin = 0xFFF1C6A8u, hair = 0xFF5A3A22u;
  uint32_t top = 0xFF808080u, legs = 0xFF3A3F58u, shoes = 0xFF2A2230u;
  HairStyle hairStyle = HairStyle::Short;
  // A skirt or dress to the knees instead of trousers.
  bool skirt = false;
  Headwear hat = Headwear::None;
  uint32_t hatColour = 0xFFFFFFFFu;
  Carried carried = Carried::None;
  bool apron = false, glasses = false, tie = false, scarf = false, beard = false;
  // A second colour of the clothes (a tie, a scarf, an apron's trim).
  uint32_t accent = 0xFFC03030u;
};

// What the body does in one frame, read from the animation's name.
struct PersonPose {
  enum Body { Stand, Walk, SitFront, SitSide, Asleep } body = Stand;
  enum Arms { Down, Wave, Up, Hips, Fists, ToMouth, Hold, Forward, Spread, Point, Crossed, Shoulder } arms = Down;
  enum Face { Smile, Flat, Frown, Open, Closed } face = Smile;
  enum Facing { Front, Back, Side } facing = Front;
  // A thing held in the hands for this action.
  enum Item { NoItem, Sandwich, Cup, Script, Pen, Wrench, Onion } item = NoItem;
  // Steam over an angry head, hearts over a happy one.
  bool steam = false, hearts = false;
  int frame = 0, frames = 1;
};

// The pose for frame `frame` of `frames` of the animation `animation` (the
// floor's names: "stand_front_idle", "sit_side_eating", "walk_back",
// "filming", "sleep", "directing"...). `carried` lets the role's own thing
// choose the arms (a camera rests on the shoulder).
PersonPose PoseOf(const std::string& animation, int frame, int frames, Carried carried = Carried::None);

// The looks of the floor's characters by the name of their figure: "dorov",
// "hungryman", "auntdodir", "writer", "critic", "fan", "helper_cook",
// "helper_hair", "helper_makeup", "helper_cleaner"; an unknown name is a
// plain person in `colour`.
PersonLook CharacterLook(const std::string& who, uint32_t colour);

// One of the cast: the character name the game data gives the actor,
// whether an actress, and the colour of the actor's own clothes, in which
// every picture of the cast dresses them (the floor, the casting row, the
// notes on the monitor, the mini-games, the finale).
struct CastMember {
  std::string name;
  bool woman = false;
  uint32_t clothes = 0;
};

// The nine actors, in the order of the game data's actor ids: no two share
// a face, a hair style and colour, or clothes.
const std::vector<CastMember>& Cast();
// The actor of that name, or null.
const CastMember* CastMemberNamed(const std::string& name);

// The look of one of the cast (a name of `Cast()`) in clothes of `cloth`:
// the face, hair and build the floor gives that actor.
PersonLook ActorLook(const std::string& actor, uint32_t cloth);

// The hair style of a layered actor's hair group: the actor's own by name,
// or a style "id0".."id4" of the hair station's (a woman's or a man's).
HairStyle ActorHairStyle(const std::string& group, bool woman);

// A whole person in the box (x, y, w, h), head to feet.
void PaintPersonFigure(Canvas& canvas, float x, float y, float w, float h, const PersonLook& look,
                       const PersonPose& pose);

// One piece of a whole person in the same box, for pictures that lay a
// person out in layers of their own (the score card's judges, the close-ups
// of the hair and make-up chairs): the legs and shoes; the torso in its
// clothes with the neck; the arms and hands in the pose; the hair that
// falls behind the head; the head's skin and ears without a face; the face
// (eyes, brows, blush, mouth) in the pose's mood; the hair over the head;
// the glasses.
enum class PersonPart { Legs, Torso, Arms, HairBack, HeadSkin, Face, HairFront, Glasses };
void PaintPersonPart(Canvas& canvas, float x, float y, float w, float h, const PersonLook& look, const PersonPose& pose,
                     PersonPart part);

// The skin of a layered figure's body: an actor's (by name), or a build's
// ("figure_slim", "figure_broad"; "figure_tan_slim", "figure_brown_slim" and
// "figure_brown_broad" for darker skins); any other name the pale one.
uint32_t FigureSkin(const std::string& who);

// One layer of a layered actor in the same box: "body" (the figure without
// face, hair or clothes over the torso: legs, arms, neck, shoes, in the
// pose, in the skin FigureSkin gives `group`), "head" (the face of actor
// `group`), "hair" (the actor's hair, or a style "id0".."id4"), "cloth"
// (clothes over the torso and, for a woman, a skirt), "beard" ("none" or
// "<actor>_id<n>"), "glasses", "promps" (a bag over the arm), "male" (a belt
// of the build "figure_slim" or "figure_broad", any skin). Masked layers
// (hair, cloth, beard) are drawn white with darker folds, for the game to
// tint; an actor's own hair is drawn in its colour, unless `ownHairTinted`
// (a figure whose game tints it with the actor's colour). Returns false for
// a list it does not draw.
bool PaintActorLayer(Canvas& canvas, float x, float y, float w, float h, const std::string& list,
                     const std::string& group, bool woman, const PersonPose& pose, bool ownHairTinted = false);

// A beard of the hair station's five (0 a moustache, 1 a goatee, 2 a chin
// strap, 3 a full beard, 4 none), white for the tint, on a head in the same
// box, a full beard left open where `mouth` holds (pixel coordinates): for
// a face whose mouth is not the floor's smile.
void PaintBeardLayer(Canvas& canvas, float x, float y, float w, float h, int style,
                     const std::function<bool(float, float)>& mouth);

}  // namespace zvanim
