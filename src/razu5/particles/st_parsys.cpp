/*
 * Turns a particle XML file into the plain records of a particle system. loadFromFile checks and
 * parses the file and hands the root to readFromXMLNode; from there each record reads its own
 * attributes and passes child elements down to the records it holds. Element names below the root
 * match in any case, attribute names only as written, and unknown elements are skipped. An element
 * that is absent leaves the defaults in place, while one that is present overwrites its attribute
 * fields, so an attribute it omits becomes 0, false, empty or the fallback of its name table.
 */
#include "razu5/particles/st_parsys.h"

#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "razu5/application/swt_string.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"

namespace {

// A missing attribute reads as the empty text.
const char* attr(const TiXmlElement& element, const char* name) {
  // TinyXML returns null for an attribute the element lacks. The readers pass the result straight
  // to strcmp and std::string, which need a real string, so null must not leave this function.
  const char* text = element.Attribute(name);
  return text ? text : "";
}

// The leading number as atoi and atof read it (out-of-range values
// saturate).
int32_t readInt(const char* text) { return swtString::toInt(text); }
float readFloat(const char* text) { return swtString::toFloat(text); }

std::string lower(const char* text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, and a plain char may be negative for
  // bytes above 127, hence the cast.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Calls visit(lower-cased name, child) for every child element in order.
template <class Visit>
void eachChild(const TiXmlElement& element, Visit visit) {
  // Text and comments between elements are passed over. An element that occurs twice is visited
  // twice and read into the same record, so the later one's attributes win; only emitters are
  // collected instead.
  for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    visit(lower(child->Value()), *child);
  }
}

}  // namespace

void stVector3D::readFromXMLNode(const TiXmlElement& element) {
  x = readFloat(attr(element, "x"));
  y = readFloat(attr(element, "y"));
  z = readFloat(attr(element, "z"));
}

void stVector3D::readFromXMLNodeUnit(const TiXmlElement& element) {
  // The plain values are read first and then converted in place, so this must run once per read.
  // At device scale 1 a written 100 becomes about 60 pixels.
  readFromXMLNode(element);
  x = float(TGameUnitf(x));
  y = float(TGameUnitf(y));
  z = float(TGameUnitf(z));
}

void stProjection::readFromXMLNode(const TiXmlElement& element) {
  // Every field is assigned, so a projection element that leaves out "right" sets it to 0; the 640
  // by 480 default holds only when the whole element is absent.
  type = strToType(attr(element, "type"));
  left = readFloat(attr(element, "left"));
  top = readFloat(attr(element, "top"));
  right = readFloat(attr(element, "right"));
  bottom = readFloat(attr(element, "bottom"));
  znear = readFloat(attr(element, "znear"));
  zfar = readFloat(attr(element, "zfar"));
  fovy = readFloat(attr(element, "fovy"));
  aspect = readFloat(attr(element, "aspect"));
}

int32_t stProjection::strToType(const char* text) {
  if (!std::strcmp(text, "gluperspective")) return GLUPERSPECTIVE;
  if (!std::strcmp(text, "glfrustum")) return GLFRUSTUM;
  if (!std::strcmp(text, "glortho2d")) return GLORTHO2D;
  return GLORTHO;
}

void stBlend::readFromXMLNode(const TiXmlElement& element) {
  equ = strToEqu(attr(element, "equ"));
  src = strToVal(attr(element, "src"));
  dst = strToVal(attr(element, "dst"));
}

