/*
 * Builds texture files as byte strings in memory, with multi-byte numbers stored low byte first.
 * WritePvr encodes the image, halves it for each further mipmap level if asked, and writes the
 * header only once the total size of the levels is known. A level goes through EncodePvrtc for the
 * block formats and texel by texel for the others. The two pvz packers take finished file bytes
 * and return an empty string on failure; only the ZIP one goes through a temporary file.
 * WriteAtlasCoords stands apart and lays out a table with fixed-width names.
 */
#include "texture/texture_writers.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "iphone/texture/pvrtc_decoder.h"

namespace zvtools {

namespace {

// Bits above the low 16 are dropped, so 0x1234 and 0x51234 both become the bytes 34 12.
void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Cuts the name to 63 bytes and pads to 64, so the field has a fixed width and ends in at least
// one zero byte.
void PutName(std::string& out, const std::string& name) {
  std::string field = name.substr(0, 63);
  field.resize(64, '\0');
  out += field;
}

unsigned Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

TImage HalfSize(const TImage& in) {
  // Sides round down but stay at least 1: 5 x 1 becomes 2 x 1, and the fifth column is not
  // sampled.
  TImage out;
  out.width = std::max(1u, in.width / 2);
  out.height = std::max(1u, in.height / 2);
  out.pixels.resize(size_t(out.width) * out.height);
  for (unsigned y = 0; y < out.height; ++y) {
    for (unsigned x = 0; x < out.width; ++x) {
      uint32_t word = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        unsigned sum = 0;
        unsigned n = 0;
        for (unsigned dy = 0; dy < 2; ++dy) {
          for (unsigned dx = 0; dx < 2; ++dx) {
            // The clamp matters when a side is already 1: the same row or column is then read
            // twice instead of reading past the image.
            const unsigned sx = std::min(in.width - 1, x * 2 + dx);
            const unsigned sy = std::min(in.height - 1, y * 2 + dy);
            sum += Channel(in.At(sx, sy), shift);
            ++n;
          }
        }
        // Adding half the count rounds to nearest: 10, 11, 11, 11 sum to 43, and (43 + 2) / 4
        // gives 11.
        word |= ((sum + n / 2) / n) << shift;
      }
      out.pixels[size_t(y) * out.width + x] = word;
    }
  }
  return out;
}

std::string EncodeLevel(const TImage& image, uint8_t format) {
  std::string out;
  if (format == 0x18 || format == 0x19) return EncodePvrtc(image, format == 0x18);
  for (uint32_t argb : image.pixels) {
    if (format == 0x12) {
      out += char(Channel(argb, 16));
      out += char(Channel(argb, 8));
      out += char(Channel(argb, 0));
      out += char(Channel(argb, 24));
    } else {
      Put16(out, PackTexel16(format, argb));
    }
  }
  return out;
}

// Luminance-like key that orders a block's texels from dark to light.
int Key(uint32_t argb) {
  return int(Channel(argb, 16)) * 3 + int(Channel(argb, 8)) * 6 + int(Channel(argb, 0)) + int(Channel(argb, 24)) * 2;
}

// Packs the block's dark colour into the low half. Bit 15 marks the opaque 5-5-4 layout; when
// clear, the layout is 3 bits of alpha and 4-4-3 colour. Bit 0 stays clear in both, which selects
// PVRTC's plain modulation mode.
uint32_t ColourAWord(uint32_t argb, bool opaque) {
  const unsigned r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0), a = Channel(argb, 24);
  if (opaque) return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 4) << 1;
  return (a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 5) << 1;
}

// The light colour fills the high half, with bit 31 as its opaque mark. Blue keeps one bit more
// here than in colour A.
uint32_t ColourBWord(uint32_t argb, bool opaque) {
  const unsigned r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0), a = Channel(argb, 24);
  if (opaque) return 0x80000000u | (r >> 3) << 26 | (g >> 3) << 21 | (b >> 3) << 16;
  return (a >> 5) << 28 | (r >> 4) << 24 | (g >> 4) << 20 | (b >> 4) << 16;
}

}  // namespace

uint16_t PackTexel16(uint8_t format, uint32_t argb) {
  const unsigned r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0), a = Channel(argb, 24);
  switch (format) {
    case 0x10:
      // 0xFF8040C0 (alpha FF, red 80, green 40, blue C0) packs to 0x84CF, with alpha in the lowest
      // four bits.
      return uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
    case 0x11:
      return uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >= 128 ? 1 : 0));
    default:
      return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  }
}

