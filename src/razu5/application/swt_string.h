#pragma once
// The framework's string: the engine string with the few parsing and search
// helpers the framework and the game use on names, keys and paths. It adds no
// data, so it converts freely to and from the engine string.

#include "zv/str.h"

class swtString : public QL51::str {
 public:
  swtString() = default;
  swtString(const char* text) : QL51::str(text) {}
  swtString(const QL51::str& other) : QL51::str(other) {}

  // The number at the start of the C text, as the engine string reads it.
  static int toInt(const char* text);
  static float toFloat(const char* text);

  // The first byte position p >= start at which the sub's bytes stand, -1
  // when there is none. Positions count bytes, so on ASCII text (the paths
  // and names the framework searches) they are character positions too.
  int findString(const swtString& sub, int start) const;
};
