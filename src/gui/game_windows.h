#pragma once
// The game's screen classes, which window scripts create by their class
// names. Each lives in src/gui/ (wndComic in "gui/wnd_comic.h") with its
// factory wndComicDynamicCreate and a ClassId that is the factory's
// address.

class swtApplication;

// The 30 class names in the order they are registered.
extern const char* const kGameWindowClassNames[30];

// Registers, in that order, every screen class that is built; a script
// naming one that is not gets a Lua error.
void wndRegisterGameWindowClasses(swtApplication& application);
