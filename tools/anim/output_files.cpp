#include "anim/output_files.h"

#include <fstream>

#include "hostkit/screenshot.h"

namespace zvanim {

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

bool WriteArgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  // The PNG writer takes RGBA bytes, rows from the bottom.
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
      uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = uint8_t(c >> 24);
    }
  }
  return hostkit::Screenshot::WritePng(path, width, height, rgba.data());
}

}  // namespace zvanim
