// zxmlpack: writes the engine's compressed "ZXML" form of any file, and reads
// one back through the engine's own container reader.
//
//   zxmlpack INPUT OUTPUT             compress INPUT into OUTPUT
//   zxmlpack --unpack INPUT OUTPUT    inflate the container INPUT into OUTPUT
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "zv/zxml.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zxmlpack INPUT OUTPUT\n       zxmlpack --unpack INPUT OUTPUT\n");
  return 2;
}

bool ReadFile(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool unpack = argc == 4 && std::strcmp(argv[1], "--unpack") == 0;
  if (argc != 3 && !unpack) return Usage();
  const char* input = argv[argc - 2];
  const char* output = argv[argc - 1];

  std::string bytes;
  if (!ReadFile(input, &bytes)) {
    std::fprintf(stderr, "zxmlpack: cannot read %s\n", input);
    return 1;
  }
  std::string result;
  if (unpack) {
    // The engine writes its own diagnostic line on failure.
    if (!QL51::UnpackZxml(bytes.data(), bytes.size(), &result, input)) return 1;
  } else if (!QL51::PackZxml(bytes.data(), bytes.size(), &result)) {
    std::fprintf(stderr, "zxmlpack: %s is too large (at most %lu bytes)\n", input, QL51::kZxmlMaxTextSize);
    return 1;
  }
  if (!WriteFile(output, result)) {
    std::fprintf(stderr, "zxmlpack: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
