// Writes the model container samples (tools/p3d/p3d_samples.h) into a folder:
//   p3d_write <folder>
#include <cstdio>

#include "anim/output_files.h"
#include "p3d/p3d_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: p3d_write <folder>\n");
    return 2;
  }
  for (const zvtools::TP3dSample& sample : zvtools::P3dSamples()) {
    if (!zvanim::WriteBytes(std::string(argv[1]) + "/" + sample.name, sample.bytes)) {
      std::fprintf(stderr, "p3d_write: cannot write %s/%s\n", argv[1], sample.name.c_str());
      return 1;
    }
  }
  return 0;
}
