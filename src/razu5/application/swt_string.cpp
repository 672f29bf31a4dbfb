/*
 * Hands number parsing to the engine string and searches text by comparing bytes.
 */
#include "razu5/application/swt_string.h"

#include <cstring>

int swtString::toInt(const char* text) { return QL51::str(text).to_int(0); }

float swtString::toFloat(const char* text) { return QL51::str(text).to_float(0); }

int swtString::findString(const swtString& sub, int start) const {
  const int n = bytes();
  const int m = sub.bytes();
  if (start < 0) return -1;
  const char* text = get_utf8();
  const char* pattern = sub.get_utf8();
  for (int p = start; p <= n - m; ++p) {
    // An empty sub matches at start while start <= n; with n = 5 and m = 2 the last p tried is 3.
    if (m == 0 || std::memcmp(text + p, pattern, static_cast<size_t>(m)) == 0) return p;
  }
  return -1;
}
