/*
 * Defines the hair helper's shared look, speed and store cost.
 */
#include "game/floor/cls_scene_helper_hair.h"

swtString clsSceneHelperHair::ASSET_NAME;
float clsSceneHelperHair::SPEED;
int32_t clsSceneHelperHair::STORE_COST;
