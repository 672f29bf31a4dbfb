#pragma once
// The cook helper, hired in the store. So far only the class-wide tuning,
// which the game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneHelperCook {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  static int32_t STORE_COST;
};
