/*
 * Writes the message as an error and aborts, so callers never resume.
 */
#include <cstdlib>
#include <string>

#include "zv/diagnostic.h"
#include "zv/list.h"

namespace QL51 {

void zvListFault(const char* what) {
  zvWriteError((std::string(what) + ".").c_str());
  std::abort();
}

}  // namespace QL51
