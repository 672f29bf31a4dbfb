#pragma once
// The casting screen (least form until the screen lands). The level flow
// asks it whether to open before a level; the screen opens only when a
// script asks the game for it, so the answer is no.

class wndCasting {
 public:
  static bool needShowCasting() { return false; }
};
