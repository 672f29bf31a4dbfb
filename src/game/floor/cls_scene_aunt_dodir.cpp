#include "game/floor/cls_scene_aunt_dodir.h"

swtString clsSceneAuntDodir::ASSET_NAME;
int32_t clsSceneAuntDodir::PATIENCE[3];
int32_t clsSceneAuntDodir::PATIENCEPROPS[3];
int32_t clsSceneAuntDodir::PATIENCE_SCORE;
int32_t clsSceneAuntDodir::COST[3];
swtString clsSceneAuntDodir::TITLE[3];
swtString clsSceneAuntDodir::DESCRIPTION[3];
int32_t clsSceneAuntDodir::MAXLEVEL;
int32_t clsSceneAuntDodir::LEVEL;
