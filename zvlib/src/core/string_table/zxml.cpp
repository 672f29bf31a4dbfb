/*
 * Packs text into a compressed container and unpacks it again, and reads whole files up to a size
 * limit. A container holds the letters "ZXML", the packed size and the text size as 32-bit
 * numbers, low byte first, and then the zlib stream. Unpacking checks both sizes before it
 * allocates anything, inflates into a buffer of the stated size and compares the outcome with that
 * size. Packing, unpacking and file reading clear their output first and fill it only on success.
 */
#include "zv/zxml.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "zv/diagnostic.h"
#include "zv/file.h"

namespace QL51 {

namespace {

// Deflate never packs more than this many text bytes into one stream byte, so
// a larger claim is a lie whatever the stream holds.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t ReadU32(const unsigned char* p) {
  // Each byte is widened before its shift: 0x80 or more moved up by 24 would not fit a signed int.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void AppendU32(std::string* out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void Report(const str& source, const str& problem) {
  zvWriteError(str::getFormatted("compressed XML '%s' %s", source, problem));
}

}  // namespace

int uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen) {
  uLongf out = *destLen;
  // The leading "::" picks zlib's function; without it the call would find this wrapper and
  // recurse without end.
  const int result = ::uncompress(dest, &out, source, sourceLen);
  *destLen = out;
  return result;
}

bool IsZxml(const void* data, unsigned long size) {
  return data && size >= 4 && std::memcmp(data, "ZXML", 4) == 0;
}

bool UnpackZxml(const void* data, unsigned long size, std::string* text, const str& source) {
  text->clear();
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (!IsZxml(data, size)) {
    Report(source, "does not start with \"ZXML\"");
    return false;
  }
  if (size < kZxmlHeaderSize) {
    Report(source, str::getFormatted("is cut short: %lu bytes, the header alone takes %lu", size, kZxmlHeaderSize));
    return false;
  }
  const uint32_t packedSize = ReadU32(bytes + 4);
  const uint32_t textSize = ReadU32(bytes + 8);
  const unsigned long available = size - kZxmlHeaderSize;
  // Fewer packed bytes than are available is accepted; whatever follows them is ignored.
  if (packedSize > available) {
    Report(source, str::getFormatted("states %u packed bytes but only %lu follow the header", packedSize, available));
    return false;
  }
  if (textSize > kZxmlMaxTextSize) {
    Report(source, str::getFormatted("states a text of %u bytes, above the limit of %lu", textSize, kZxmlMaxTextSize));
    return false;
  }
  // Bounds the allocation below by what the stream could yield: 10 packed bytes allow at most
  // 10320 bytes of text. The product needs 64 bits, as it can exceed 32.
  if (static_cast<uint64_t>(textSize) > static_cast<uint64_t>(packedSize) * kMaxInflateRatio) {
    Report(source, str::getFormatted("states a text of %u bytes, more than %u packed bytes can hold", textSize,
                                     packedSize));
    return false;
  }

  std::string buffer(textSize, '\0');
  unsigned long produced = textSize;
  const int result =
      uncompress(reinterpret_cast<unsigned char*>(&buffer[0]), &produced, bytes + kZxmlHeaderSize, packedSize);
  // Z_BUF_ERROR with the buffer filled to its end means the stream had more to give; other
  // failures get the general message below.
  if (result == Z_BUF_ERROR && produced == textSize) {
    Report(source, str::getFormatted("inflates to more than the %u bytes it states", textSize));
    return false;
  }
  if (result != Z_OK) {
    Report(source, str::getFormatted("does not inflate (zlib error %d)", result));
    return false;
  }
  // zlib reports success for a stream that ends early, so 90 bytes of text stated as 100 are
  // caught only here.
  if (produced != textSize) {
    Report(source, str::getFormatted("inflates to %lu bytes but states %u", produced, textSize));
    return false;
  }
  text->swap(buffer);
  return true;
}

bool PackZxml(const void* text, unsigned long size, std::string* container) {
  container->clear();
  if (size > kZxmlMaxTextSize) return false;
  // The worst case, for sizing the buffer; compress2 lowers packedSize to the bytes really
  // written, and only those are stored.
  uLongf packedSize = compressBound(size);
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, static_cast<const Bytef*>(text), size,
                Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  container->reserve(kZxmlHeaderSize + packedSize);
  container->append("ZXML", 4);
  AppendU32(container, static_cast<uint32_t>(packedSize));
  AppendU32(container, static_cast<uint32_t>(size));
  container->append(packed.data(), packedSize);
  return true;
}

// A null file fails without a message, while the other failures write one. The handle is left open
// for the caller.
bool ReadWholeFile(TFile* file, unsigned long limit, std::string* bytes, const str& source) {
  bytes->clear();
  if (!file) return false;
  file->Seek(0, eFileSeekEnd);
  const long end = file->Tell();
  file->Seek(0, eFileSeekStart);
  if (end < 0) {
    zvWriteError(str::getFormatted("cannot take the size of '%s'", source));
    return false;
  }
  const unsigned long size = static_cast<unsigned long>(end);
  if (size > limit) {
    zvWriteError(str::getFormatted("'%s' holds %lu bytes, above the limit of %lu", source, size, limit));
    return false;
  }
  std::string buffer(size, '\0');
  // An empty file skips the read and succeeds with empty bytes; a short read fails as a whole.
  if (size > 0 && file->Read(&buffer[0], size) != size) {
    zvWriteError(str::getFormatted("'%s' could not be read whole", source));
    return false;
  }
  bytes->swap(buffer);
  return true;
}

}  // namespace QL51
