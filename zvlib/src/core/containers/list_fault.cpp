#include <cstdlib>
#include <string>

#include "zv/debug.h"
#include "zv/list.h"

namespace QL51 {

void zvListFault(const char* what) {
  const std::string line = std::string("ERROR: ") + what + ".";
  zvWriteDbg(line.c_str());
  std::abort();
}

}  // namespace QL51
