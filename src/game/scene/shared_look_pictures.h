#pragma once
// The pictures of an animation set that several players draw at once (the
// actors of one genre share one set and its sheet). A player that no longer
// needs its pictures lets go only of the groups no other joined player of
// the same set is drawing from, so a picture still on the floor is never
// decoded again; the last player of a set frees all it drew.

class swtAnimation;

class clsSharedLookPictures {
 public:
  static void join(const swtAnimation* player);
  static void leave(const swtAnimation* player);
  // Lets go of the texture groups of the player's set that no other joined
  // player of that set has chosen.
  static void release(const swtAnimation* player);
};
