#include "zv/debug.h"

#include <cstdio>

#include "zv/str.h"

namespace QL51 {

void zvWriteDbg(const char* text) {
  std::fputs(text ? text : "", stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void zvWriteDbg(const str& text) { zvWriteDbg(text.get_utf8()); }

}  // namespace QL51
