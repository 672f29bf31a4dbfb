// How the generators write what they make: bytes as they are, and sheets of
// 0xAARRGGBB words (rows from the top) as PNG files. A sheet of at most 256
// colours (flat sample art mostly is) is written with a palette: at
// most a quarter of the bytes to inflate when the game decodes it, the same
// pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvanim {

// A picture to be written as PNG: 0xAARRGGBB words, rows from the top.
struct ArtSheet {
  std::string path;
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

bool WriteBytes(const std::string& path, const std::string& bytes);
bool WriteArgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);

}  // namespace zvanim
