/*
 * Moves whole files through binary streams, so line ends and zero bytes pass unchanged; a failed
 * open or write raises no error.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace zvtest {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zvtest
