#pragma once
// An actor as it looks on the floor at this moment, head and shoulders, for
// a bubble that names it (a fan's wish): a player of the actor's own
// animation set, dressed from the actor's player each time it is drawn (its
// hair, beard, clothes and their colours), standing, cut to a box.

#include <memory>

class clsSceneActor;
class swtAnimation;
class swtAnimationData;

class clsActorPortrait {
 public:
  clsActorPortrait();
  ~clsActorPortrait();
  clsActorPortrait(const clsActorPortrait&) = delete;
  clsActorPortrait& operator=(const clsActorPortrait&) = delete;

  // Draws the actor into the box of that centre and half sizes (pixels):
  // the top of its figure at the box's top, as tall as a head and shoulders
  // fill the box; false when the actor has no animation to draw from.
  bool render(const clsSceneActor& actor, float x, float y, float halfWidth, float halfHeight);

  // The player drawn last, null before the first drawing.
  const swtAnimation* getPlayer() const { return mPlayer.get(); }

 private:
  std::unique_ptr<swtAnimation> mPlayer;
};
