#pragma once
// The result block of a level: what the level books while it runs and the
// score cards read after it has ended. It lives in the game object, not in
// the level, so that it is still there once the level object is deleted
// before the score card opens. All zero when a level is built.

#include <cstdint>

struct gmLevelResult {
  int32_t score = 0;
  int32_t scoreScenesShots = 0;
  int32_t scenesShots = 0;
  int32_t scoreColorMatch = 0;
  int32_t maxColorCombo = 0;
  int32_t scoreChaining = 0;
  int32_t chainCount = 0;
  int32_t scoreExtras = 0;
  int32_t scoreUnhappyActors = 0;
  int32_t unhappyActors = 0;
  int32_t scoreScenesLost = 0;
  int32_t scenesLost = 0;
  int32_t scoreSeasonFinale = 0;
  bool seasonFinale = false;
  int32_t maxChain = 0;
  int32_t colorCombos = 0;
  int32_t minigamesGood = 0;
  int32_t minigamesWrong = 0;
  int32_t happyFans = 0;
  int32_t unhappyCritics = 0;
  int32_t scriptsDeliveredCorrectly = 0;
  int32_t juiceDelivered = 0;
  int32_t usedTrashCans = 0;
  int32_t goal = 0;
  int32_t expertGoal = 0;
  bool helperCook = false;
  bool helperHair = false;
  bool helperMakeup = false;
  // Aunt Dodir shut the studio down: the level ended lost before its time.
  bool cancelled = false;
};
