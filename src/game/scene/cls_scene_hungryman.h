#pragma once
// The hungry man, the camera man. So far only his class-wide tuning, which
// the game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneHungryman {
 public:
  static swtString ASSET_NAME;
  static swtString ASSET_NAME_MASK;
  static swtString ASSET_SILHOUETTE;
  // Device pixels per millisecond.
  static float SPEED;
  // Per upgrade level.
  static int32_t TIME_FILM[3];
  static int32_t TIME_REPAIR[3];
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  static int32_t MAXLEVEL;
  // The upgrade level he works at (0 to 2).
  static int32_t LEVEL;
};
