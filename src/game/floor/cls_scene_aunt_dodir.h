#pragma once
// Aunt Dodir, the director. So far only her class-wide tuning, which the
// game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneAuntDodir {
 public:
  static swtString ASSET_NAME;
  // Per upgrade level, milliseconds.
  static int32_t PATIENCE[3];
  static int32_t PATIENCEPROPS[3];
  static int32_t PATIENCE_SCORE;
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
};
