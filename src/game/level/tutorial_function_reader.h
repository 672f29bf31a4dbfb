#pragma once
// The 64 function elements of a tutorial script: their names, codes and the
// attributes each reads into its record. Object names and texts are left to
// the loader, which resolves and translates them.

#include <tinyxml.h>

#include <vector>

#include "game/level/tutorial_records.h"

namespace tutorial_reader {

// The code of the function element of that name; TF_NONE for any other name.
eTutorialFunction FunctionCode(const char* elementName);
// The element's name of the code; null outside 1 to 64.
const char* FunctionName(eTutorialFunction code);
// Whether the function names an object in "obj".
bool UsesObject(eTutorialFunction code);

// The record of a function element: the defaults, its code and the
// attributes it reads ("obj" and the translation of "text" excepted: the
// text is stored as written). False for an element that is no function.
bool ReadFunction(const TiXmlElement* element, TUTORIAL_FUNCTION* function);

// The longest time a function waits for, or adds to the level's frame,
// and the farthest a panel is moved, in pixels either way: the interpreter
// adds and subtracts them in plain integers.
constexpr int32_t kTutorialTimeMax = 600000;
constexpr int32_t kTutorialPositionMax = 100000;

// Holds the record's numbers to what the interpreter works with: a time of
// 0 to kTutorialTimeMax ms, a "setposition" target within
// ±kTutorialPositionMax pixels, a "setalpha" of 0 to 255. Each value held
// is described in `held` ("\"time\" 2147483647 is read as 600000").
void HoldValues(TUTORIAL_FUNCTION& function, std::vector<swtString>* held);

// A true-switch is true only for exactly "true"; a false-switch is false
// only for exactly "false".
bool TrueSwitch(const TiXmlElement* element, const char* name);
bool FalseSwitch(const TiXmlElement* element, const char* name);

}  // namespace tutorial_reader
