/*
 * Wraps nettle's MD5 in a stream that takes bytes in pieces and gives a TMd5Checksum. Both Of and
 * CalculateMD5Checksum feed that stream, the latter in 64 KB blocks, so a file's size does not
 * matter for memory. The text form is written in lower case but read in either.
 */
#include "system/md5_checksum.h"

#include <nettle/md5.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "zv/file.h"

TMd5Checksum::TMd5Checksum() { std::memset(mBytes, 0, sizeof mBytes); }

TMd5Checksum TMd5Checksum::Of(const void* data, size_t size) {
  TMd5Stream stream;
  stream.Add(data, size);
  return stream.Finish();
}

struct TMd5Stream::TContext {
  md5_ctx md5;
};

TMd5Stream::TMd5Stream() : mContext(new TContext) { md5_init(&mContext->md5); }

TMd5Stream::~TMd5Stream() = default;

void TMd5Stream::Add(const void* data, size_t size) {
  md5_update(&mContext->md5, size, static_cast<const uint8_t*>(data));
}

TMd5Checksum TMd5Stream::Finish() {
  TMd5Checksum digest;
  // Nettle writes 16 bytes, so the zero after them stays, and it resets the context, so the stream
  // then starts a new digest.
  md5_digest(&mContext->md5, MD5_DIGEST_SIZE, digest.mBytes);
  return digest;
}

namespace {

// The value of each byte as a hexadecimal digit, -1 for the others: a
// table, since digests are random and tests on ranges mispredict.
struct THexTable {
  int8_t value[256];
  THexTable() {
    for (int8_t& v : value) v = -1;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<int8_t>(c - 'A' + 10);
  }
};
const THexTable kHex;

// The cast matters where char is signed: a byte above 127 would give a negative index.
int HexValue(char c) { return kHex.value[static_cast<unsigned char>(c)]; }

}  // namespace

bool TMd5Checksum::LoadFromBuffer(const char* text) {
  if (!text) return false;
  // Collected apart, so that a bad digit halfway leaves mBytes as it was.
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) {
    // A shorter text ends in its NUL, which is no digit: nothing past it is read.
    const int high = HexValue(text[2 * i]);
    if (high < 0) return false;
    const int low = HexValue(text[2 * i + 1]);
    if (low < 0) return false;
    // For "a7" high is 10 and low is 7, which gives 0xa7, or 167.
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  std::memcpy(mBytes, bytes, 16);
  return true;
}

TMd5Checksum::operator QL51::str() const {
  char text[kTextLength + 1];
  // Each call also writes a NUL that the next pair overwrites; the last one lands in text[32] and
  // ends the string.
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", mBytes[i]);
  return QL51::str(text);
}

bool TMd5Checksum::operator==(const TMd5Checksum& other) const { return std::memcmp(mBytes, other.mBytes, 16) == 0; }

bool CalculateMD5Checksum(const QL51::str& path, TMd5Checksum* digest) {
  const QL51::str real = QL51::TFile::TranslateResource(path, false);
  if (real.empty()) return false;
  std::FILE* file = std::fopen(real.get_utf8(), "rb");
  if (!file) return false;
  TMd5Stream stream;
  std::vector<uint8_t> buffer(size_t(64) << 10);
  size_t count;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) stream.Add(buffer.data(), count);
  // fread returns 0 both at the end and on an error, and only ferror tells a partly read file from
  // a whole one; it must be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  *digest = stream.Finish();
  return true;
}
