/*
 * Supplies the shared chair helper with what differs for makeup: asset, item kind, actor state,
 * work name and speed address.
 */
#include "game/scene/cls_scene_helper_makeup.h"

#include "game/scene/cls_scene_actor.h"

swtString clsSceneHelperMakeup::ASSET_NAME;
float clsSceneHelperMakeup::SPEED;
int32_t clsSceneHelperMakeup::STORE_COST;

clsSceneHelperMakeup::clsSceneHelperMakeup()
    : clsChairHelper(ASSET_NAME, SCENE_ITEM_HELPER_MAKEUP, clsSceneActor::STATE_MAKEUP, "work", &SPEED) {}

clsSceneHelperMakeup::~clsSceneHelperMakeup() = default;
