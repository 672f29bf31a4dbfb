#pragma once
// What the floor's characters share beyond their bases: showing, replaying
// and queueing animations by name (a figure that lacks one is reported once
// per name and keeps what it shows), whether a mini-game screen holds an
// actor, the score event with its floating text where a character stands,
// and the four ways a walker faces, by the direction of its path.

#include "razu5/application/swt_string.h"

class clsObject;
class swtAnimation;

// Whether the figure has that animation; a missing one is named once.
bool characterHasAnimation(swtAnimation* figure, const clsObject& owner, const swtString& name);
// Shows the animation from its start unless it is the current one already.
void characterShow(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop);
// Plays the animation from its start, current or not.
void characterPlay(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop);
// Plays the animation once the current one has ended.
void characterQueue(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop);

// Any of the three mini-game screens holds an actor.
bool characterMinigameOpen();

// Raises the score event on the current level with factor 1 and the event's
// own points; when points were scored their text floats up from the
// object's position (truncated to whole units). False without a level.
bool characterScore(const clsObject& at, int event);

enum eFacing { FACING_RIGHT, FACING_AWAY, FACING_TOWARDS, FACING_LEFT };
// By the angle of (dx, -dy): right over (-45, 45], away over (45, 135],
// towards over (-135, -45], else left.
eFacing characterFacing(float dx, float dy);
