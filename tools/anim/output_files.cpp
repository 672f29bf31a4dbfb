#include "anim/output_files.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "hostkit/screenshot.h"

namespace zvanim {

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

namespace {

// The sheet as palette indices (rows from the top) and its colours as RGBA
// bytes; false when it has more than 256 colours.
bool Palette(const std::vector<uint32_t>& argb, std::vector<uint8_t>* indices, std::vector<uint8_t>* rgba) {
  std::unordered_map<uint32_t, uint8_t> index;
  indices->resize(argb.size());
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t c = argb[i];
    auto found = index.find(c);
    if (found == index.end()) {
      if (index.size() == 256) return false;
      found = index.emplace(c, uint8_t(index.size())).first;
      rgba->insert(rgba->end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
    }
    (*indices)[i] = found->second;
  }
  return true;
}

bool Opaque(const std::vector<uint32_t>& argb) {
  for (const uint32_t c : argb) {
    if (c >> 24 != 0xFFu) return false;
  }
  return true;
}

// With a transparency entry for every colour when the picture has a pixel
// that is not opaque, none when all are: the game takes a file with one for
// a picture with alpha, and an opaque picture's window hides the screens
// under it instead of having them drawn to no purpose.
bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                     const std::vector<uint8_t>& rgba, bool withAlpha) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const int colours = int(rgba.size() / 4);
  std::vector<png_color> palette(static_cast<size_t>(colours));
  std::vector<png_byte> alpha(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    palette[size_t(i)] = png_color{rgba[size_t(i) * 4], rgba[size_t(i) * 4 + 1], rgba[size_t(i) * 4 + 2]};
    alpha[size_t(i)] = rgba[size_t(i) * 4 + 3];
  }
  volatile bool written = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), colours);
    if (withAlpha) png_set_tRNS(png, info, alpha.data(), colours, nullptr);
    png_write_info(png, info);
    // One index a byte in, packed to the bit depth by the library.
    png_set_packing(png);
    for (int y = 0; y < height; ++y) {
      png_write_row(png, const_cast<png_bytep>(indices.data() + size_t(y) * size_t(width)));
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return std::fclose(file) == 0 && written;
}

// An opaque picture of more than 256 colours, as RGB without alpha.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(width) * 3);
  volatile bool written = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
        row[size_t(x) * 3] = png_byte(c >> 16);
        row[size_t(x) * 3 + 1] = png_byte(c >> 8);
        row[size_t(x) * 3 + 2] = png_byte(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool WriteArgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  const bool whole = !argb.empty() && argb.size() == size_t(width) * size_t(height);
  const bool opaque = whole && Opaque(argb);
  std::vector<uint8_t> indices, colours;
  if (whole && Palette(argb, &indices, &colours)) {
    return WritePalettePng(path, width, height, indices, colours, !opaque);
  }
  if (opaque) return WriteRgbPng(path, width, height, argb);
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
