#pragma once
// The heroine. So far only her class-wide tuning, which the game data fills:
// her looks, animations, upgrade levels and the times of her kinds of work.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsSceneDorov {
 public:
  static swtString ASSET_NAME;
  // Each indexed by the number of items carried (0 to 2).
  static swtString ANIMATION_STAND[3];
  static swtString ANIMATION_WALK_FRONT[3];
  static swtString ANIMATION_WALK_BACK[3];
  static swtString ANIMATION_WALK_SIDE[3];
  static swtString ANIMATION_CLEANUP;
  static swtString ANIMATION_COOKING;
  static swtString ANIMATION_CALMING;
  static swtString ANIMATION_WORKING_FRONT;
  static swtString ANIMATION_WORKING_BACK;
  static swtString ANIMATION_WIN;
  static swtString ANIMATION_LOSE;
  // Per upgrade level; speeds in device pixels per millisecond.
  static float SPEED[4];
  static int32_t COST[4];
  static swtString TITLE[4];
  static swtString DESCRIPTION[4];
  // Milliseconds.
  static int32_t TIME_CLEAN_SET;
  static int32_t TIME_TALK_HUNGRYMAN;
  static int32_t TIME_CALM_AUNTETHEL;
  static int32_t TIME_PICKUP_SCRIPT;
  static int32_t TIME_GIVE_SCRIPT;
  static int32_t TIME_PICKUP_PROP;
  static int32_t TIME_PUT_PROP;
  static int32_t TIME_DROP_PROP;
  static int32_t TIME_PICKUP_ITEM;
  static int32_t TIME_DROP_ITEM;
  static int32_t TIME_DIALOG_SHOW;
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
  static int32_t BONUSLEVEL;
};
