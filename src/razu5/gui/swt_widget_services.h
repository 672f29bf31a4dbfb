#pragma once
// What the framework's widgets ask of the UI's Lua state.

#include "razu5/application/swt_string.h"

// Sets a string global of the UI's Lua state; nothing without a script.
void swtWidgetSetGlobalString(const char* name, const swtString& value);
// Shows a window (visible and enabled) or hides it (neither, and told that
// the mouse left it); a null window is ignored.
namespace QL51 {
class TWindow;
}
void swtWidgetShowWindow(QL51::TWindow* window, bool show);
