// Writers of the texture file formats the engine reads, for the tools that
// build the sample bundle and for tests: legacy PVR files (4444, 5551, 565,
// 8888 and PVRTC 2 and 4 bits per texel, with mipmaps and the image-size
// trailer), ".pvz" packing (a ZIP archive for loose files, a zlib stream for
// files inside a packed archive) and the tile atlas table "coords.tal".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

// Pixels as 0xAARRGGBB words, rows from the top.
struct TImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(unsigned x, unsigned y) const { return pixels[size_t(y) * width + x]; }
};

struct TPvrOptions {
  // 0x10 4444, 0x11 5551, 0x12 8888, 0x13 565, 0x18 PVRTC 2 bpp, 0x19 PVRTC 4 bpp.
  uint8_t format = 0x12;
  // Every level down to 1 x 1, each a box-filtered half of the one before.
  bool mipmaps = false;
  // The header's alpha mask: for PVRTC it chooses the RGBA formats; for the
  // others it is written when the format carries alpha.
  bool alpha = true;
  // The image's own size in the trailer; 0 writes no trailer.
  unsigned imageWidth = 0;
  unsigned imageHeight = 0;
};

// The whole file; the image is the texture (power-of-two sides for PVRTC).
std::string WritePvr(const TImage& image, const TPvrOptions& options);
// One level of PVRTC blocks.
std::string EncodePvrtc(const TImage& image, bool twoBits);
// One texel in a 16-bit format, or 8888 as four bytes R, G, B, A.
uint16_t PackTexel16(uint8_t format, uint32_t argb);

// A ZIP archive with the file as its one member.
std::string PackPvzZip(const std::string& pvr, const std::string& memberName);
// The file as one zlib stream.
std::string PackPvzZlib(const std::string& pvr);

struct TAtlasRecord {
  int16_t field[14] = {};
};

struct TAtlasTable {
  int16_t rows = 1;
  int16_t columns = 1;
  std::vector<std::string> entries;
  // Per entry, rows x columns record indices.
  std::vector<std::vector<int32_t>> pieces;
  std::vector<std::string> pages;
  std::vector<TAtlasRecord> records;
};

std::string WriteAtlasCoords(const TAtlasTable& table);

}  // namespace zvtools
