#pragma once
// The climax-scene screen (least form until the screen lands): the index of
// the climax scene chosen for the coming level, -1 for none, which the
// level flows reset.

class wndClimaxScene {
 public:
  static inline int setIndex = -1;
  // The two leading roles and the gift chosen for the season finale.
  static inline int rol1Id = -1;
  static inline int rol2Id = -1;
  static inline int giftId = -1;
};
