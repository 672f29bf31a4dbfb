/*
 * Opens a data file and turns the attributes of its elements into numbers, texts and flags. Apart
 * from Present, the reading rules get their text through Attribute, so a null element reads like
 * an absent attribute. The field tables keep such rules as function pointers, test an integer's
 * text with IsWholeNumber, then pass a limited number through WithinLimits, which reports a change
 * through SayNotTaken. The only state kept between calls is the flag that OpenDataFile shares with
 * the loader's callback.
 */
#include "game/data/data_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "game/data/field_table.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"

namespace gamedata {

namespace {

// Holds for one load only: OpenDataFile clears it first, and the callback sets it.
bool gLoaderReported = false;

// The loader's own lines stay as they are; they are noted so that a file
// it said nothing about is reported as missing.
void ReportFromLoader(const QL51::str& text) {
  gLoaderReported = true;
  QL51::zvWriteError(text);
}

// The attribute's text as a line quotes it: its first 40 bytes (whole
// characters) in quotes, or "not given".
swtString QuotedValue(const char* text) {
  if (!text) return swtString("not given");
  const size_t kShown = 40;
  size_t size = std::strlen(text);
  const bool cut = size > kShown;
  if (cut) {
    // text[size] is the first byte left out. If it is a UTF-8 continuation byte (10xxxxxx), the
    // cut falls inside a character, so the size steps back to that character's lead byte. With a
    // two-byte character at bytes 39 and 40, size goes from 40 to 39 and the character is dropped
    // whole.
    size = kShown;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  }
  return swtString("\"") + QL51::str(text, static_cast<unsigned long>(size)) + (cut ? "...\"" : "\"");
}

}  // namespace

TiXmlElement* OpenDataFile(TiXmlDocument& document, const swtString& fileName) {
  // Must come before the load, or a line about an earlier file would suppress the missing-file
  // warning for this one.
  gLoaderReported = false;
  if (!QL51::zvLoadXmlFile(document, fileName, ReportFromLoader)) {
    if (!gLoaderReported) {
      QL51::zvWriteWarning(QL51::str::getFormatted("game data %s is missing; nothing of it is read", fileName));
    }
    return nullptr;
  }
  TiXmlElement* root = document.RootElement();
  // A document without a root element takes this branch too, since IsNamed answers false for null.
  if (!IsNamed(root, "xmlData")) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("game data %s has no \"xmlData\" root; nothing of it is read", fileName));
    return nullptr;
  }
  // The element belongs to `document`, so it is valid only as long as the caller keeps that
  // document.
  return root;
}

bool IsNamed(const TiXmlElement* element, const char* name) {
  return element && std::strcmp(element->Value(), name) == 0;
}

// Null is accepted because a field calls its rule with no element to learn what the rule reads of
// nothing.
const char* Attribute(const TiXmlElement* element, const char* name) {
  return element ? element->Attribute(name) : nullptr;
}

bool AttributeIs(const TiXmlElement* element, const char* name, const char* word) {
  const char* text = Attribute(element, name);
  return text && std::strcmp(text, word) == 0;
}

int32_t Int(const TiXmlElement* element, const char* name) {
  const char* text = Attribute(element, name);
  return text ? swtString::toInt(text) : 0;
}

// An absent attribute reads 0 and so becomes -1.
int32_t IntMinusOne(const TiXmlElement* element, const char* name) { return MinusOne(Int(element, name)); }

float Float(const TiXmlElement* element, const char* name) {
  const char* text = Attribute(element, name);
  return text ? swtString::toFloat(text) : 0.0f;
}

swtString Text(const TiXmlElement* element, const char* name) {
  const char* text = Attribute(element, name);
  return text ? swtString(text) : swtString();
}

swtString Translated(const TiXmlElement* element, const char* name) { return Translate(Text(element, name)); }

bool IsTrue(const TiXmlElement* element, const char* name) { return AttributeIs(element, name, "true"); }