// Each block takes its darkest and lightest texel as its two colours and
// gives every texel the nearest modulation step between them. Plain, but
// exact for images whose blocks share their two colours.
std::string EncodePvrtc(const TImage& image, bool twoBits) {
  const unsigned blockW = twoBits ? 8 : 4;
  // At least 2 x 2 blocks are written even for tiny levels. A 4 x 4 image at 4 bits per texel
  // still gives 4 blocks, 32 bytes; the modulo below repeats the image to fill them.
  const unsigned blocksX = std::max(image.width / blockW, 2u);
  const unsigned blocksY = std::max(image.height / 4, 2u);
  std::string out(size_t(blocksX) * blocksY * 8, '\0');
  for (unsigned by = 0; by < blocksY; ++by) {
    for (unsigned bx = 0; bx < blocksX; ++bx) {
      std::vector<uint32_t> texels;
      for (unsigned j = 0; j < 4; ++j) {
        for (unsigned i = 0; i < blockW; ++i) {
          texels.push_back(image.At((bx * blockW + i) % image.width, (by * 4 + j) % image.height));
        }
      }
      uint32_t low = texels[0], high = texels[0];
      bool opaque = true;
      for (uint32_t t : texels) {
        if (Key(t) < Key(low)) low = t;
        if (Key(t) > Key(high)) high = t;
        // One translucent texel switches both of the block's colours to the layout with alpha, at
        // the cost of colour bits.
        if (Channel(t, 24) < 255) opaque = false;
      }
      const uint32_t colours = ColourBWord(high, opaque) | ColourAWord(low, opaque);
      uint32_t bits = 0;
      const int span = Key(high) - Key(low);
      for (unsigned k = 0; k < texels.size(); ++k) {
        // Position between the two colours in eighths, cut down: keys 100 to 180 put a texel of
        // key 130 at 30 * 8 / 80 = 3. A flat block has span 0 and must skip the division.
        const int eighths = span == 0 ? 0 : (Key(texels[k]) - Key(low)) * 8 / span;
        if (twoBits) {
          if (eighths >= 4) bits |= 1u << k;
        } else {
          // The four steps stand for 0, 3/8, 5/8 and 8/8 of the way from colour A to colour B, so
          // 3 eighths becomes step 1.
          const unsigned step = eighths < 2 ? 0 : eighths < 4 ? 1 : eighths < 7 ? 2 : 3;
          bits |= step << (2 * k);
        }
      }
      // Blocks are not stored row by row; the decoder's own index function places them, which
      // keeps writer and reader in agreement. Each block is the modulation word, then the colour
      // word.
      const size_t at = size_t(QL51::PvrtcBlockIndex(bx, by, blocksX, blocksY)) * 8;
      for (int i = 0; i < 4; ++i) {
        out[at + i] = char((bits >> (8 * i)) & 0xFF);
        out[at + 4 + i] = char((colours >> (8 * i)) & 0xFF);
      }
    }
  }
  return out;
}

std::string WritePvr(const TImage& image, const TPvrOptions& options) {
  std::string data;
  unsigned levels = 0;
  TImage level = image;
  for (;;) {
    data += EncodeLevel(level, options.format);
    ++levels;
    // The full-size level is encoded before this test, so there is at least one. With mipmaps, 8 x
    // 4 gives 8x4, 4x2, 2x1 and 1x1.
    if (!options.mipmaps || (level.width == 1 && level.height == 1)) break;
    level = HalfSize(level);
  }
  const bool compressed = options.format == 0x18 || options.format == 0x19;
  const bool alpha = compressed ? options.alpha : options.format != 0x13;
  const unsigned bits = options.format == 0x12 ? 32 : options.format == 0x18 ? 2 : options.format == 0x19 ? 4 : 16;
  std::string out;
  // The header is thirteen 32-bit words, 52 bytes, counting the "PVR!" tag. Height comes before
  // width, and the level count leaves out the full-size level.
  Put32(out, 52);
  Put32(out, image.height);
  Put32(out, image.width);
  Put32(out, levels - 1);
  Put32(out, options.format | (options.mipmaps ? 0x100u : 0u));
  Put32(out, uint32_t(data.size()));
  Put32(out, bits);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, alpha ? 1u : 0u);
  out += "PVR!";
  Put32(out, 1);
  out += data;
  if (options.imageWidth && options.imageHeight) {
    Put16(out, options.imageWidth);
    Put16(out, options.imageHeight);
    out += "QL_PVR_SIZE";
    // The literal is appended without its terminator, so the zero is added by hand and the trailer
    // comes to 16 bytes.
    out += '\0';
  }
  return out;
}

std::string PackPvzZip(const std::string& pvr, const std::string& memberName) {
  char path[] = "/tmp/pvzXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::string();
  // Only the unique name is needed, since zipOpen opens the path itself.
  close(fd);
  std::string out;
  zipFile zip = zipOpen(path, APPEND_STATUS_CREATE);
  if (zip) {
    zip_fileinfo info{};
    bool ok = zipOpenNewFileInZip(zip, memberName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_BEST_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, pvr.data(), unsigned(pvr.size())) == ZIP_OK;
    // The close calls stand before "&& ok" so that they run even after a failed write; otherwise
    // the archive handle would stay open. zipClose also writes the directory, so reading back must
    // wait for it.
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (ok) {
      if (FILE* f = std::fopen(path, "rb")) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, got);
        std::fclose(f);
      }
    }
  }
  std::remove(path);
  return out;
}

std::string PackPvzZlib(const std::string& pvr) {
  // compressBound gives the worst-case size; compress2 then replaces length with the real one, to
  // which the string is cut.
  uLongf length = compressBound(uLong(pvr.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&out[0]), &length, reinterpret_cast<const Bytef*>(pvr.data()),
                uLong(pvr.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return std::string();
  }
  out.resize(length);
  return out;
}

// One entry in a 1 x 1 grid with one page and one record gives 240 bytes. Entries and pieces must
// run in parallel with rows x columns indices each, because only the entry count and grid size are
// stored.
std::string WriteAtlasCoords(const TAtlasTable& table) {
  std::string out;
  Put16(out, uint16_t(table.entries.size()));
  Put16(out, uint16_t(table.rows));
  Put16(out, uint16_t(table.columns));
  for (const std::string& name : table.entries) PutName(out, name);
  for (const std::vector<int32_t>& pieces : table.pieces) {
    for (int32_t index : pieces) Put32(out, uint32_t(index));
  }
  Put16(out, uint16_t(table.pages.size()));
  for (size_t i = 0; i < table.pages.size(); ++i) Put16(out, uint16_t(i));
  for (size_t i = 0; i < table.pages.size(); ++i) Put16(out, 0);
  for (const std::string& name : table.pages) PutName(out, name);
  Put32(out, uint32_t(table.records.size()));
  for (const TAtlasRecord& record : table.records) {
    for (int16_t v : record.field) Put16(out, uint16_t(v));
  }
  out += std::string(64, '\0');
  return out;
}

}  // namespace zvtools
