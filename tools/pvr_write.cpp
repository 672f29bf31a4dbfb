// Writes a PNG as a legacy PVR texture:
//   pvr_write <in.png> <out.pvr> <4444|5551|8888|565|pvrtc2|pvrtc4> [--mipmaps] [--rgb] [--size WxH]
// --rgb writes a PVRTC texture without alpha; --size adds the trailer with
// the picture's own size (the PNG being its power-of-two texture).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "texture/texture_writers.h"

namespace {

bool ReadPng(const char* path, zvtools::TImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) return false;
  png.format = PNG_FORMAT_BGRA;
  image->width = png.width;
  image->height = png.height;
  image->pixels.resize(size_t(png.width) * png.height);
  return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, uint8_t> formats = {{"4444", 0x10}, {"5551", 0x11}, {"8888", 0x12},
                                                  {"565", 0x13},  {"pvrtc2", 0x18}, {"pvrtc4", 0x19}};
  if (argc < 4 || !formats.count(argv[3])) {
    std::fprintf(stderr, "usage: pvr_write <in.png> <out.pvr> <4444|5551|8888|565|pvrtc2|pvrtc4> [--mipmaps] [--rgb] [--size WxH]\n");
    return 2;
  }
  zvtools::TPvrOptions options;
  options.format = formats.at(argv[3]);
  for (int i = 4; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mipmaps")) {
      options.mipmaps = true;
    } else if (!std::strcmp(argv[i], "--rgb")) {
      options.alpha = false;
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
               std::sscanf(argv[++i], "%ux%u", &options.imageWidth, &options.imageHeight) == 2) {
    } else {
      std::fprintf(stderr, "pvr_write: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  zvtools::TImage image;
  if (!ReadPng(argv[1], &image)) {
    std::fprintf(stderr, "pvr_write: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << zvtools::WritePvr(image, options);
  return out ? 0 : 1;
}
