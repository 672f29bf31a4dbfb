#pragma once
// A screen's values as its script wrote them in a window's style table, for
// the screens that check them: whether the value is there and reads as a
// number, the text to quote in a line about it, and the screen file the
// window library is reading while the script builds its windows.

#include "razu5/application/swt_string.h"

namespace QL51 {
class TWindowStyle;
}

struct wndStyleValue {
  // The table (or a default style it inherits from) holds the key.
  bool given = false;
  // It reads as a number (a number, or text that reads as one).
  bool number = false;
  double value = 0;
  // As the script wrote it: a number in full when whole ("1099511627776"),
  // text in double quotes ("\"many\""), or the kind of any other value.
  swtString text;
};

wndStyleValue wndReadStyleValue(const QL51::TWindowStyle& style, const char* key);

// " in <screen file>" while the window library reads a screen file (the
// script's gScreenFile); empty for windows a script makes outside one.
swtString wndInScreenFile(const QL51::TWindowStyle& style);
