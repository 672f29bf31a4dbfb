// Asset and file names are told apart by their endings (".xml", ".png");
// the loaders that pick a reader by extension share this one test.
#pragma once

#include <cstring>
#include <string>

namespace QL51 {

// Whether `name` ends with `ending`.
inline bool zvNameEndsWith(const std::string& name, const char* ending) {
  const size_t length = std::strlen(ending);
  return name.size() >= length && name.compare(name.size() - length, length, ending) == 0;
}

}  // namespace QL51