int32_t stBlend::strToVal(const char* text) {
  // The position in this table is the stored value, and swtEmitter::draw tests for 1 ("one") and 7
  // ("oneminussrcalpha"). Reordering or inserting names would change the blending of existing
  // files; a new name belongs at the end.
  static const char* const kNames[] = {"zero",
                                       "one",
                                       "srccolor",
                                       "oneminussrccolor",
                                       "dstcolor",
                                       "oneminusdstcolor",
                                       "srcalpha",
                                       "oneminussrcalpha",
                                       "dstalpha",
                                       "oneminusdstalpha",
                                       "constantcolor",
                                       "oneminusconstantcolor",
                                       "constantalpha",
                                       "oneminusconstantalpha",
                                       "srcalphasaturate"};
  const std::string name = lower(text);
  for (int32_t i = 0; i < int32_t(sizeof kNames / sizeof kNames[0]); ++i) {
    if (name == kNames[i]) return i;
  }
  // The fallback is the same for both factors: a blend element without "dst" gives 6, not the 7
  // that stBlend starts with.
  return 6;
}

int32_t stBlend::strToEqu(const char* text) {
  // As with the factors, the index is the stored value, so the order must stay.
  static const char* const kNames[] = {"add", "subtract", "reversesubtract", "min", "max", "logicop"};
  const std::string name = lower(text);
  for (int32_t i = 0; i < int32_t(sizeof kNames / sizeof kNames[0]); ++i) {
    if (name == kNames[i]) return i;
  }
  return 0;
}

void stColorRGBA::readFromXMLNode(const TiXmlElement& element) {
  // A colour element has to name all four components. One that omits "alpha" is read as fully
  // transparent, although the record starts opaque.
  red = readFloat(attr(element, "red"));
  green = readFloat(attr(element, "green"));
  blue = readFloat(attr(element, "blue"));
  alpha = readFloat(attr(element, "alpha"));
}

void stColorRGBA::writeToArrayc(uint8_t bytes[4]) const {
  const float components[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) {
    // The low byte of the whole part; values no integer holds give 0.
    const double scaled = double(components[i]) * 255.0;
    // Going through int64_t keeps the cast defined: 9.0e18 lies just below its largest value, and
    // isfinite keeps out NaN and infinities. The low byte wraps rather than clamps: 0.5 gives
    // 127.5 and so 127, while 1.5 gives 382.5, cut to 382, and 382 - 256 = 126.
    bytes[i] = std::isfinite(scaled) && std::fabs(scaled) < 9.0e18 ? uint8_t(uint64_t(int64_t(scaled))) : 0;
  }
}

void stColorRange::readFromXMLNode(const TiXmlElement& element) {
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    if (name == "inferior") inferior.readFromXMLNode(child);
    if (name == "superior") superior.readFromXMLNode(child);
  });
}

void stColor::readFromXMLNode(const TiXmlElement& element) {
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    if (name == "start") start.readFromXMLNode(child);
    if (name == "finish") finish.readFromXMLNode(child);
  });
}

void stTimeRange::readFromXMLNode(const TiXmlElement& element) {
  // The two bounds are stored as written, without being compared or swapped, and narrowed to 16
  // bits later in swtEmitter::mapFrom.
  inferior = readInt(attr(element, "inferior"));
  superior = readInt(attr(element, "superior"));
}

void stTime::readFromXMLNode(const TiXmlElement& element) {
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    if (name == "wait") wait.readFromXMLNode(child);
    if (name == "life") life.readFromXMLNode(child);
    if (name == "fade") fade.readFromXMLNode(child);
  });
}

void stRange3D::readFromXMLNode(const TiXmlElement& element, bool units) {
  eachChild(element, [this, units](const std::string& name, const TiXmlElement& child) {
    // Choosing the bound first lets both names share the unit choice below; any other child gives
    // null and is skipped.
    stVector3D* bound = name == "inferior" ? &inferior : name == "superior" ? &superior : nullptr;
    if (!bound) return;
    if (units) {
      bound->readFromXMLNodeUnit(child);
    } else {
      bound->readFromXMLNode(child);
    }
  });
}

