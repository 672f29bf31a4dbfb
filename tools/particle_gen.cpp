// Writes the sample spark effect (sparks.xml) and its texture (spark.png)
// into a folder.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "anim/particle_writer.h"
#include "hostkit/screenshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int side = 32;
  const std::vector<uint32_t> sheet = zvanim::SparkSheet(side);
  // The PNG writer takes RGBA bytes, rows from the bottom.
  std::vector<uint8_t> rgba(sheet.size() * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const uint32_t c = sheet[size_t(y) * side + x];
      uint8_t* p = &rgba[(size_t(side - 1 - y) * side + x) * 4];
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = uint8_t(c >> 24);
    }
  }
  const std::string xml = zvanim::WriteParsysXml(zvanim::SparksModel());
  std::ofstream out(dir + "/sparks.xml", std::ios::binary);
  out.write(xml.data(), std::streamsize(xml.size()));
  const bool ok = bool(out) && hostkit::Screenshot::WritePng(dir + "/spark.png", side, side, rgba.data());
  if (!ok) std::fprintf(stderr, "particle_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
