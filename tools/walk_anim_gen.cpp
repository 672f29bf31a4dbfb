// Writes the walking figure's sprite sheet (walk.png) and the same
// animation as walk.xml, walk.ani and walk.anm into a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "anim/output_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: walk_anim_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  int w = 0, h = 0;
  const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
  const zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  const bool ok = zvanim::WriteArgbPng(dir + "/walk.png", w, h, sheet) &&
                  zvanim::WriteBytes(dir + "/walk.xml", zvanim::WriteXml(model)) &&
                  zvanim::WriteBytes(dir + "/walk.ani", zvanim::WriteAni(model)) &&
                  zvanim::WriteBytes(dir + "/walk.anm", zvanim::WriteAnm(model, 2));
  if (!ok) std::fprintf(stderr, "walk_anim_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
