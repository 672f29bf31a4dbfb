#pragma once
// The hair and makeup mini-game of an actress. So far only its class-wide
// palettes and tutorial script names, which the game data fills.

#include "razu5/application/swt_string.h"
#include "zv/color.h"

class wndMinigameFemale {
 public:
  // Ids 0 to 4; components 0 to 1. The hair palette also colours the
  // actors' hair.
  static QL51::TColor colorEyes[5];
  static QL51::TColor colorLips[5];
  static QL51::TColor colorHair[5];
  static swtString tutorialHairFilename;
  static swtString tutorialMakeupFilename;
  static swtString tutorialCustomizeHairFilename;
  static swtString tutorialCustomizeMakeupFilename;
};
