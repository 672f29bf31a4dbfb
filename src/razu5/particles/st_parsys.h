#pragma once
// The particle-system definition as its XML file writes it: plain records
// that the loader fills and the runtime (swtParsys) copies into live
// emitters. Lengths of the emitter and of the particle ranges are stored in
// device pixels, converted from the file's game units as they are read;
// rotations are degrees, times milliseconds, colours 0 to 1.

#include <cstdint>
#include <vector>

#include "zv/str.h"

class TiXmlElement;

struct stVector3D {
  float x = 0, y = 0, z = 0;
  void readFromXMLNode(const TiXmlElement& element);
  // x, y and z read as game units and kept in device pixels.
  void readFromXMLNodeUnit(const TiXmlElement& element);
};

struct stXYZ : stVector3D {
  stXYZ() = default;
  stXYZ(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
};

struct stProjection {
  enum { GLUPERSPECTIVE = 0, GLFRUSTUM = 1, GLORTHO2D = 2, GLORTHO = 3 };
  int32_t type = GLORTHO;
  float left = 0, top = 0, right = 640.0f, bottom = 480.0f;
  float znear = 0, zfar = -100.0f;
  // Only an element that gives them sets these; nothing reads them.
  float fovy = 0, aspect = 0;

  void readFromXMLNode(const TiXmlElement& element);
  // Exact names; anything else is GLORTHO.
  static int32_t strToType(const char* text);
};

struct stBlend {
  int32_t equ = 0;
  int32_t src = 6;  // srcalpha
  int32_t dst = 7;  // oneminussrcalpha

  void readFromXMLNode(const TiXmlElement& element);
  // A blend factor by name, any case; anything else is 6 (srcalpha).
  static int32_t strToVal(const char* text);
  // A blend equation by name, any case; anything else is 0 (add).
  static int32_t strToEqu(const char* text);
};

struct stColorRGBA {
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
  void readFromXMLNode(const TiXmlElement& element);
  // Each component times 255, as an unsigned integer cut to its low byte.
  void writeToArrayc(uint8_t bytes[4]) const;
};

struct stColorRange {
  stColorRGBA inferior, superior;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stColor {
  stColorRange start, finish;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stTimeRange {
  int32_t inferior = 0, superior = 0;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stTime {
  stTimeRange wait, life, fade;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stRange3D {
  stVector3D inferior, superior;
  // Bounds read as game units (lengths) or as written (rotations).
  void readFromXMLNode(const TiXmlElement& element, bool units);
};

struct stPosition {
  stRange3D center, rotate, translate, scale;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stTransform {
  stPosition position, initialspeed, acceleration;
  void readFromXMLNode(const TiXmlElement& element);
};

struct stInitLinkStart {
  bool center = false, rotate = false, translate = false, scale = false;
  void readFromXMLNode(const TiXmlElement& element);
  // Lower-cased "true", "t" or "1".
  static bool strToBool(const char* text);
};

struct stParticle {
  int32_t count = 0;
  // Particles turn to follow their path.
  bool folltray = false;
  // Particles follow the emitter's current placement instead of the one it
  // had when they came alive.
  bool elinked = false;
  stInitLinkStart initlinkstart;
  // Lives of each particle; 0 is endless.
  int32_t cycles = 0;
  stColor color;
  stTime time;
  stTransform transform;

  void readFromXMLNode(const TiXmlElement& element);
  static bool strToBool(const char* text) { return stInitLinkStart::strToBool(text); }
};

struct stEmitter {
  QL51::str name;
  QL51::str texture;
  stBlend blend;
  stXYZ translate;
  stXYZ rotate;
  stXYZ center;
  stXYZ scale{1, 1, 1};
  stParticle particle;

  void readFromXMLNode(const TiXmlElement& element);
};

struct stParsys {
  QL51::str name;
  stProjection projection;
  std::vector<stEmitter> emitters;

  // Reads the root "parsys" of the virtual file; false, with a diagnostic
  // line and nothing read, when the file is missing, does not parse or has
  // no such root.
  bool loadFromFile(const QL51::str& path);
  void readFromXMLNode(const TiXmlElement& element);
};
