#pragma once
// The end-of-game level (least form until it lands).

#include "game/level/cls_level.h"

class clsEndGameLevel : public clsLevel {
 public:
  explicit clsEndGameLevel(gmSpindrell* game) : clsLevel(game, 0, false) {}
};
