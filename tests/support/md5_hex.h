// The MD5 of a text as 32 lower-case hexadecimal digits, computed with nettle
// for tests to compare the program's digests with. Header-only.
#pragma once

#include <nettle/md5.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zvtest {

inline std::string Md5Hex(const std::string& text) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, sizeof digest, digest);
  std::string hex;
  char pair[3];
  for (uint8_t byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace zvtest
