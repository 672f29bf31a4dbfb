#include "game/level/cls_level.h"

swtString clsLevel::tutorialGarbage;
swtString clsLevel::tutorialHandsFull;
swtString clsLevel::tutorialHalfHeart;
swtString clsLevel::tutorialOnion;
swtString clsLevel::tutorialMinigame;
