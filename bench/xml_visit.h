// The reference work of the data readers' benchmarks: TinyXML parsing a
// file through the engine's XML loader and visiting every element and
// attribute once.
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <cstring>

#include "zv/tinyxml_loader.h"

namespace zvbench {

inline size_t VisitXml(const TiXmlElement* element) {
  size_t sum = std::strlen(element->Value());
  for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
    sum += std::strlen(a->Name()) + std::strlen(a->Value());
  }
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    sum += VisitXml(child);
  }
  return sum;
}

// 0 when the file does not load.
inline size_t ParseAndVisitXml(const char* name) {
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, name)) return 0;
  return VisitXml(document.RootElement());
}

}  // namespace zvbench
