/*
 * Defines the makeup helper's shared look, speed and store cost.
 */
#include "game/floor/cls_scene_helper_makeup.h"

swtString clsSceneHelperMakeup::ASSET_NAME;
float clsSceneHelperMakeup::SPEED;
int32_t clsSceneHelperMakeup::STORE_COST;
