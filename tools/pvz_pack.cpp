// Packs a PVR file as ".pvz":
//   pvz_pack <in.pvr> <out.pvz> [--zlib]
// A ZIP archive with the file as its one member for loose files; --zlib
// writes one zlib stream instead, the form a ".pvz" takes inside a packed
// archive.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "texture/texture_writers.h"

int main(int argc, char** argv) {
  if (argc < 3 || (argc == 4 && std::strcmp(argv[3], "--zlib")) || argc > 4) {
    std::fprintf(stderr, "usage: pvz_pack <in.pvr> <out.pvz> [--zlib]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pvz_pack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string member = argv[1];
  member = member.substr(member.find_last_of('/') + 1);
  const std::string packed = argc == 4 ? zvtools::PackPvzZlib(bytes.str()) : zvtools::PackPvzZip(bytes.str(), member);
  if (packed.empty()) return 1;
  std::ofstream out(argv[2], std::ios::binary);
  out << packed;
  return out ? 0 : 1;
}
