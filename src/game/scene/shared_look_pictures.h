#pragma once
// The pictures of an animation set that several players draw at once (the
// actors of one genre share one set and its sheet). A player that no longer
// needs its pictures lets go only of the groups no shown player of that set
// is drawing from, its own included: a picture still on the floor is never
// decoded again, and once the last player of a set is gone nothing it drew
// is held.

class swtAnimation;

class clsSharedLookPictures {
 public:
  static void join(const swtAnimation* player);
  static void leave(const swtAnimation* player);
  // Lets go of the texture groups of the player's set that no joined, shown
  // player of that set has chosen.
  static void release(const swtAnimation* player);
};
