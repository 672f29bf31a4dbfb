#pragma once
// The writer. So far only his class-wide tuning, which the game data fills.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneWriter {
 public:
  static swtString ASSET_NAME;
  // Per upgrade level: milliseconds to write one script.
  static int32_t WRITING_SPEED[3];
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
  static int32_t BONUSLEVEL;
};
