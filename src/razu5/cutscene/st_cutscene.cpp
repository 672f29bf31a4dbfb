/*
 * Reads a cutscene's XML tree into plain records. The walk goes down from stCutscene: a reader
 * empties its record, takes its attributes, then visits its direct children and lets a newly
 * appended record read itself, key frames holding actions and actions holding parameters. Lists
 * keep file order, and child elements with unknown names are skipped. Nothing is reported here, so
 * a misspelt attribute reads just like a missing one.
 */
#include "razu5/cutscene/st_cutscene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "razu5/application/swt_string.h"
#include "razu5/math/units.h"

namespace {

const char* attr(const TiXmlElement* element, const char* name) {
  // Attribute gives null for a missing name, and a std::string cannot be built from null.
  const char* text = element->Attribute(name);
  return text ? text : "";
}

// Child elements are told apart by their lower-cased names.
std::string lowerName(const TiXmlElement* element) {
  std::string out(element->Value() ? element->Value() : "");
  // The cast matters: tolower is undefined for negative values other than EOF, which a plain char
  // above 127 can become.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <class Visit>
void eachChild(const TiXmlElement* element, Visit visit) {
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    visit(lowerName(child), child);
  }
}

// One colour digit: decimal digits count their value, any other character
// below 'a' its code minus 55 ('A' is 10), the rest their code minus 87.
int colorDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (static_cast<unsigned char>(c) < 'a') return static_cast<unsigned char>(c) - 55;
  return static_cast<unsigned char>(c) - 87;
}

}  // namespace

void stParam::free() {
  name = QL51::str();
  value = QL51::str();
}

void stParam::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  value = attr(element, "value");
}

void stAction::free() {
  name = object = property = function = QL51::str();
  params.clear();
}

void stAction::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  object = attr(element, "object");
  property = attr(element, "property");
  function = attr(element, "function");
  eachChild(element, [this](const std::string& child, const TiXmlElement* node) {
    if (child != "param") return;
    // Appended even when the name repeats; param() relies on this file order to let the last one
    // win.
    params.emplace_back();
    params.back().readFromXMLNode(node);
  });
}

// The pointer leads into params, so it holds only until the list is changed, freed or read again.
const QL51::str* stAction::param(const char* paramName) const {
  const QL51::str wanted(paramName);
  for (auto it = params.rbegin(); it != params.rend(); ++it) {
    if (it->name == wanted) return &it->value;
  }
  return nullptr;
}

void stKeyFrame::free() {
  name = QL51::str();
  time = 0;
  afterstop = false;
  actions.clear();
}

void stKeyFrame::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  time = static_cast<uint32_t>(swtString::toInt(attr(element, "time")));
  // Only the exact text "true" counts; "True" or "1" reads as false, unlike element names, whose
  // case is ignored.
  afterstop = std::string(attr(element, "afterstop")) == "true";
  eachChild(element, [this](const std::string& child, const TiXmlElement* node) {
    if (child != "action") return;
    actions.emplace_back();
    actions.back().readFromXMLNode(node);
  });
}

void stObject::free() { name = type = resource = order = QL51::str(); }

void stObject::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  type = attr(element, "type");
  resource = attr(element, "resource");
  order = attr(element, "order");
}

// width, height and size have no initialisers of their own, so free() gives them their first
// values.
stTextStyle::stTextStyle() { free(); }

void stTextStyle::free() {
  name = QL51::str();
  width = TUnit(100);
  height = TUnit(50);
  justify = HCenter + VCenter;
  font = "Arial";
  size = TUnit(12);
  color = QL51::TColor(0, 0, 0, 1);
}

void stTextStyle::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  width = TUnit(swtString::toInt(attr(element, "width")));
  height = TUnit(swtString::toInt(attr(element, "height")));
  size = TUnit(swtString::toInt(attr(element, "size")));
  font = attr(element, "font");
  const std::string h = attr(element, "hjustify");
  const std::string v = attr(element, "vjustify");
  // The flags use separate bits, so adding combines them: HRight + VCenter is 2 + 4 = 6. A missing
  // or unknown word gives left or top, not the centring that free() sets.
  justify = (h == "HCenter" ? HCenter : h == "HRight" ? HRight : HLeft) +
            (v == "VCenter" ? VCenter : v == "VBottom" ? VBottom : VTop);
  color = parseColor(attr(element, "color"));
}

QL51::TColor stTextStyle::parseColor(const char* text) {
  float channels[3];
  bool ended = false;
  for (int i = 0; i < 3; ++i) {
    int pair = 0;
    for (int d = 0; d < 2; ++d) {
      // After the terminator no further character is read, so short text is not overrun: "F" makes
      // the first pair 15 * 16 + 0 = 240 and the others 0.
      const char c = ended ? '\0' : text[2 * i + d];
      if (c == '\0') ended = true;
      pair = pair * 16 + (ended ? 0 : colorDigit(c));
    }
    // A character outside the hexadecimal digits can push a pair beyond 0..255: "GG" gives 16 * 16
    // + 16 = 272, held to 1.
    channels[i] = std::min(std::max(pair / 255.0f, 0.0f), 1.0f);
  }
  return QL51::TColor(channels[0], channels[1], channels[2], 1.0f);
}

void stCutscene::free() {
  name = QL51::str();
  fps = 0;
  objects.clear();
  textStyles.clear();
  keyFrames.clear();
}

void stCutscene::readFromXMLNode(const TiXmlElement* element) {
  free();
  name = attr(element, "name");
  fps = static_cast<uint32_t>(swtString::toInt(attr(element, "fps")));
  eachChild(element, [this](const std::string& child, const TiXmlElement* node) {
    if (child == "object") {
      objects.emplace_back();
      objects.back().readFromXMLNode(node);
    } else if (child == "textstyle") {
      textStyles.emplace_back();
      textStyles.back().readFromXMLNode(node);
    } else if (child == "keyframe") {
      keyFrames.emplace_back();
      keyFrames.back().readFromXMLNode(node);
    }
  });
}
