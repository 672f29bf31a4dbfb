// The benchmarks' test picture: a square RGBA PNG written once into a scratch
// folder that becomes the "user:" folder, as "user:bench.png". The picture
// mixes smooth gradients with noise so that it compresses like real art.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/image_codecs.h"

namespace zvbench {

class BenchPng {
 public:
  explicit BenchPng(int side) {
    mDir = RequireScratchDir();
    QL51::TFile::SetUserDataDirs(mDir.c_str(), "", "");
    std::vector<unsigned char> pixels(size_t(side) * side * 4);
    unsigned seed = 12345;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        seed = seed * 1103515245u + 12345u;
        unsigned char* p = &pixels[(size_t(y) * side + x) * 4];
        const unsigned noise = (seed >> 16) & 15;
        p[0] = static_cast<unsigned char>(x / 4 + noise);
        p[1] = static_cast<unsigned char>(y / 4);
        p[2] = static_cast<unsigned char>((x + y) / 8 + noise);
        p[3] = static_cast<unsigned char>(x < side / 2 ? 255 : y / 4);
      }
    }
    if (!QL51::EzPngSaveImage("user:bench.png", 1.0f, side, side, side * 4, pixels.data())) {
      std::fprintf(stderr, "could not write the benchmark image\n");
      std::exit(1);
    }
    mPath = mDir + "/bench.png";
  }
  ~BenchPng() {
    std::remove(mPath.c_str());
    rmdir(mDir.c_str());
  }
  BenchPng(const BenchPng&) = delete;
  BenchPng& operator=(const BenchPng&) = delete;

  // The file's path on disk, for the plain-library references.
  const std::string& path() const { return mPath; }

 private:
  std::string mDir;
  std::string mPath;
};

}  // namespace zvbench
