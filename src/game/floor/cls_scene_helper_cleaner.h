#pragma once
// The cleaner who tidies the set. So far only the class-wide tuning, which
// the game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneHelperCleaner {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  // Per upgrade level.
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  // Milliseconds to tidy the set.
  static int32_t CLEANSETTIME[3];
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
};
