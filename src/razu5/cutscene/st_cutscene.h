#pragma once
// The records of a cutscene file as read: objects, text styles and key frames
// holding actions with their named parameters. Plain values: copies are
// deep. Each readFromXMLNode empties the record first; a missing attribute
// reads as the empty text and a missing number as 0.

#include <cstdint>
#include <vector>

#include "zv/color.h"
#include "zv/str.h"

class TiXmlElement;

struct stParam {
  QL51::str name;
  QL51::str value;

  void free();
  void readFromXMLNode(const TiXmlElement* element);
};

struct stAction {
  QL51::str name;
  // An object's name, or "system" for the player itself.
  QL51::str object;
  QL51::str property;
  QL51::str function;
  std::vector<stParam> params;

  void free();
  void readFromXMLNode(const TiXmlElement* element);
  // The value of the last parameter of that name; null when there is none.
  const QL51::str* param(const char* paramName) const;
};

struct stKeyFrame {
  QL51::str name;
  // Milliseconds from the start of the cutscene.
  uint32_t time = 0;
  // A "continue" may resume here.
  bool afterstop = false;
  std::vector<stAction> actions;

  void free();
  void readFromXMLNode(const TiXmlElement* element);
};

struct stObject {
  QL51::str name;
  QL51::str type;
  QL51::str resource;
  // Kept as read; objects are updated and drawn in file order.
  QL51::str order;

  void free();
  void readFromXMLNode(const TiXmlElement* element);
};

struct stTextStyle {
  // Horizontal alignment flags of the text layout, added to the vertical ones.
  enum { HLeft = 0, HCenter = 1, HRight = 2, VTop = 0, VCenter = 4, VBottom = 8 };

  QL51::str name;
  // The layout box and the line height, device pixels.
  int32_t width;
  int32_t height;
  int32_t justify = HCenter + VCenter;
  QL51::str font = "Arial";
  int32_t size;
  QL51::TColor color = QL51::TColor(0, 0, 0, 1);

  stTextStyle();
  void free();
  // The file's dimensions have no defaults: a missing one reads as 0.
  void readFromXMLNode(const TiXmlElement* element);
  // Six hexadecimal digits, red, green and blue pairs; alpha 1. Missing
  // digits count 0, and channels are held to 0..1.
  static QL51::TColor parseColor(const char* text);
};

struct stCutscene {
  QL51::str name;
  uint32_t fps = 0;
  std::vector<stObject> objects;
  std::vector<stTextStyle> textStyles;
  std::vector<stKeyFrame> keyFrames;

  void free();
  void readFromXMLNode(const TiXmlElement* element);
};
