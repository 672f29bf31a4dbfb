// An MD5 digest (16 bytes) with its text form of 32 lower-case hexadecimal
// digits, and the digest of a file named by its virtual name. The content
// updater checks every downloaded file and its manifest with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "zv/str.h"

class TMd5Checksum {
 public:
  static constexpr int kTextLength = 32;

  // All zero bytes.
  TMd5Checksum();
  // The digest of the bytes.
  static TMd5Checksum Of(const void* data, size_t size);

  // Reads the first 32 characters of `text` as 16 hexadecimal pairs (either
  // letter case). False, leaving the digest unchanged, when the text is
  // shorter or any of them is no hexadecimal digit.
  bool LoadFromBuffer(const char* text);

  // 32 lower-case hexadecimal digits, high nibble first.
  operator QL51::str() const;
  const uint8_t* Bytes() const { return mBytes; }
  bool operator==(const TMd5Checksum& other) const;
  bool operator!=(const TMd5Checksum& other) const { return !(*this == other); }

 private:
  friend class TMd5Stream;
  // The digest and a zero after it.
  uint8_t mBytes[17];
};

// The digest of bytes that come in pieces, so that a file is digested while
// it is read or copied block by block.
class TMd5Stream {
 public:
  TMd5Stream();
  ~TMd5Stream();
  TMd5Stream(const TMd5Stream&) = delete;
  TMd5Stream& operator=(const TMd5Stream&) = delete;

  void Add(const void* data, size_t size);
  // The digest of everything added.
  TMd5Checksum Finish();

 private:
  struct TContext;
  std::unique_ptr<TContext> mContext;
};

// The digest of the file behind the virtual name, read as raw bytes. False,
// leaving `digest` untouched, when the file cannot be opened.
bool CalculateMD5Checksum(const QL51::str& path, TMd5Checksum* digest);
