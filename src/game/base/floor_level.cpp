/*
 * Registers the level constructed last; destroying an older one leaves a newer registration alone.
 */
#include "game/base/floor_level.h"

namespace {
clsFloorLevel* gCurrent = nullptr;
}

clsFloorLevel* clsFloorLevel::current() { return gCurrent; }

clsFloorLevel::clsFloorLevel() { gCurrent = this; }

clsFloorLevel::~clsFloorLevel() {
  if (gCurrent == this) gCurrent = nullptr;
}
