#pragma once
// The hair and beard mini-game of an actor. So far only its tutorial script
// names, which the game data fills.

#include "razu5/application/swt_string.h"

class wndMinigameMale {
 public:
  static swtString tutorialHairFilename;
  static swtString tutorialCustomizeHairFilename;
};
