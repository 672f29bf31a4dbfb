/*
 * Turns a key text into a Blowfish key schedule once, in the constructor, and then uses it to
 * encrypt and decrypt buffers or texts, optionally wrapped in Base64. The binary calls return 0
 * when there is nothing more to do and otherwise a size the output buffer falls short of, so a
 * first call without a buffer asks for the size and a second does the work. EncryptStr makes both
 * calls itself, while the decrypting methods share the Decrypt helper. Completed operations leave
 * their size in lastSize.
 */
#include "zv/encrypt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/crypt/base64.h"
#include "core/crypt/blowfish.h"
#include "core/crypt/key_text.h"
#include "zv/diagnostic.h"

namespace QL51 {

struct TEncryptData {
  TBlowfish cipher;
  int lastSize = 0;
};

namespace {

const uint64_t kMaxSize = 0xFFFFFFFFu;

// Key material should not outlive the key schedule in freed memory.
template <typename Buffer>
void Wipe(Buffer& buffer) {
  if (buffer.empty()) return;
  // Volatile writes must be carried out, where plain stores to a buffer about to be freed could be
  // removed as dead.
  volatile char* p = reinterpret_cast<volatile char*>(&buffer[0]);
  for (size_t i = 0; i < buffer.size(); ++i) p[i] = 0;
}

std::string ToStd(const str& text) {
  const char* p = text.get_utf8();
  return p ? std::string(p, static_cast<size_t>(text.bytes())) : std::string();
}

bool DecodeCipherText(const void* data, unsigned int size, std::vector<unsigned char>& bytes) {
  bytes.assign(Base64DecodeGetLength(size), 0);
  unsigned long count = 0;
  if (!Base64Decode(bytes.data(), static_cast<const char*>(data), size, count)) {
    zvWriteError("TEncrypt: cipher text is not valid Base64");
    bytes.clear();
    return false;
  }
  bytes.resize(count);
  return true;
}

// Plain bytes of size bytes of cipher text (or characters of its Base64
// text); false, with plain empty, when the input does not decrypt.
bool Decrypt(const TBlowfish& cipher, const void* data, unsigned int size, bool base64,
             std::vector<unsigned char>& plain) {
  plain.clear();
  // Declared outside the branch because data points into it until DecryptString has run.
  std::vector<unsigned char> decoded;
  if (base64) {
    if (!DecodeCipherText(data, size, decoded)) return false;
    data = decoded.data();
    size = static_cast<unsigned int>(decoded.size());
  }
  if (!cipher.DecryptString(data, size, plain)) {
    zvWriteError("TEncrypt: cipher text does not decrypt (wrong key or damaged data)");
    return false;
  }
  return true;
}

}  // namespace

TEncrypt::TEncrypt(const str& key, bool keyAsGiven) : mData(new TEncryptData) {
  std::string given = ToStd(key);
  if (keyAsGiven && given.empty()) {
    zvWriteWarning("TEncrypt: empty key text, the default key text is used");
  }
  std::string text = zvPrepareKeyText(given, keyAsGiven);
  // Keyed from the whole decode buffer: bytes that stand for "=" take part as
  // zeros, which is what data stored under this key was made with.
  std::vector<unsigned char> keyBytes(Base64DecodeGetLength(text.size()), 0);
  Base64DecodeLoose(keyBytes.data(), text.data(), text.size());
  mData->cipher.Init(keyBytes.data(), static_cast<int>(keyBytes.size()));
  Wipe(keyBytes);
  Wipe(text);
  if (!given.empty()) Wipe(given);
}

TEncrypt::~TEncrypt() = default;

int TEncrypt::GetLastSize() const { return mData->lastSize; }

unsigned int TEncrypt::EncryptBinary(const void* data, unsigned int size, void* out,
                                     unsigned int outSize, bool base64) {
  // Padding adds 1 to 8 bytes, so 13 bytes become 16 and 16 become 24. The sum is 64-bit because a
  // size near the unsigned limit would wrap in 32 bits.
  const uint64_t padded = uint64_t(size) / 8 * 8 + 8;
  // Base64 writes 4 characters for every 3 bytes begun, plus a NUL: 16 padded bytes need (16 + 2)
  // / 3 * 4 + 1 = 25.
  const uint64_t needed = base64 ? (padded + 2) / 3 * 4 + 1 : padded;
  if (needed > kMaxSize) {
    zvWriteError("TEncrypt: data too large to encrypt");
    return static_cast<unsigned int>(kMaxSize);
  }
  if (out == nullptr || outSize < needed) return static_cast<unsigned int>(needed);

  const std::vector<unsigned char> cipher = mData->cipher.EncryptString(data, size);
  if (base64) {
    char* text = static_cast<char*>(out);
    const unsigned long written = Base64Encode(text, cipher.data(), cipher.size());
    text[written] = '\0';
  } else {
    std::memcpy(out, cipher.data(), cipher.size());
  }
  mData->lastSize = static_cast<int>(needed);
  return 0;
}

unsigned int TEncrypt::DecryptBinary(const void* data, unsigned int size, void* out,
                                     unsigned int outSize, bool base64, bool& ok) {
  std::vector<unsigned char> plain;
  ok = Decrypt(mData->cipher, data, size, base64, plain);
  // An empty result means either a failed decryption or a cipher text of padding alone; both
  // return 0, and only ok tells them apart.
  if (plain.empty()) {
    mData->lastSize = 0;
    return 0;
  }
  const unsigned int plainSize = static_cast<unsigned int>(plain.size());
  // Nothing is copied and lastSize stays as it was, though ok is already true. The size is known
  // only after decrypting, so a sizing call does the complete work.
  if (out == nullptr || outSize < plainSize) return plainSize;
  std::memcpy(out, plain.data(), plain.size());
  mData->lastSize = static_cast<int>(plainSize);
  return 0;
}

unsigned int TEncrypt::DecryptBinary(const void* data, unsigned int size, void* out,
                                     unsigned int outSize, bool base64) {
  bool ok = false;
  return DecryptBinary(data, size, out, outSize, base64, ok);
}

str TEncrypt::EncryptStr(const str& text) {
  const std::string plain = ToStd(text);
  // The NUL is encrypted too, which lets DecryptStr find the end of the text; an empty text
  // therefore still encrypts one byte.
  const unsigned int size = static_cast<unsigned int>(plain.size() + 1);
  const unsigned int needed = EncryptBinary(plain.c_str(), size, nullptr, 0, true);
  std::vector<char> buffer(needed);
  if (EncryptBinary(plain.c_str(), size, buffer.data(), needed, true) != 0) return str();
  return str(buffer.data(), needed - 1);
}

str TEncrypt::DecryptStr(const str& text, bool& ok) {
  const std::string cipher = ToStd(text);
  std::vector<unsigned char> plain;
  ok = Decrypt(mData->cipher, cipher.data(), static_cast<unsigned int>(cipher.size()), true, plain);
  mData->lastSize = static_cast<int>(plain.size());
  // The text ends at the first zero byte, or after the last byte when there is none, while
  // lastSize counts all the decrypted bytes.
  const auto end = std::find(plain.begin(), plain.end(), 0);
  if (end == plain.begin()) return str();
  return str(reinterpret_cast<const char*>(plain.data()),
             static_cast<unsigned long>(end - plain.begin()));
}

str TEncrypt::DecryptStr(const str& text) {
  bool ok = false;
  return DecryptStr(text, ok);
}

}  // namespace QL51
