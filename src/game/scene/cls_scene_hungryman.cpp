#include "game/scene/cls_scene_hungryman.h"

swtString clsSceneHungryman::ASSET_NAME;
swtString clsSceneHungryman::ASSET_NAME_MASK;
swtString clsSceneHungryman::ASSET_SILHOUETTE;
float clsSceneHungryman::SPEED;
int32_t clsSceneHungryman::TIME_FILM[3];
int32_t clsSceneHungryman::TIME_REPAIR[3];
int32_t clsSceneHungryman::COST[3];
swtString clsSceneHungryman::TITLE[3];
swtString clsSceneHungryman::DESCRIPTION[3];
int32_t clsSceneHungryman::MAXLEVEL;
int32_t clsSceneHungryman::LEVEL;
