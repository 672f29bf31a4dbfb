#pragma once
// The upgrade store between levels (least form until the store lands): a
// level in store mode. Until upgrades are on offer nothing is to buy, so the
// level flow never stops at the store.

#include "game/level/cls_level.h"

class clsStore : public clsLevel {
 public:
  clsStore(gmSpindrell* game, int levelIndex) : clsLevel(game, levelIndex, true) {}
  static bool isAnythingToBuy(int) { return false; }
};
