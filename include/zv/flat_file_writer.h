// Builds packed archives (".zvp") in the layout that TFlatFile reads: the
// index first, then each member's bytes in the order given. For tools and
// tests; the program itself only reads archives.
#pragma once

#include <string>
#include <vector>

namespace QL51 {

struct TFlatFileMember {
  std::string name;  // relative path, "/" between folders, at most 255 bytes
  std::string data;
};

// The archive's bytes in `archive`; false (with the reason in `error`) when a
// name is empty or too long or the archive would pass 4 GiB.
bool BuildFlatFile(const std::vector<TFlatFileMember>& members, std::string* archive, std::string* error);

}  // namespace QL51
