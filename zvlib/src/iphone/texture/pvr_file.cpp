/*
 * Turns a file name into the bytes of a PVR file, checks them and works on the texels in place.
 * GetPvrDataFromFile fills a vector, and ParsePvr describes it in a TPvrFile whose data pointer
 * leads into that same vector, so the vector must stay alive and keep its size while the view is
 * in use. PvrMergeAlpha writes through that pointer into the colour file's bytes, so it has to run
 * before the texels are uploaded or widened by PvrLevelToPixels. The later functions lean on
 * ParsePvr having shown that dataSize lies inside the bytes.
 */
#include "iphone/texture/pvr_file.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "iphone/texture/pvrtc_decoder.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/image_codecs.h"

namespace QL51 {

namespace {

// Inflated files larger than this are refused: no texture the device can
// hold comes near it.
const size_t kMaxInflated = kMaxImageBytes + kPvrHeaderSize + kPvrTrailerSize;
// Holds the whole result of a small stream, and serves as scratch space while a larger one is
// measured.
const size_t kFirstInflateBuffer = 8192;

// Built from single bytes, low byte first, so neither the pointer's alignment nor the host's byte
// order matters.
uint32_t Read32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadWholeFile(const str& name, std::vector<unsigned char>* bytes) {
  TFile file;
  if (!file.Open(name, eFileModeRead)) {
    zvWriteDbg(str::getFormatted("Failed to open texture %s", name));
    return false;
  }
  const unsigned long size = file.Size();
  bytes->resize(size);
  // An empty file skips the read and still counts as success; ParsePvr then reports it as shorter
  // than the header.
  const unsigned long got = size ? file.Read(bytes->data(), size) : 0;
  file.Close();
  if (got != size) {
    zvWriteError(str::getFormatted("ERROR: Failed in readDataWithBuffer for texture %s", name));
    return false;
  }
  return true;
}

// The first member of the ZIP archive on disk.
bool ReadZipMember(const str& name, std::vector<unsigned char>* bytes) {
  // The unzip library opens the archive by path itself, hence a translated name instead of a
  // TFile.
  const str path = TFile::TranslateResource(name, true);
  unzFile zip = unzOpen(path.get_utf8());
  if (!zip) {
    zvWriteDbg(str::getFormatted("Failed to open .pvz texture %s", name));
    return false;
  }
  unz_file_info info;
  // The order matters: the member's size is held against kMaxInflated before it sets the size of
  // the vector, and opening the member comes last, so ok means that a member is open and has to be
  // closed below.
  bool ok = unzGoToFirstFile(zip) == UNZ_OK && unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size <= kMaxInflated && unzOpenCurrentFile(zip) == UNZ_OK;
  if (ok) {
    bytes->resize(info.uncompressed_size);
    const int got = bytes->empty() ? 0 : unzReadCurrentFile(zip, bytes->data(), static_cast<unsigned>(bytes->size()));
    // A negative count is an error and is ruled out before the cast to size_t would make it huge.
    ok = got >= 0 && size_t(got) == bytes->size();
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  if (!ok) zvWriteError(str::getFormatted("ERROR: Failed in readDataWithBuffer for texture %s", name));
  return ok;
}

// Inflates one zlib stream. Into a small buffer first; when the output does
// not fit, the full size is measured and the stream inflated again into a
// buffer of exactly that size.
int Inflate(const std::vector<unsigned char>& in, std::vector<unsigned char>* out) {
  // For example, a stream of 20000 bytes fills the 8192-byte buffer twice and ends in a third
  // pass, which leaves total_out at 20000; uncompress then starts again from the first input byte
  // and writes straight into a vector of that size.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Z_MEM_ERROR;
  std::vector<unsigned char> first(kFirstInflateBuffer);
  // zlib declares next_in without const but does not write to the input.
  stream.next_in = const_cast<unsigned char*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = first.data();
  stream.avail_out = static_cast<uInt>(first.size());
  int result = inflate(&stream, Z_FINISH);
  if (result == Z_STREAM_END) {
    first.resize(stream.total_out);
    out->swap(first);
    inflateEnd(&stream);
    return Z_OK;
  }
  // Measure the rest.
  while (result != Z_STREAM_END) {
    const bool outputFull = stream.avail_out == 0;
    // Z_BUF_ERROR with the output full means that more is to come; with room left it means the
    // input ran out, so the stream is cut short and the error goes to the caller.
    if (!(result == Z_OK || (result == Z_BUF_ERROR && outputFull))) break;
    if (stream.total_out > kMaxInflated) {
      result = Z_MEM_ERROR;
      break;
    }
    // Each pass overwrites the output of the one before; only the running total_out is wanted
    // here.
    stream.next_out = first.data();
    stream.avail_out = static_cast<uInt>(first.size());
    result = inflate(&stream, Z_FINISH);
  }
  const uLong total = stream.total_out;
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return result == Z_OK ? Z_BUF_ERROR : result;
  out->resize(total);
  uLongf length = total;
  // length goes in as the room in the vector and comes back as the bytes written.
  result = uncompress(out->data(), &length, in.data(), static_cast<uLong>(in.size()));
  if (result == Z_OK && length != total) result = Z_DATA_ERROR;
  return result;
}

}  // namespace

bool GetPvrDataFromFile(const str& name, std::vector<unsigned char>* bytes) {
  bytes->clear();
  const char* text = name.get_utf8();
  const size_t length = std::strlen(text);
  // Case counts: a name ending in ".PVZ" is read as a plain file.
  const bool compressed = length >= 4 && std::strcmp(text + length - 4, ".pvz") == 0;
  if (!compressed) return ReadWholeFile(name, bytes);
  if (TFile::Source(name) == "filesystem") return ReadZipMember(name, bytes);
  std::vector<unsigned char> packed;
  if (!ReadWholeFile(name, &packed)) return false;
  const int result = Inflate(packed, bytes);
  if (result != Z_OK) {
    zvWriteError(str::getFormatted("ERROR: Uncompress error %d decompressing %s", result, name));
    bytes->clear();
    return false;
  }
  return true;
}

// Zero stands for an unknown format, and ParsePvr and PvrLevelToPixels test for it. A 256x128
// level takes 65536 bytes as 4444 and 131072 as 8888.
size_t PvrLevelSize(uint8_t format, unsigned width, unsigned height) {
  switch (format) {
    case kPvrRgba8888:
      return size_t(width) * height * 4;
    case kPvrRgba4444:
    case kPvrRgba5551:
    case kPvrRgb565:
      return size_t(width) * height * 2;
    case kPvrtc4:
      return PvrtcLevelSize(width, height, false);
    case kPvrtc2:
      return PvrtcLevelSize(width, height, true);
    default:
      return 0;
  }
}

// The PVRTC codes are the same with and without alpha, so the header's mask decides for them.
bool PvrHasAlpha(uint8_t format, bool alphaMask) {
  if (format == kPvrtc2 || format == kPvrtc4) return alphaMask;
  return format != kPvrRgb565;
}

EPvrParse ParsePvr(std::vector<unsigned char>& bytes, TPvrFile* file, str* why) {
  *file = TPvrFile();
  if (bytes.size() < kPvrHeaderSize) {
    *why = str::getFormatted("%d bytes are shorter than the header", int(bytes.size()));
    return kPvrDamaged;
  }
  const unsigned char* header = bytes.data();
  if (std::memcmp(header + 44, "PVR!", 4) != 0) return kPvrRefused;
  file->textureHeight = Read32(header + 4);
  file->textureWidth = Read32(header + 8);
  // The low byte of this word is the format; its upper bits are ignored.
  file->format = static_cast<uint8_t>(Read32(header + 16) & 0xFF);
  file->dataSize = Read32(header + 20);
  file->alphaMask = Read32(header + 40) != 0;
  if (file->dataSize == 0) return kPvrRefused;
  // A 1x1 level has a size above zero in every known format (2, 4 or, for PVRTC, 32 bytes), so
  // zero here means an unknown one.
  if (PvrLevelSize(file->format, 1, 1) == 0) return kPvrRefused;
  if (file->textureWidth == 0 || file->textureHeight == 0) {
    *why = "a side is 0";
    return kPvrDamaged;
  }
  const bool compressed = file->format == kPvrtc2 || file->format == kPvrtc4;
  if (compressed && (!PvrtcSideValid(file->textureWidth) || !PvrtcSideValid(file->textureHeight))) {
    *why = str::getFormatted("compressed size %dx%d is not a power of two", file->textureWidth, file->textureHeight);
    return kPvrDamaged;
  }
  // The subtraction cannot wrap, since the length was checked against the header size above.
  if (file->dataSize > bytes.size() - kPvrHeaderSize) {
    *why = str::getFormatted("data size %u exceeds the %d bytes after the header", unsigned(file->dataSize),
                             int(bytes.size() - kPvrHeaderSize));
    return kPvrDamaged;
  }
  // 64 bits hold the product of two 32-bit sides. The texel limit allows for four bytes per pixel,
  // the size after widening, and is tested first so that PvrLevelSize multiplies only sides whose
  // product is known to be small.
  const uint64_t texels = uint64_t(file->textureWidth) * file->textureHeight;
  if (texels > kMaxImageBytes / 4 || PvrLevelSize(file->format, file->textureWidth, file->textureHeight) > file->dataSize) {
    *why = str::getFormatted("data size %u does not hold a %ux%u level", unsigned(file->dataSize), file->textureWidth,
                             file->textureHeight);
    return kPvrDamaged;
  }
  file->imageWidth = file->textureWidth;
  file->imageHeight = file->textureHeight;
  if (bytes.size() >= kPvrTrailerSize) {
    // The trailer is the last 16 bytes: width and height as 16-bit values, then the tag. For a
    // 300x200 picture in a 512x256 texture it begins with the bytes 2C 01 C8 00.
    const unsigned char* trailer = bytes.data() + bytes.size() - kPvrTrailerSize;
    if (std::memcmp(trailer + 4, "QL_PVR_SIZE", 11) == 0) {
      file->imageWidth = Read16(trailer);
      file->imageHeight = Read16(trailer + 2);
    }
  }
  // The picture is a part of the texture; fills and copies of that part
  // must stay inside the texture's pixels.
  if (file->imageWidth > file->textureWidth || file->imageHeight > file->textureHeight) {
    *why = str::getFormatted("image size %ux%u of the size trailer is larger than the texture %ux%u",
                             file->imageWidth, file->imageHeight, file->textureWidth, file->textureHeight);
    return kPvrDamaged;
  }
  file->data = bytes.data() + kPvrHeaderSize;
  return kPvrParsed;
}

// Works on all levels in one run: with equal sides the levels of both files follow in the same
// texel order, so texel i lies at the same place in each, even when one takes 2 bytes per texel
// and the other 4.
bool PvrMergeAlpha(TPvrFile& colour, const TPvrFile& alpha) {
  if (alpha.textureWidth != colour.textureWidth || alpha.textureHeight != colour.textureHeight) return false;
  // The uncompressed codes are consecutive, so range tests pick them out; 565 may give alpha but,
  // having no alpha field, cannot take it.
  if (alpha.format < kPvrRgba4444 || alpha.format > kPvrRgb565) return false;
  if (colour.format < kPvrRgba4444 || colour.format > kPvrRgba8888) return false;
  const size_t colourStep = colour.format == kPvrRgba8888 ? 4 : 2;
  const size_t alphaStep = alpha.format == kPvrRgba8888 ? 4 : 2;
  // The shorter file sets the count, so neither buffer is overrun, and colour texels past the end
  // of the alpha data keep their own alpha.
  const size_t count = std::min(colour.dataSize / colourStep, alpha.dataSize / alphaStep);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* a = alpha.data + i * alphaStep;
    unsigned red;
    unsigned redMax;
    switch (alpha.format) {
      case kPvrRgba4444:
        red = Read16(a) >> 12;
        redMax = 15;
        break;
      case kPvrRgba8888:
        red = a[0];
        redMax = 255;
        break;
      default:  // 5551 and 565 keep red in the top five bits
        red = Read16(a) >> 11;
        redMax = 31;
        break;
    }
    unsigned char* c = colour.data + i * colourStep;
    if (colour.format == kPvrRgba8888) {
      c[3] = static_cast<unsigned char>(red * 255 / redMax);
      continue;
    }
    uint16_t texel = Read16(c);
    // Scaling rounds down: an 8-bit red of 200 gives 200 * 15 / 255 = 11.
    if (colour.format == kPvrRgba4444) {
      texel = static_cast<uint16_t>((texel & 0xFFF0) | (red * 15 / redMax));
    } else {
      // With a single alpha bit the division gives 1 only for full red: 31 of 31 sets the bit, 30
      // of 31 clears it.
      texel = static_cast<uint16_t>((texel & 0xFFFE) | (red * 1 / redMax));
    }
    c[0] = static_cast<unsigned char>(texel);
    c[1] = static_cast<unsigned char>(texel >> 8);
  }
  return true;
}

bool PvrLevelToPixels(const TPvrFile& file, std::vector<TColor32>* pixels) {
  const unsigned w = file.textureWidth;
  const unsigned h = file.textureHeight;
  // The loop below indexes the data by texel with no bound of its own, so level 0 must be known to
  // fit.
  if (PvrLevelSize(file.format, w, h) == 0 || PvrLevelSize(file.format, w, h) > file.dataSize) return false;
  pixels->assign(size_t(w) * h, TColor32());
  if (file.format == kPvrtc2 || file.format == kPvrtc4) {
    return PvrtcDecode(file.data, file.dataSize, w, h, file.format == kPvrtc2, pixels->data());
  }
  // Scales a field so that its top value becomes 255, rounding down: 16 in 5 bits gives 16 * 255 /
  // 31 = 131.
  auto widen = [](unsigned v, unsigned bits) { return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1)); };
  for (size_t i = 0; i < pixels->size(); ++i) {
    TColor32& out = (*pixels)[i];
    if (file.format == kPvrRgba8888) {
      const unsigned char* p = file.data + i * 4;
      out = TColor32(p[0], p[1], p[2], p[3]);
      continue;
    }
    const unsigned t = Read16(file.data + i * 2);
    switch (file.format) {
      case kPvrRgba4444:
        out = TColor32(widen(t >> 12, 4), widen((t >> 8) & 15, 4), widen((t >> 4) & 15, 4), widen(t & 15, 4));
        break;
      case kPvrRgba5551:
        out = TColor32(widen(t >> 11, 5), widen((t >> 6) & 31, 5), widen((t >> 1) & 31, 5), (t & 1) ? 255 : 0);
        break;
      default:
        out = TColor32(widen(t >> 11, 5), widen((t >> 5) & 63, 6), widen(t & 31, 5), 255);
        break;
    }
  }
  return true;
}

}  // namespace QL51