bool IsYes(const TiXmlElement* element, const char* name) { return AttributeIs(element, name, "yes"); }

bool Given(const TiXmlElement* element, const char* name) { return Attribute(element, name) != nullptr; }

bool GivenNotEmpty(const TiXmlElement* element, const char* name) {
  const char* text = Attribute(element, name);
  return text && *text;
}

bool Present(const TiXmlElement*, const char*) { return true; }

int32_t ColorIdOf(const TiXmlElement* element, const char* name) { return ColorId(Int(element, name)); }

int32_t GameUnits(const TiXmlElement* element, const char* name) { return AsGameUnits(Int(element, name)); }

int32_t HalfUnits(const TiXmlElement* element, const char* name) { return TUnit(Int(element, name)); }

int32_t AsGameUnits(int32_t value) { return TGameUnit(value); }

float AsSpeed(float value) { return TGameUnitf(value); }

// Recognises the rules by address. A new rule built on Int has to be added here, or the fields
// skip the whole-number check for it and store 3 for "3e4".
bool ReadsInteger(NumberRule rule) {
  return rule == Int || rule == IntMinusOne || rule == GameUnits || rule == HalfUnits || rule == ColorIdOf;
}

bool IsWholeNumber(const char* text, double* value) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Empty text, blanks alone or a sign alone end here.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  double number = 0;
  // Summed in a double so that 2147483648 keeps its value and the caller can see it is beyond int.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) number = number * 10 + (*p - '0');
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p) return false;
  *value = negative ? -number : number;
  return true;
}

void SayNotTaken(const Site& site, const swtString& why, const swtString& instead) {
  const swtString file = site.source.empty() ? swtString() : swtString(" ") + site.source;
  // The root's parent is the document, for which ToElement answers null; the line then names no
  // parent.
  const TiXmlElement* parent = site.element->Parent() ? site.element->Parent()->ToElement() : nullptr;
  const swtString where = parent ? QL51::str::getFormatted("\"%s\" ", swtString(parent->Value())) : swtString();
  const swtString given = QuotedValue(Attribute(site.element, site.attribute));
  QL51::zvWriteWarning(QL51::str::getFormatted("game data%s: %s\"%s\" \"%s\" is %s, %s; %s", file, where,
                                               swtString(site.element->Value()), swtString(site.attribute), given,
                                               why, instead));
}

double WithinLimits(double value, const Limits& limits, const Site& site, bool isFloat) {
  // 0.01 as a float is slightly below 0.01 as a double, so a speed of exactly 0.01 would fail
  // against the unrounded limit.
  const double low = isFloat ? double(float(limits.low)) : limits.low;
  const double high = isFloat ? double(float(limits.high)) : limits.high;
  if (value >= low && value <= high) return value;
  // With held limits of 0 to 100, 150 becomes 100; with limits that are not held, the fallback is
  // taken. NaN fails both comparisons above and would pass through clamp unchanged, so it takes
  // the fallback in either case.
  const double read = limits.held && !std::isnan(value) ? std::clamp(value, limits.low, limits.high) : limits.fallback;
  SayNotTaken(site, QL51::str::getFormatted("not within %.10g to %.10g", limits.low, limits.high),
              QL51::str::getFormatted("read as %.10g", read));
  return read;
}

swtString Translate(const swtString& text) {
  const char* begin = text.get_utf8();
  const char* open = std::strchr(begin, '#');
  if (!open) return text;
  const char* close = std::strchr(open + 1, '#');
  if (!close || !swtApplication::mInstance) return text;
  // The first "#key#" in the text starts at its first "#".
  const swtString key = QL51::str(open + 1, static_cast<unsigned long>(close - open - 1));
  const swtString localised = swtApplication::mInstance->getStringFromTable(key);
  // "a#k#b" gives "a", the table's text for "k", then "b". Later markers, and any inside the
  // table's text, stay as they are.
  return QL51::str(begin, static_cast<unsigned long>(open - begin)) + localised + QL51::str(close + 1);
}

}  // namespace gamedata