void stPosition::readFromXMLNode(const TiXmlElement& element) {
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    // Three of the four ranges are lengths and go through the game-unit conversion, the scale
    // range included. Rotations are degrees and must stay as written, or they would change with
    // the device scale. The same split applies to speeds and accelerations, which are read through
    // this record too.
    if (name == "center") center.readFromXMLNode(child, true);
    if (name == "translate") translate.readFromXMLNode(child, true);
    if (name == "scale") scale.readFromXMLNode(child, true);
    if (name == "rotate") rotate.readFromXMLNode(child, false);
  });
}

void stTransform::readFromXMLNode(const TiXmlElement& element) {
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    if (name == "position") position.readFromXMLNode(child);
    if (name == "initialspeed") initialspeed.readFromXMLNode(child);
    if (name == "acceleration") acceleration.readFromXMLNode(child);
  });
}

void stInitLinkStart::readFromXMLNode(const TiXmlElement& element) {
  center = strToBool(attr(element, "center"));
  rotate = strToBool(attr(element, "rotate"));
  translate = strToBool(attr(element, "translate"));
  scale = strToBool(attr(element, "scale"));
}

bool stInitLinkStart::strToBool(const char* text) {
  const std::string value = lower(text);
  // Any other text, such as "yes", and a missing attribute count as false.
  return value == "true" || value == "t" || value == "1";
}

void stParticle::readFromXMLNode(const TiXmlElement& element) {
  count = readInt(attr(element, "count"));
  folltray = strToBool(attr(element, "folltray"));
  elinked = strToBool(attr(element, "elinked"));
  cycles = readInt(attr(element, "cycles"));
  eachChild(element, [this](const std::string& name, const TiXmlElement& child) {
    if (name == "initlinkstart") initlinkstart.readFromXMLNode(child);
    if (name == "color") color.readFromXMLNode(child);
    if (name == "time") time.readFromXMLNode(child);
    if (name == "transform") transform.readFromXMLNode(child);
  });
}

void stEmitter::readFromXMLNode(const TiXmlElement& element) {
  name = attr(element, "name");
  texture = attr(element, "texture");
  eachChild(element, [this](const std::string& child_name, const TiXmlElement& child) {
    if (child_name == "blend") blend.readFromXMLNode(child);
    if (child_name == "translate") translate.readFromXMLNodeUnit(child);
    if (child_name == "rotate") rotate.readFromXMLNode(child);
    if (child_name == "center") center.readFromXMLNodeUnit(child);
    // The emitter's own scale is a plain factor and is not converted, unlike the scale ranges of
    // its particles. An element that gives only x leaves y and z at 0, not at their default of 1.
    if (child_name == "scale") scale.readFromXMLNode(child);
    if (child_name == "particles") particle.readFromXMLNode(child);
  });
}

void stParsys::readFromXMLNode(const TiXmlElement& element) {
  name = attr(element, "name");
  eachChild(element, [this](const std::string& child_name, const TiXmlElement& child) {
    if (child_name == "projection") projection.readFromXMLNode(child);
    if (child_name == "emitter") {
      // The record is built in place and then filled, so file order is kept. Nothing empties the
      // list first: reading a second file into the same stParsys adds its emitters after the
      // earlier ones.
      emitters.emplace_back();
      emitters.back().readFromXMLNode(child);
    }
  });
}

bool stParsys::loadFromFile(const QL51::str& path) {
  // Tested before loading so that a missing file gets its own message and is not taken for one
  // that fails to parse.
  if (!QL51::TFile::Exists(path)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("particle file %s not found", path));
    return false;
  }
  // The loader reports text it refuses or cannot parse.
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, path, QL51::zvWriteWarning)) return false;
  // The root name is compared as written, so "Parsys" is refused here although child elements
  // match in any case.
  const TiXmlElement* root = document.FirstChildElement("parsys");
  if (!root) {
    QL51::zvWriteWarning(QL51::str::getFormatted("particle file %s has no \"parsys\" element; nothing is read", path));
    return false;
  }
  // Reached only after all checks have passed, which is why a failed load leaves the record
  // untouched.
  readFromXMLNode(*root);
  return true;
}
