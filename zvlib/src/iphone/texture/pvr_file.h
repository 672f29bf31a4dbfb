// Legacy PVR files: reading the bytes (plain ".pvr", or ".pvz" compressed as
// a ZIP archive on disk or as one zlib stream inside a packed archive or a
// memory block), checking the 52-byte header and the optional size trailer,
// the byte size of each mipmap level, taking alpha from a second file and
// turning a level of any format into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zv/color.h"
#include "zv/str.h"

namespace QL51 {

const size_t kPvrHeaderSize = 52;
const size_t kPvrTrailerSize = 16;

enum EPvrFormat : uint8_t {
  kPvrRgba4444 = 0x10,
  kPvrRgba5551 = 0x11,
  kPvrRgba8888 = 0x12,
  kPvrRgb565 = 0x13,
  kPvrtc2 = 0x18,
  kPvrtc4 = 0x19,
};

// A checked view of a whole PVR file held in memory.
struct TPvrFile {
  unsigned textureWidth = 0;
  unsigned textureHeight = 0;
  // The picture's part of the texture: the trailer's size, else the texture's.
  unsigned imageWidth = 0;
  unsigned imageHeight = 0;
  uint8_t format = 0;
  bool alphaMask = false;
  // The pixel data of all levels, inside the file's bytes.
  unsigned char* data = nullptr;
  size_t dataSize = 0;
};

enum EPvrParse {
  kPvrParsed,
  // Refused as the format allows without a word: no tag, no data, a format
  // outside the table.
  kPvrRefused,
  // Damage: the reason is in the message.
  kPvrDamaged,
};

// The whole file of `name` (decompressed for a name ending exactly in
// ".pvz"); false with a diagnostic line when it cannot be read.
bool GetPvrDataFromFile(const str& name, std::vector<unsigned char>* bytes);

// Checks the header against the bytes: at least a header, the tag, a known
// format, a non-zero data size that the file holds and that holds level 0,
// non-zero sides, powers of two for PVRTC.
EPvrParse ParsePvr(std::vector<unsigned char>& bytes, TPvrFile* file, str* why);

// Bytes of one mipmap level of the format.
size_t PvrLevelSize(uint8_t format, unsigned width, unsigned height);
bool PvrHasAlpha(uint8_t format, bool alphaMask);

// Rewrites the alpha field of every texel of `colour` (4444, 5551 or 8888)
// from the red component of the texel of `alpha` at the same place, scaled
// to the alpha field's width. False when the sizes differ or a format does
// not fit.
bool PvrMergeAlpha(TPvrFile& colour, const TPvrFile& alpha);

// Level 0 as width x height 32-bit pixels (rows from the top).
bool PvrLevelToPixels(const TPvrFile& file, std::vector<TColor32>* pixels);

}  // namespace QL51
