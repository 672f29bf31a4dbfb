/*
 * Implements the Blowfish block cipher and applies it to byte strings of any length. Init sets the
 * key before any encrypting or decrypting: it mixes the key into the subkeys and then lets the
 * cipher rewrite its own tables. EncryptString pads to whole 8-byte blocks, and DecryptString
 * reverses that and checks the padding. Neither changes the tables, so one keyed object can serve
 * many calls.
 */
#include "core/crypt/blowfish.h"

#include <cstring>

namespace {

const size_t kBlock = 8;

// Takes the most significant byte first, so the result is the same on any machine.
uint32_t BytesTo32bits(const unsigned char* b) {
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

void Bits32ToBytes(uint32_t v, unsigned char* b) {
  b[0] = static_cast<unsigned char>(v >> 24);
  b[1] = static_cast<unsigned char>(v >> 16);
  b[2] = static_cast<unsigned char>(v >> 8);
  b[3] = static_cast<unsigned char>(v);
}

}  // namespace

TBlowfish::TBlowfish() { Init(nullptr, 0); }

// Starts from the constant tables each time, so nothing of an earlier key remains. A short key
// repeats: the bytes a, b, c give the words abca, bcab and so on.
void TBlowfish::Init(const unsigned char* key, int length) {
  std::memcpy(mP, KP, sizeof mP);
  std::memcpy(mS[0], KS0, sizeof mS[0]);
  std::memcpy(mS[1], KS1, sizeof mS[1]);
  std::memcpy(mS[2], KS2, sizeof mS[2]);
  std::memcpy(mS[3], KS3, sizeof mS[3]);
  if (key != nullptr && length > 0) {
    int pos = 0;
    for (uint32_t& p : mP) {
      uint32_t word = 0;
      for (int k = 0; k < 4; ++k) {
        word = (word << 8) | key[pos];
        pos = (pos + 1) % length;
      }
      p ^= word;
    }
  }
  // Both halves carry over from table to table, so the order, mP first and then the four boxes,
  // decides the result.
  uint32_t left = 0, right = 0;
  processTable(left, right, mP, 18);
  for (auto& box : mS) processTable(left, right, box, 256);
}

void TBlowfish::processTable(uint32_t& left, uint32_t& right, uint32_t* table, int count) {
  for (int i = 0; i < count; i += 2) {
    Encrypt(&left, &right);
    table[i] = left;
    table[i + 1] = right;
  }
}

uint32_t TBlowfish::F(uint32_t x) const {
  return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xFF]) ^ mS[2][(x >> 8) & 0xFF]) + mS[3][x & 0xFF];
}

void TBlowfish::Encrypt(uint32_t* left, uint32_t* right) const {
  uint32_t l = *left ^ mP[0];
  uint32_t r = *right;
  for (int i = 1; i <= 15; i += 2) {
    r ^= F(l) ^ mP[i];
    l ^= F(r) ^ mP[i + 1];
  }
  *left = r ^ mP[17];
  *right = l;
}

// The same rounds as Encrypt, with the subkeys taken from 17 down to 0.
void TBlowfish::Decrypt(uint32_t* left, uint32_t* right) const {
  uint32_t l = *left ^ mP[17];
  uint32_t r = *right;
  for (int i = 16; i >= 2; i -= 2) {
    r ^= F(l) ^ mP[i];
    l ^= F(r) ^ mP[i - 1];
  }
  *left = r ^ mP[0];
  *right = l;
}

// 5 bytes get three bytes of value 3; 8 bytes get a whole block of 8s, so there is always padding
// to remove.
std::vector<unsigned char> TBlowfish::EncryptString(const void* data, size_t length) const {
  const size_t pad = kBlock - length % kBlock;
  std::vector<unsigned char> out(length + pad, static_cast<unsigned char>(pad));
  if (length > 0) std::memcpy(out.data(), data, length);
  for (size_t at = 0; at < out.size(); at += kBlock) {
    uint32_t l = BytesTo32bits(&out[at]);
    uint32_t r = BytesTo32bits(&out[at + 4]);
    Encrypt(&l, &r);
    Bits32ToBytes(l, &out[at]);
    Bits32ToBytes(r, &out[at + 4]);
  }
  return out;
}

bool TBlowfish::DecryptString(const void* data, size_t length,
                              std::vector<unsigned char>& plain) const {
  plain.clear();
  if (length == 0 || length % kBlock != 0) return false;
  plain.resize(length);
  std::memcpy(plain.data(), data, length);
  for (size_t at = 0; at < length; at += kBlock) {
    uint32_t l = BytesTo32bits(&plain[at]);
    uint32_t r = BytesTo32bits(&plain[at + 4]);
    Decrypt(&l, &r);
    Bits32ToBytes(l, &plain[at]);
    Bits32ToBytes(r, &plain[at + 4]);
  }
  const unsigned char pad = plain[length - 1];
  bool valid = pad >= 1 && pad <= kBlock;
  // The length is at least 8 here, so stepping back up to 8 bytes stays inside the buffer.
  for (size_t i = 1; valid && i <= pad; ++i) valid = plain[length - i] == pad;
  if (!valid) {
    plain.clear();
    return false;
  }
  plain.resize(length - pad);
  return true;
}
