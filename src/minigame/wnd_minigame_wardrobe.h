#pragma once
// The wardrobe mini-game. So far only its tutorial script names, which the
// game data fills.

#include "razu5/application/swt_string.h"

class wndMinigameWardrobe {
 public:
  static swtString tutorialWardrobeFilename;
  static swtString tutorialCustomizeWardrobeFilename;
};
