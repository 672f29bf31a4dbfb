#include "minigame/wnd_minigame_female.h"

QL51::TColor wndMinigameFemale::colorEyes[5];
QL51::TColor wndMinigameFemale::colorLips[5];
QL51::TColor wndMinigameFemale::colorHair[5];
swtString wndMinigameFemale::tutorialHairFilename;
swtString wndMinigameFemale::tutorialMakeupFilename;
swtString wndMinigameFemale::tutorialCustomizeHairFilename;
swtString wndMinigameFemale::tutorialCustomizeMakeupFilename;
