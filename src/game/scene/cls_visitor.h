#pragma once
// What the critic and the fan share: a person the player drags about,
// except while a work time runs, who arrives with a sound and shows his
// wishes in a bubble above him.

#include "game/base/cls_person.h"

class swtAnimation;

class clsVisitor : public clsPerson {
 protected:
  // Plays the arrival sound when the look is an animation.
  clsVisitor(swtString assetName, int arrivalSound);
  void showWish(const char* wish);
  // The drag flag follows the work time.
  void updateDragging(int ms);
  // Gone: let go if still held, the level drops him, and his mark is set.
  void leaveFloor();
  virtual void removeFromLevel() = 0;
  // "appear", then "idle" and "stand" queued looping.
  void playArrival();

  swtAnimation* mAnimation = nullptr;
};
