#pragma once
// Folder game/data: the game's records and the rules that read them.
// The game-wide records of "config.xml": plain values the game object keeps
// in one table each, filled once at start-up and never cleared. Texts marked
// translated hold the string table's text in place of their "#key#" marker.

#include <cstdint>

#include "razu5/application/swt_string.h"
#include "zv/color.h"

struct dtColors {
  int32_t id = 0;
  swtString name;
  // Capped at 255 when read; not raised.
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};

struct dtRoles {
  int32_t id = 0;
  swtString name;
  // First location of the role, counted from 0.
  int32_t startLocation = 0;
  // The actor who plays the role unless the player casts another.
  int32_t actorId = 0;
};

struct dtActors {
  int32_t id = 0;
  swtString name;
  swtString body;
  swtString asset;
  swtString assetWardrobe;
  // 0 a woman, any other value a man.
  int32_t genre = 0;
  QL51::TColor hairColor;
  int32_t startLocation = 0;
  // Milliseconds.
  int32_t patience = 0;
  int32_t pointLoseInterval = 0;
  int32_t patienceWater = 0;
  int32_t timeLearnScript = 0;
  int32_t timeWardrobe = 0;
  int32_t timeMakeup = 0;
  int32_t timeHair = 0;
  int32_t timeDrink = 0;
  int32_t timeFood = 0;
  int32_t timeOnion = 0;
  int32_t chanceDrink = 0;
  int32_t chanceFood = 0;
  int32_t chanceOnion = 0;
  int32_t scoreScript = 0;
  int32_t scoreHair = 0;
  int32_t scoreWardrobe = 0;
  int32_t scoreMakeup = 0;
  int32_t scoreSceneSet = 0;
  int32_t scoreFood = 0;
  int32_t scoreOnion = 0;
};

struct dtClothes {
  int32_t genre = 0;
  swtString name;
};

struct dtGifts {
  swtString description;
  int32_t id = 0;
  swtString asset;
  swtString hover;
  int32_t startVenue = 0;
};

struct dtScoreEvents {
  int32_t id = 0;
  swtString name;
  int32_t score = 0;
  // The copy the look-up scales; both fields then hold the result.
  int32_t scoreValue = 0;
  swtString text;
  swtString sfx;
};

struct dtJudgesGoals {
  int32_t id = 0;
  swtString name;
  swtString text;
};

struct dtTip {
  // The tip's position in its table.
  int32_t id = 0;
  swtString text;
};

struct dtLocationConfig {
  // The location's position in its table.
  int32_t id = 0;
  // Empty: the location has no file.
  swtString file;
};

struct dtLevelGoal {
  int32_t location = 0;
  int32_t level = 0;
  int32_t goal = 0;
  int32_t expert = 0;
};

// A requirement of the bonus store: a level, or something else.
enum : int32_t { kRequireLevel = 1, kRequireOther = 2 };

struct dtBonusLevelGoal {
  int32_t location = 0;
  int32_t level = 0;
  int32_t goal = 0;
  int32_t expert = 0;
  int32_t requireType = 0;
  int32_t require = 0;
  int32_t cost = 0;
  swtString title;
  swtString description;
  swtString requireString;
};

struct dtBonusSpecialFeatures {
  int32_t requireType = 0;
  int32_t require = 0;
  int32_t cost = 0;
  swtString title;
  swtString description;
  swtString requireString;
};
