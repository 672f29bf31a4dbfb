// Feeds arbitrary bytes to the cipher service's decoders. The first byte
// picks the path; the rest is the input. Whatever decrypts must be exactly
// what encrypting its plain bytes gives back, since ECB with count padding
// has one cipher text per plain text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/crypt/base64.h"
#include "fuzz_support.h"
#include "zv/encrypt.h"

namespace {

QL51::TEncrypt& Cipher() {
  static QL51::TEncrypt cipher("fuzzKeyAAAAA", false);
  return cipher;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const void* a, const void* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

void FuzzBase64(const char* text, size_t n) {
  std::vector<unsigned char> loose(QL51::Base64DecodeGetLength(n));
  QL51::Base64DecodeLoose(loose.data(), text, n);
  std::vector<unsigned char> plain(QL51::Base64DecodeGetLength(n));
  unsigned long count = 0;
  if (!QL51::Base64Decode(plain.data(), text, n, count)) {
    Check(count == 0);
    return;
  }
  Check(count <= plain.size());
  plain.resize(count);
  // Well-formed text reads the same either way.
  Check(Same(plain.data(), loose.data(), count));
  std::vector<char> again(QL51::Base64EncodeGetLength(count));
  const unsigned long length = QL51::Base64Encode(again.data(), plain.data(), count);
  std::vector<unsigned char> back(QL51::Base64DecodeGetLength(length));
  unsigned long backCount = 0;
  Check(QL51::Base64Decode(back.data(), again.data(), length, backCount));
  Check(backCount == count && Same(back.data(), plain.data(), count));
}

void FuzzBinary(const unsigned char* data, size_t n, bool base64) {
  QL51::TEncrypt& cipher = Cipher();
  const unsigned int size = static_cast<unsigned int>(n);
  bool ok = false;
  const unsigned int needed = cipher.DecryptBinary(data, size, nullptr, 0, base64, ok);
  if (!ok || needed == 0) return;
  std::vector<unsigned char> plain(needed);
  Check(cipher.DecryptBinary(data, size, plain.data(), needed, base64, ok) == 0 && ok);
  Check(cipher.GetLastSize() == static_cast<int>(needed));

  const unsigned int cipherSize = cipher.EncryptBinary(plain.data(), needed, nullptr, 0, false);
  std::vector<unsigned char> again(cipherSize);
  Check(cipher.EncryptBinary(plain.data(), needed, again.data(), cipherSize, false) == 0);
  if (!base64) {
    Check(again.size() == n && Same(again.data(), data, n));
  } else {
    std::vector<unsigned char> decoded(QL51::Base64DecodeGetLength(n));
    unsigned long count = 0;
    Check(QL51::Base64Decode(decoded.data(), reinterpret_cast<const char*>(data), n, count));
    Check(count == again.size() && Same(decoded.data(), again.data(), count));
  }
}

void FuzzStr(const char* text, size_t n) {
  // The engine string ends at a zero byte, as any text read from a file does.
  const QL51::str input(text, static_cast<unsigned long>(strnlen(text, n)));
  bool ok = false;
  const QL51::str plain = Cipher().DecryptStr(input, ok);
  if (ok && plain.bytes() > 0) {
    bool again = false;
    Check(Cipher().DecryptStr(Cipher().EncryptStr(plain), again) == plain && again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  if (size == 0) return 0;
  const unsigned char* rest = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 4) {
    case 0:
      FuzzBase64(reinterpret_cast<const char*>(rest), n);
      break;
    case 1:
      FuzzBinary(rest, n, false);
      break;
    case 2:
      FuzzBinary(rest, n, true);
      break;
    default:
      FuzzStr(reinterpret_cast<const char*>(rest), n);
      break;
  }
  return 0;
}
