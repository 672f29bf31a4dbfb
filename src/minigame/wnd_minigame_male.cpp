#include "minigame/wnd_minigame_male.h"

swtString wndMinigameMale::tutorialHairFilename;
swtString wndMinigameMale::tutorialCustomizeHairFilename;
