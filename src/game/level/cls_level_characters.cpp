// The floor's characters as the level makes and calls them: the heroine,
// Aunt Dodir, the writer, the cook, hair, makeup and cleaning helpers, and
// the fans and critics that visit. Nothing else in the level names them.
//
// Their classes (game/floor/) hold only their class-wide tuning so far and
// cannot be made yet. Until they can, a level has none of them, and each
// function below answers as the level needs without that character: the
// heroine is never busy and holds nothing, her chain bonus is 1, a missing
// Aunt Dodir counts as having shut the studio, and no fan or critic is made.
// When the classes land, these bodies are the one place to fill.
#include "game/level/cls_level.h"

void clsLevel::makeCharacters(dtLevel*) {}

clsSceneFan* clsLevel::makeFan(clsSceneActor*, int) { return nullptr; }

clsSceneCritic* clsLevel::makeCritic(int, int) { return nullptr; }

bool clsLevel::heroineIsWorking() { return false; }

void clsLevel::heroineUpdate() {}

void clsLevel::heroineEndLevel(bool) {}

void clsLevel::heroineClearActions() {}

bool clsLevel::heroineHolds(clsObject*) { return false; }

void clsLevel::heroineForget(clsObject*) {}

void clsLevel::heroineEndFilming() {}

int clsLevel::heroineChainBonus(eScoreEvents) { return 1; }

void clsLevel::heroineFree() {}

void clsLevel::auntDodirFinishLevel() {}

bool clsLevel::auntDodirIsShutdown() { return mAuntDodir == nullptr; }

void clsLevel::auntDodirTakeScene() {}

void clsLevel::auntDodirReset(bool) {}

void clsLevel::auntDodirSetAngry() {}

void clsLevel::cleanerForceClean() {}

void clsLevel::cookTakeHungryActor(clsSceneActor*) {}
