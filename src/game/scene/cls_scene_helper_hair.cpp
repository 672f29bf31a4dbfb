/*
 * Supplies the shared chair helper with what differs for hair: asset, kind, actor state, work name
 * and speed address.
 */
#include "game/scene/cls_scene_helper_hair.h"

#include "game/scene/cls_scene_actor.h"

swtString clsSceneHelperHair::ASSET_NAME;
float clsSceneHelperHair::SPEED;
int32_t clsSceneHelperHair::STORE_COST;

clsSceneHelperHair::clsSceneHelperHair()
    : clsChairHelper(ASSET_NAME, SCENE_ITEM_HELPER_HAIR, clsSceneActor::STATE_HAIR, "cut", &SPEED) {}

clsSceneHelperHair::~clsSceneHelperHair() = default;
