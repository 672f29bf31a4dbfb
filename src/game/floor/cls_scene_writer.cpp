/*
 * Defines the writer's shared tuning, with writing speed, cost and texts in parallel three-entry
 * arrays.
 */
#include "game/floor/cls_scene_writer.h"

swtString clsSceneWriter::ASSET_NAME;
int32_t clsSceneWriter::WRITING_SPEED[3];
int32_t clsSceneWriter::COST[3];
swtString clsSceneWriter::TITLE[3];
swtString clsSceneWriter::DESCRIPTION[3];
int32_t clsSceneWriter::MAXLEVEL;
int32_t clsSceneWriter::LEVEL;
int32_t clsSceneWriter::BONUSLEVEL;
