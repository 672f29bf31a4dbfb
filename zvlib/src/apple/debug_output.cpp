#include "zv/debug.h"

#include <cstdio>

namespace QL51 {

void zvWriteDbg(const char* text) {
  std::fputs(text ? text : "", stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace QL51
