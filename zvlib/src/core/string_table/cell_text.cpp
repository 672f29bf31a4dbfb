#include "core/string_table/cell_text.h"

#include <tinyxml.h>

#include <string>

namespace QL51 {

namespace {

// Reaches TinyXML's entity reader, which the library keeps for its own
// parser; never instantiated.
class TCellEntities : public TiXmlBase {
 public:
  // One reference at `p` (which starts with "&"): the bytes it stands for
  // and the position after it, or null when it is no reference.
  static const char* Read(const char* p, std::string* out) {
    char value[4] = {};
    int length = 0;
    const char* next = GetEntity(p, value, &length, TIXML_ENCODING_UTF8);
    // TinyXML answers an unknown name by stepping over the "&" alone.
    if (!next || next == p + 1) return nullptr;
    for (int k = 0; k < length && k < 4; ++k) {
      if (value[k] != 0) out->push_back(value[k]);
    }
    return next;
  }
};

}  // namespace

str DecodeCellText(const char* text, size_t length) {
  // The reader looks for ";" up to the end of its text, so it gets a copy
  // that ends with the cell.
  const std::string cell(text, length);
  std::string out;
  out.reserve(length);
  for (const char* p = cell.c_str(); *p;) {
    if (*p == '&') {
      if (const char* next = TCellEntities::Read(p, &out)) {
        p = next;
        continue;
      }
    }
    out.push_back(*p++);
  }
  return str(out.data(), out.size());
}

}  // namespace QL51
