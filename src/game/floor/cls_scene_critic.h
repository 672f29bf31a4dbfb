#pragma once
// The critic who visits some levels. So far only his class-wide tuning,
// which the game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneCritic {
 public:
  static swtString ASSET_NAME;
  // Milliseconds.
  static int32_t TOTAL_PATIENCE;
  static int32_t POINTS_LOSE_INTERVAL;
};
