/*
 * Defines the cleaner's shared tuning: cost, texts and cleaning time have three entries each,
 * while speed is a single value.
 */
#include "game/floor/cls_scene_helper_cleaner.h"

swtString clsSceneHelperCleaner::ASSET_NAME;
float clsSceneHelperCleaner::SPEED;
int32_t clsSceneHelperCleaner::COST[3];
swtString clsSceneHelperCleaner::TITLE[3];
swtString clsSceneHelperCleaner::DESCRIPTION[3];
int32_t clsSceneHelperCleaner::CLEANSETTIME[3];
int32_t clsSceneHelperCleaner::MAXLEVEL;
int32_t clsSceneHelperCleaner::LEVEL;
