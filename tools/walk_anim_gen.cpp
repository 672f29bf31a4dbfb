// Writes the walking figure's sprite sheet (walk.png) and the same
// animation as walk.xml, walk.ani and walk.anm into a folder.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "hostkit/screenshot.h"

namespace {
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: walk_anim_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  int w = 0, h = 0;
  const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
  const zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  // The writer takes RGBA bytes, rows from the bottom.
  std::vector<uint8_t> rgba(sheet.size() * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = sheet[size_t(y) * w + x];
      uint8_t* p = &rgba[(size_t(h - 1 - y) * w + x) * 4];
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = uint8_t(c >> 24);
    }
  }
  const bool ok = hostkit::Screenshot::WritePng(dir + "/walk.png", w, h, rgba.data()) &&
                  WriteFile(dir + "/walk.xml", zvanim::WriteXml(model)) &&
                  WriteFile(dir + "/walk.ani", zvanim::WriteAni(model)) &&
                  WriteFile(dir + "/walk.anm", zvanim::WriteAnm(model, 2));
  if (!ok) std::fprintf(stderr, "walk_anim_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
