#pragma once
// The story level. So far only the names of the tutorial scripts of its
// first-time hints, which the game data fills.

#include "razu5/application/swt_string.h"

class clsLevel {
 public:
  static swtString tutorialGarbage;
  static swtString tutorialHandsFull;
  static swtString tutorialHalfHeart;
  static swtString tutorialOnion;
  static swtString tutorialMinigame;
};
