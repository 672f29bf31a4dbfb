/*
 * Tracks the most recently constructed level; destroying an older one leaves the newer pointer in
 * place.
 */
#include "game/floor/character_floor_services.h"

namespace {
clsCharacterLevel* gCurrent = nullptr;
}

clsCharacterLevel* clsCharacterLevel::current() { return gCurrent; }

clsCharacterLevel::clsCharacterLevel() { gCurrent = this; }

clsCharacterLevel::~clsCharacterLevel() {
  if (gCurrent == this) gCurrent = nullptr;
}
