/*
 * Defines the storage for the fan's shared asset name.
 */
#include "game/floor/cls_scene_fan.h"

swtString clsSceneFan::ASSET_NAME;
