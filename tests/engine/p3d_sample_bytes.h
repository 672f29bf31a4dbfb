// The bytes of one of the p3d samples the build converts, found through
// ZV_P3D_SAMPLES_DIR (defined for the tests that read them). Several tests
// read the samples whole, so the reader lives here once.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace zvtest {

inline std::string P3dSampleBytes(const std::string& name) {
  std::ifstream in(std::string(ZV_P3D_SAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zvtest
