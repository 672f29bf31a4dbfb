#pragma once
// The framework's own window classes, which window scripts create by their
// class names, and the Lua functions that reach its custom buttons.

#include "razu5/application/swt_string.h"

class swtApplication;

// The class names, in the order they are registered.
extern const char* const kSwtFrameworkWindowClassNames[8];

// Registers every framework window class that is built, under its name.
void swtRegisterFrameworkWindowClasses(swtApplication& application);

// Set the label or the toggle state of the custom button of that name in the
// top modal window; nothing when there is no such button.
void swtLuaSetCustomButtonLabel(swtString name, swtString label);
void swtLuaSetCustomButtonToggleState(swtString name, bool on);
