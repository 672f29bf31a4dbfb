/*
 * Defines the critic's shared look and timing values, zero until filled.
 */
#include "game/floor/cls_scene_critic.h"

swtString clsSceneCritic::ASSET_NAME;
int32_t clsSceneCritic::TOTAL_PATIENCE;
int32_t clsSceneCritic::POINTS_LOSE_INTERVAL;
