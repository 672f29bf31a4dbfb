/*
 * Puts a backslash before each "<" and each backslash, so "a<b" becomes "a\<b"; other bytes are
 * copied unchanged.
 */
#include "zv/markup_escape.h"

#include <string>

namespace QL51 {

str zvEscapeMarkup(const str& text) {
  const char* bytes = text.get_utf8();
  const int length = text.bytes();
  std::string out;
  out.reserve(static_cast<size_t>(length) + 8);
  for (int i = 0; i < length; ++i) {
    if (bytes[i] == '<' || bytes[i] == '\\') out += '\\';
    out += bytes[i];
  }
  return str(out.data(), out.size());
}

}  // namespace QL51
