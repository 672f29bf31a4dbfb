// The Blowfish block cipher (16 rounds, 64-bit blocks) with the byte-buffer
// form the engine's cipher service stores: ECB blocks, each half read
// big-endian, padded with n bytes of value n (1 to 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBlowfish {
 public:
  // The published initial values: the fractional hexadecimal digits of pi.
  static const uint32_t KP[18];
  static const uint32_t KS0[256];
  static const uint32_t KS1[256];
  static const uint32_t KS2[256];
  static const uint32_t KS3[256];

  // Keyed with no key bytes until Init runs.
  TBlowfish();

  // The key bytes are taken cyclically; an empty key leaves them out.
  void Init(const unsigned char* key, int length);

  void Encrypt(uint32_t* left, uint32_t* right) const;
  void Decrypt(uint32_t* left, uint32_t* right) const;

  // Pads and encrypts; the result's size is the next multiple of 8 above
  // length (a whole block of padding when length is one already).
  std::vector<unsigned char> EncryptString(const void* data, size_t length) const;
  // Decrypts and strips the padding. False, with plain emptied, unless the
  // length is a non-zero multiple of 8 and the last n bytes all hold n, 1 to 8:
  // a wrong key or damaged data shows up here instead of as garbage.
  bool DecryptString(const void* data, size_t length, std::vector<unsigned char>& plain) const;

 private:
  uint32_t F(uint32_t x) const;
  // Fills table with successive encryptions, each starting from the last.
  void processTable(uint32_t& left, uint32_t& right, uint32_t* table, int count);

  uint32_t mP[18];
  uint32_t mS[4][256];
};
