// What the UI's scripts may ask of the windows of the current dialog, of the
// configuration, of the calendar, of the on-screen keyboard and of the
// browser, and the file and identifier helpers the other online services
// share. Windows are looked up by name in the top modal window at any depth
// ("find"); some look-ups then try the top modal's parent (the dialog
// underneath). A look-up that finds nothing makes a function do nothing and
// answer false, 0 or the default. Main thread only.
#pragma once

#include <ctime>
#include <optional>

#include "zv/str.h"

struct lua_State;

namespace QL51 {
class TWindow;
}

namespace UIUtilities {

// Published to Lua under the same names (RegisterUtilities).
// Hands an http, https or mailto address to the system browser; any other
// scheme is refused with a warning.
void OpenUrl(QL51::str address);
bool GetChecked(QL51::str name);
void SetChecked(QL51::str name, bool on);
// Runs the script file with the named window (looked up with the fallback)
// as the parent of the windows it creates.
void CreateChild(QL51::str parentName, QL51::str scriptFile);
// Shows and enables, or hides and disables, the named window (looked up
// with the fallback); a hidden button loses its pressed or hovered look.
void EnableWindow(QL51::str name, bool enable);
// The same for a window already at hand (null does nothing).
void EnableWindow(QL51::TWindow* window, bool enable);
void KludgeSetFocus(QL51::str name);
// The window's left and top edges in its parent (top modal only).
int GetWindowX(QL51::str name);
int GetWindowY(QL51::str name);
// Closes the top modal when named (or a modal root directly in it);
// otherwise takes the named window out of its parent and destroys it.
void CloseNamedWindow(QL51::str name);
bool IsSettingEnabled(QL51::str key);
QL51::str GetSetting(QL51::str key, QL51::str fallback);
// The e-mail address layout of the on-screen keyboard, or the default one.
void EnableEmailKeys(bool on);
bool RuntimeDebugCheck();
// Whether now lies between the two times ("2011Dec24:18:30", local time),
// both ends included; false when either cannot be read.
bool IsCurrentTimeInRange(QL51::str start, QL51::str end);

// For the other services.
// A new identifier: 36 characters, upper-case hexadecimal in groups of 8,
// 4, 4, 4 and 12 joined by "-".
QL51::str GenerateUuid();
// Copies a file or a folder (with everything in it) between native paths;
// an existing destination is refused.
bool CopyFolder(const QL51::str& from, const QL51::str& to);
// Removes a file or a folder (with everything in it) at a native path.
bool DeleteFileOrDirectory(const QL51::str& path);
// "%Y%b%d:%H:%M" read as local time with zero seconds; empty, after a
// warning, when the text cannot be read.
std::optional<time_t> StringToTime(const QL51::str& text);

// Publishes the Lua functions above in the UI script's state (or in `L`).
void RegisterUtilities();
void RegisterUtilities(lua_State* L);

}  // namespace UIUtilities

// The keyboard-type change behind EnableEmailKeys.
void EnableKeyboardEmailKeys(bool on);

namespace Utilities {

// Design lengths to device pixels: times the device scale, halved unless the
// configuration flag "kludgedoublescaling" is on, with halves rounded away
// from zero. The scale and the flag are taken at the first call and kept for
// the rest of the run.
int ScaleCoordinate(int value);
int ScaleX(int value);
int ScaleY(int value);

}  // namespace Utilities
