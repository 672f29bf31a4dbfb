#include "game/data/data_reading.h"

#include <cstring>

#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"

namespace gamedata {

namespace {

bool gLoaderReported = false;

// The loader's own lines stay as they are; they are noted so that a file
// it said nothing about is reported as missing.
void ReportFromLoader(const QL51::str& text) {
  gLoaderReported = true;
  QL51::zvWriteError(text);
}

}  // namespace

TiXmlElement* OpenDataFile(TiXmlDocument& document, const swtString& fileName) {
  gLoaderReported = false;
  if (!QL51::zvLoadXmlFile(document, fileName, ReportFromLoader)) {
    if (!gLoaderReported) {
      QL51::zvWriteWarning(QL51::str::getFormatted("game data %s is missing; nothing of it is read", fileName));
    }
    return nullptr;
  }
  TiXmlElement* root = document.RootElement();
  if (!IsNamed(root, "xmlData")) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("game data %s has no \"xmlData\" root; nothing of it is read", fileName));
    return nullptr;
  }
  return root;
}

bool IsNamed(const TiXmlElement* element, const char* name) {
  return element && std::strcmp(element->Value(), name) == 0;
}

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

int32_t GameUnits(const TiXmlElement* element, const char* name) { return TGameUnit(Int(element, name)); }

int32_t HalfUnits(const TiXmlElement* element, const char* name) { return TUnit(Int(element, name)); }

float Speed(const TiXmlElement* element, const char* name) { return TGameUnitf(Float(element, name)); }

swtString Translate(const swtString& text) {
  const char* begin = text.get_utf8();
  const char* open = std::strchr(begin, '#');
  if (!open) return text;
  const char* close = std::strchr(open + 1, '#');
  if (!close || !swtApplication::mInstance) return text;
  // The first "#key#" in the text starts at its first "#".
  const swtString key = QL51::str(open + 1, static_cast<unsigned long>(close - open - 1));
  const swtString localised = swtApplication::mInstance->getStringFromTable(key);
  return QL51::str(begin, static_cast<unsigned long>(open - begin)) + localised + QL51::str(close + 1);
}

}  // namespace gamedata
