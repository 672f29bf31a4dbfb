// The cipher service under every value the engine stores for the player:
// Blowfish in ECB blocks with count-valued padding, keyed once from the
// application key text, over byte buffers (optionally as Base64 text) and
// engine strings. Decryption checks the padding and the Base64 text, so a
// wrong key or damaged data is reported as a failure, not returned as bytes.
#pragma once

#include <memory>

#include "zv/str.h"

namespace QL51 {

struct TEncryptData;

class TEncrypt {
 public:
  // The key text is prepared as the "encryption" setting asks: "morethan12"
  // uses it as given, anything else folds it into 12 Base64 characters.
  explicit TEncrypt(const str& key);
  // The same with the choice made by the caller rather than the setting.
  TEncrypt(const str& key, bool keyAsGiven);
  ~TEncrypt();
  TEncrypt(const TEncrypt&) = delete;
  TEncrypt& operator=(const TEncrypt&) = delete;

  // Sizing protocol: when out is null or outSize is below the needed size,
  // nothing is written and the needed size is returned; otherwise the output
  // is written, the last size set and 0 returned. The needed size is the
  // padded length, or with base64 the text length plus a terminating zero.
  unsigned int EncryptBinary(const void* data, unsigned int size, void* out, unsigned int outSize,
                             bool base64);
  // The same protocol for the plain size. Input is size bytes of cipher text,
  // or with base64 size characters of its text; out may be the input buffer.
  // An empty plain result, and input that does not decrypt, write nothing,
  // set the last size to 0 and return 0: ok tells the two apart.
  unsigned int DecryptBinary(const void* data, unsigned int size, void* out, unsigned int outSize,
                             bool base64, bool& ok);
  unsigned int DecryptBinary(const void* data, unsigned int size, void* out, unsigned int outSize,
                             bool base64);
  // The size recorded by the last binary operation that wrote its output;
  // 0 after construction and after an empty or failed decryption.
  int GetLastSize() const;

  // The text with its terminating zero, encrypted, as Base64 text.
  str EncryptStr(const str& text);
  // The inverse of EncryptStr, up to the first zero byte; the empty text when
  // the input does not decrypt (ok false).
  str DecryptStr(const str& text, bool& ok);
  str DecryptStr(const str& text);

 private:
  std::unique_ptr<TEncryptData> mData;
};

}  // namespace QL51
