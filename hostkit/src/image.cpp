/*
 * Decodes PNG files into RGBA pixels held by a shared Image, and gives null when that fails. The
 * header is read first and its size checked; memory for the pixels is taken only after that.
 */
#include "hostkit/image.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdio>

#include "hostkit/bundle.h"
#include "log.h"
#include "regular_file.h"

namespace hostkit {

std::shared_ptr<Image> Image::FromFile(const std::string& path) {
  struct stat st;
  // A path that cannot be found gives null without a warning; the later failures are logged.
  if (stat(path.c_str(), &st) != 0) return nullptr;
  std::string error;
  FILE* file = OpenRegularFile(path, &error);
  if (!file) {
    LogWarning("the image " + path + " cannot be read: " + error);
    return nullptr;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&png, file)) {
    LogWarning("the image " + path + " cannot be read: " + png.message);
    std::fclose(file);
    return nullptr;
  }
  // Makes libpng convert grey, palette and opaque pictures too, so a pixel is always four bytes: a
  // 2 x 3 picture takes 24.
  png.format = PNG_FORMAT_RGBA;
  // The header is outside input: a small file may claim a huge picture.
  if (png.width == 0 || png.height == 0 || png.width > unsigned(kMaxSide) || png.height > unsigned(kMaxSide) ||
      uint64_t(png.width) * png.height * 4 > kMaxBytes) {
    LogWarning("the image " + path + " has an unusable size " + std::to_string(png.width) + " x " +
               std::to_string(png.height));
    png_image_free(&png);
    std::fclose(file);
    return nullptr;
  }
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
  const bool decoded = png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr);
  // The message is part of png, so it is logged before png is released.
  if (!decoded) LogWarning("the image " + path + " cannot be decoded: " + png.message);
  png_image_free(&png);
  std::fclose(file);
  if (!decoded) return nullptr;
  return std::make_shared<Image>(int(png.width), int(png.height), std::move(rgba));
}

std::shared_ptr<Image> Image::FromBundle(const std::string& name) {
  return FromFile(Bundle::Main().ResourcePath() + "/" + name);
}

}  // namespace hostkit
