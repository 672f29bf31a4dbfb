/*
 * Derives a device's code, compares an entered code with it and stores the outcome as the
 * cheat-mode setting. An empty code, key or computer id is never valid.
 */
#include "core/platform/cheat_code.h"

#include <nettle/md5.h>

#include <cctype>
#include <cstring>
#include <string>

#include "zv/platform.h"

namespace QL51 {

str zvDeveloperCheatCode(const str& applicationKey, const str& computerId) {
  if (applicationKey.empty() || computerId.empty()) return str();
  const std::string text = std::string(applicationKey.get_utf8()) + ":" + computerId.get_utf8();
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, sizeof digest, digest);
  static const char kHex[] = "0123456789abcdef";
  char code[17];
  // Uses the first 8 digest bytes, two digits each with the high half first: byte 0x3A gives "3a".
  for (int i = 0; i < 8; ++i) {
    code[2 * i] = kHex[digest[i] >> 4];
    code[2 * i + 1] = kHex[digest[i] & 15];
  }
  code[16] = '\0';
  return str(code);
}

bool zvIsValidCheatCode(const str& code, const str& applicationKey, const str& computerId) {
  if (code.empty()) return false;
  const str expected = zvDeveloperCheatCode(applicationKey, computerId);
  // The lengths must match first, because the loop reads the entered code at each index of the
  // expected one.
  if (expected.empty() || code.bytes() != expected.bytes()) return false;
  const char* a = code.get_utf8();
  const char* b = expected.get_utf8();
  for (size_t i = 0; i < std::strlen(b); ++i) {
    // Only the entered code is lowered, as the expected one is made of lowercase digits.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

void TPlatform::EvaluateCheatMode() {
  const bool valid = zvIsValidCheatCode(GetConfig("cheatcode", str()), GetConfig(kEncryptionKey, str()),
                                        GetConfig(kComputerId, str()));
  SetConfig(kCheatMode, valid ? "1" : "0");
}

}  // namespace QL51
