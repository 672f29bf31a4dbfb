/*
 * Keeps one file-local pointer to the level constructed last; the static lookups read it, and a
 * destroyed level clears it only while it still points to itself.
 */
#include "game/scene/character_floor_services.h"

namespace {
clsCharacterLevel* gCurrentCharacterLevel = nullptr;
}

clsCharacterLevel* clsCharacterLevel::current() { return gCurrentCharacterLevel; }

clsCharacterLevel::clsCharacterLevel() { gCurrentCharacterLevel = this; }

clsCharacterLevel::~clsCharacterLevel() {
  if (gCurrentCharacterLevel == this) gCurrentCharacterLevel = nullptr;
}

clsCharacterTutorial* clsCharacterLevel::currentTutorial() {
  clsCharacterLevel* level = current();
  return level ? level->getCharacterTutorial() : nullptr;
}
