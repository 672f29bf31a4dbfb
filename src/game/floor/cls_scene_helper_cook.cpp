/*
 * Defines the cook helper's shared look, speed and store cost.
 */
#include "game/floor/cls_scene_helper_cook.h"

swtString clsSceneHelperCook::ASSET_NAME;
float clsSceneHelperCook::SPEED;
int32_t clsSceneHelperCook::STORE_COST;
