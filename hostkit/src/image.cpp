#include "hostkit/image.h"

#include <png.h>
#include <sys/stat.h>

#include "hostkit/bundle.h"
#include "log.h"

namespace hostkit {

std::shared_ptr<Image> Image::FromFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return nullptr;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    LogWarning("the image " + path + " cannot be read: " + png.message);
    return nullptr;
  }
  png.format = PNG_FORMAT_RGBA;
  // Bounds the allocation for a damaged header that claims a huge picture.
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    LogWarning("the image " + path + " has an unusable size");
    png_image_free(&png);
    return nullptr;
  }
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
    LogWarning("the image " + path + " cannot be decoded: " + png.message);
    png_image_free(&png);
    return nullptr;
  }
  return std::make_shared<Image>(int(png.width), int(png.height), std::move(rgba));
}

std::shared_ptr<Image> Image::FromBundle(const std::string& name) {
  return FromFile(Bundle::Main().ResourcePath() + "/" + name);
}

}  // namespace hostkit
