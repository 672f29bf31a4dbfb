/*
 * Appends to the buffer by byte count, encoding single code points first.
 */
#include "core/string_table/strbuilder.h"

#include "zv/utf8.h"

namespace QL51 {

void strbuilder::append(unsigned int codepoint) {
  if (codepoint == 0) return;
  char seq[4];
  // For example, 0x20AC becomes the three bytes E2 82 AC.
  const int n = zv_utf8::to_utf8(codepoint, seq);
  mBytes.append(seq, static_cast<size_t>(n));
}

void strbuilder::append(const str& text) { mBytes.append(text.get_utf8(), static_cast<size_t>(text.bytes())); }

}  // namespace QL51
