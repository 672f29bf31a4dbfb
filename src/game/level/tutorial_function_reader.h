#pragma once
// The 64 function elements of a tutorial script: their names, codes and the
// attributes each reads into its record. Object names and texts are left to
// the loader, which resolves and translates them.

#include <tinyxml.h>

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

// A true-switch is true only for exactly "true"; a false-switch is false
// only for exactly "false".
bool TrueSwitch(const TiXmlElement* element, const char* name);
bool FalseSwitch(const TiXmlElement* element, const char* name);

}  // namespace tutorial_reader
