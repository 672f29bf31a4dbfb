// Writes the sample spark effect (sparks.xml) and its texture (spark.png)
// into a folder.
#include <cstdio>
#include <string>

#include "anim/output_files.h"
#include "anim/particle_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int side = 32;
  const bool ok = zvanim::WriteBytes(dir + "/sparks.xml", zvanim::WriteParsysXml(zvanim::SparksModel())) &&
                  zvanim::WriteArgbPng(dir + "/spark.png", side, side, zvanim::SparkSheet(side));
  if (!ok) std::fprintf(stderr, "particle_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
