#pragma once
// The reading rules shared by the game's data files: numbers as C's atoi and
// atof read them (absent attributes read 0, absent texts empty), texts with
// one "#key#" marker replaced by the string table's text, counts stored minus
// 1, colour numbers reduced to colour ids, and game units turned into device
// pixels as they are read. The field tables check that an integer's text is
// a whole number before they take what atoi makes of it.

#include <tinyxml.h>

#include <cstdint>

#include "razu5/application/swt_string.h"

namespace gamedata {

// Reads a data file through the engine's file layer and answers its root
// element "xmlData"; null, with one diagnostic line naming the file, when
// the file is missing, damaged or has another root.
TiXmlElement* OpenDataFile(TiXmlDocument& document, const swtString& fileName);

// Whether the element has that name.
bool IsNamed(const TiXmlElement* element, const char* name);

// Every child element of that name, in document order.
template <class Visit>
void ForEach(const TiXmlElement* parent, const char* name, Visit visit) {
  for (const TiXmlElement* element = parent->FirstChildElement(name); element;
       element = element->NextSiblingElement(name)) {
    visit(element);
  }
}

// The attribute's text, null when it is absent.
const char* Attribute(const TiXmlElement* element, const char* name);
// Whether the attribute is present and reads exactly `word`.
bool AttributeIs(const TiXmlElement* element, const char* name, const char* word);

// A rule that reads an attribute's text as a number (or as a word that
// names one).
using NumberRule = int32_t (*)(const TiXmlElement* element, const char* name);

int32_t Int(const TiXmlElement* element, const char* name);
// The file counts from 1, the records from 0.
int32_t IntMinusOne(const TiXmlElement* element, const char* name);
float Float(const TiXmlElement* element, const char* name);
swtString Text(const TiXmlElement* element, const char* name);
swtString Translated(const TiXmlElement* element, const char* name);
// Whether the attribute reads "true", reads "yes", is present, or holds
// some text.
bool IsTrue(const TiXmlElement* element, const char* name);
bool IsYes(const TiXmlElement* element, const char* name);
bool Given(const TiXmlElement* element, const char* name);
bool GivenNotEmpty(const TiXmlElement* element, const char* name);
// True whatever the attribute: a flag set by the element being there.
bool Present(const TiXmlElement* element, const char* name);

// Game units as device pixels (`TGameUnit`) and double-resolution units as
// device pixels (`TUnit`).
int32_t GameUnits(const TiXmlElement* element, const char* name);
int32_t HalfUnits(const TiXmlElement* element, const char* name);
// Of a number already read (and checked): game units as device pixels, and
// a speed in game units as float device pixels (`TGameUnitf`).
int32_t AsGameUnits(int32_t value);
float AsSpeed(float value);

// The text with its first "#key#" marker replaced by the key's text in the
// application's string table; unchanged without two "#" or an application.
swtString Translate(const swtString& text);

// A colour number as a colour id: the remainder by 2, with the number's sign.
inline int32_t ColorId(int32_t number) { return number % 2; }
int32_t ColorIdOf(const TiXmlElement* element, const char* name);

// Whether the rule reads the attribute's text as a decimal integer (the
// rules above that start from Int), not as a word.
bool ReadsInteger(NumberRule rule);

// Whether the text is one decimal integer, with blanks around it and an
// optional sign at most, and its value (beyond the range of int too, as
// far as a double holds it). "3e4", "4.5" or "45,000" are not: atoi would
// read 3, 4 and 45.
bool IsWholeNumber(const char* text, double* value);

// The number minus 1, kept in the integer range.
inline int32_t MinusOne(int32_t number) { return number == INT32_MIN ? number : number - 1; }

}  // namespace gamedata
