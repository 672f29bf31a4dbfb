// The casting screen's pictures: the role cards (a spotlit stage with the
// empty seat where an actor's portrait lands, and the role's emblem), the
// cards of roles not yet open and the actors not yet met (a padlock), the
// glow over the role the first casting asks for, the actors' portraits as
// the floor shows them, and the heroine who speaks the lesson.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// A role card in `colour`: "casting_role_<role>" for the roles "lovers"
// (two seats), "competitor", "mentor", "jester", "mastermind", "bully",
// "gossip" and "extra". The seats lie where the screen seats a portrait:
// (74, 92) from the top-left corner of a single card, (74, 98) and
// (214, 97) on the lovers' double card.
void PaintCastingRole(Canvas& canvas, const std::string& name, uint32_t colour);
// A role card that is not open yet: the card in `colour` under a padlock.
void PaintCastingRoleLocked(Canvas& canvas, uint32_t colour);
// The glow over a role card: a rim of light, the card's middle clear.
void PaintCastingGlow(Canvas& canvas, uint32_t colour);
// An actor's place in the row before the actor is met: a padlock on a card.
void PaintCastingActorLocked(Canvas& canvas, uint32_t colour);
// The portrait of an actor ("rure_button_casting_<actor>_n"): head and
// shoulders in the clothes colour the floor gives the actor, in a round
// frame.
void PaintCastingActor(Canvas& canvas, const std::string& name, uint32_t colour);
// The heroine speaking the lesson: head and shoulders.
void PaintCastingHeroine(Canvas& canvas, uint32_t colour);

}  // namespace zvanim
