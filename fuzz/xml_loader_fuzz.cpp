// The engine's guarded way into TinyXML (start-up settings, analytics events,
// post settings, machine descriptions): any bytes must be refused or parsed
// without reading outside the input or recursing without bound.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>

#include "zv/tinyxml_loader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  TiXmlDocument document;
  if (QL51::zvParseXmlText(document, reinterpret_cast<const char*>(data), size, "fuzz input")) {
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
      (void)e->Value();
      (void)e->GetText();
      (void)e->Attribute("until");
    }
  }
  return 0;
}
