#include "minigame/wnd_minigame_wardrobe.h"

swtString wndMinigameWardrobe::tutorialWardrobeFilename;
swtString wndMinigameWardrobe::tutorialCustomizeWardrobeFilename;
