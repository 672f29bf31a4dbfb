#pragma once
// The fan who visits some levels. So far only his look, which the game data
// names.

#include "razu5/application/swt_string.h"

class clsSceneFan {
 public:
  static swtString ASSET_NAME;
};
