// A decoded picture (8-bit RGBA rows from the top), read from a PNG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hostkit {

class Image {
 public:
  // Larger pictures are refused before their pixels are allocated; the same
  // limits as the engine's image codecs.
  static constexpr int kMaxSide = 16384;
  static constexpr size_t kMaxBytes = size_t(256) << 20;

  // Null when the file does not exist (silently: a missing optional image is
  // normal), or is not a regular file, is too large or cannot be decoded
  // (with a diagnostic line).
  static std::shared_ptr<Image> FromFile(const std::string& path);
  // The file of that name in the main bundle's resource folder.
  static std::shared_ptr<Image> FromBundle(const std::string& name);

  Image(int width, int height, std::vector<uint8_t> rgba)
      : mWidth(width), mHeight(height), mRgba(std::move(rgba)) {}

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  const std::vector<uint8_t>& Rgba() const { return mRgba; }

 private:
  int mWidth;
  int mHeight;
  std::vector<uint8_t> mRgba;
};

}  // namespace hostkit
