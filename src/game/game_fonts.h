#pragma once
// The faces the game draws its own texts in. The start-up script names them
// in the UI's Lua globals ("TextFont", "NumberFont", "ButtonFont"); a text
// drawn by the framework's texture font needs a font file, so where the
// global is unset the bundle's default face stands in for it.

#include "razu5/application/swt_string.h"

// The value of the Lua global `global`, or the default face's file when it
// is unset or empty.
swtString gmGameFont(const char* global);
