/*
 * Checks the encryption code from the bottom up: the Blowfish block cipher, padded ECB on top of
 * it, Base64, the folding of key text, and finally TEncrypt, which joins them. Expected cipher
 * text comes from fixed tables or from nettle, so a mistake made alike in encrypting and
 * decrypting still shows. The helpers convert between hex, bytes and Base64 text and run
 * TEncrypt's two-call sizing protocol. A TEncrypt object remembers the size of its last result, so
 * the order of calls on one object matters where GetLastSize is checked. Random input comes from
 * fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>
#include <nettle/blowfish.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/crypt/base64.h"
#include "core/crypt/blowfish.h"
#include "core/crypt/key_text.h"
#include "support/debug_capture.h"
#include "zv/encrypt.h"
#include "zv/platform.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits at a time and stops at the terminating zero; an odd last digit is dropped, so
// "4EF" gives the single byte 0x4E.
Bytes BytesFromHex(const char* hex) {
  Bytes out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
    out.push_back(static_cast<unsigned char>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
  }
  return out;
}

// Reads four bytes big-endian: 01 23 45 67 becomes 0x01234567. The casts come before the shifts
// because a byte of 128 or more shifted by 24 would not fit a signed int. The caller must make
// sure that at + 3 lies inside the vector.
uint32_t Word(const Bytes& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         uint32_t(b[at + 3]);
}

// Keeps the low eight bits of each draw. The generator is shared by reference, so an added or
// removed call changes the bytes of the calls after it.
Bytes RandomBytes(std::mt19937& gen, size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<unsigned char>(gen());
  return out;
}

std::string Encode(const Bytes& in) {
  // The buffer is sized by the length function and then cut to the count the encoder returns, so a
  // disagreement between the two shows up as a wrong text length.
  std::string out(QL51::Base64EncodeGetLength(in.size()), '?');
  out.resize(QL51::Base64Encode(&out[0], in.data(), in.size()));
  return out;
}

// Strict decode; the flag tells whether the text was accepted.
Bytes Decode(const std::string& text, bool* ok = nullptr) {
  // The spare byte keeps the buffer non-empty for an empty text, and the 0xEE filling makes a
  // stray write visible after a rejection.
  Bytes out(QL51::Base64DecodeGetLength(text.size()) + 1, 0xEE);
  // Starts at a value other than 0, so the check below shows that a rejection sets the count
  // itself.
  unsigned long count = 99;
  const bool accepted = QL51::Base64Decode(out.data(), text.data(), text.size(), count);
  if (ok) *ok = accepted;
  if (!accepted) {
    EXPECT_EQ(count, 0u);
    for (unsigned char b : out) EXPECT_EQ(b, 0xEE) << "a rejected text must write nothing";
  }
  // The count leaves out what padding stands for, so "Zg==" shrinks to one byte. A rejected text
  // gives an empty vector, just as an empty text does; only the flag tells them apart.
  out.resize(count);
  return out;
}

}  // namespace

// The classic table of 8-byte key, plain and cipher blocks, read big-endian
// with the left half first.
TEST(Blowfish, MatchesPublishedEcbVectors) {
  struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Vector vectors[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
      {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
      {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
      {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
      {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
      {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
      {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
      {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
      {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
      {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
      {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
      {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
      {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
      {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
      {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
      {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
      {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
      {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
      {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
      {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
      {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
      {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
      {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
      {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
      {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
      {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
  };
  for (const Vector& v : vectors) {
    const Bytes key = BytesFromHex(v.key), plain = BytesFromHex(v.plain), cipher = BytesFromHex(v.cipher);
    TBlowfish bf;
    // The key schedule must be set before either direction is used.
    bf.Init(key.data(), static_cast<int>(key.size()));
    uint32_t l = Word(plain, 0), r = Word(plain, 4);
    bf.Encrypt(&l, &r);
    EXPECT_EQ(l, Word(cipher, 0)) << v.key << " " << v.plain;
    EXPECT_EQ(r, Word(cipher, 4)) << v.key << " " << v.plain;
    // Both calls work in place, so decryption starts from the cipher halves just checked and must
    // restore the plain ones.
    bf.Decrypt(&l, &r);
    EXPECT_EQ(l, Word(plain, 0));
    EXPECT_EQ(r, Word(plain, 4));
  }
}

// Padded ECB over many keys and lengths against an independent cipher.
TEST(Blowfish, AgreesWithNettleOverKeysAndLengths) {
  std::mt19937 gen(7);
  // 8 and 56 bytes are the shortest and longest keys nettle takes; 9 and 33 do not divide into
  // whole 4-byte words, so the key has to wrap around in the middle of one.
  for (size_t keyLen : {8u, 9u, 12u, 16u, 33u, 56u}) {
    for (int round = 0; round < 4; ++round) {
      const Bytes key = RandomBytes(gen, keyLen);
      blowfish_ctx ctx;
      if (!blowfish_set_key(&ctx, key.size(), key.data())) continue;  // weak key
      TBlowfish bf;
      bf.Init(key.data(), static_cast<int>(key.size()));
      // The lengths sit on and next to block edges, where the amount of padding jumps from 1 to 8.
      for (size_t len : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 1000u}) {
        const Bytes plain = RandomBytes(gen, len);
        const Bytes cipher = bf.EncryptString(plain.data(), plain.size());
        Bytes padded = plain;
        // Padding is added even to whole blocks. Length 9 grows to 16 with seven bytes of 7;
        // length 8 grows to 16 with eight bytes of 8.
        padded.resize(len / 8 * 8 + 8, static_cast<unsigned char>(8 - len % 8));
        Bytes expected(padded.size());
        // nettle encrypts whole blocks and adds no padding, so the input has to be padded
        // beforehand.
        blowfish_encrypt(&ctx, padded.size(), expected.data(), padded.data());
        ASSERT_EQ(cipher, expected) << "key " << keyLen << " length " << len;

        Bytes back;
        ASSERT_TRUE(bf.DecryptString(cipher.data(), cipher.size(), back));
        ASSERT_EQ(back, plain);
      }
    }
  }
}

// Checks the length rule and then the pad bytes: 15 bytes still fit two blocks with one byte of 1,
// while 16 bytes need a third block made up of eight bytes of 8.
TEST(Blowfish, PaddingFillsUpToAWholeBlock) {
  TBlowfish bf;
  const unsigned char key[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  bf.Init(key, sizeof key);
  struct Case {
    size_t plain;
    size_t cipher;
  };
  for (Case c : {Case{0, 8}, Case{1, 8}, Case{7, 8}, Case{8, 16}, Case{15, 16}, Case{16, 24}}) {
    const Bytes plain(c.plain, 'x');
    const Bytes cipher = bf.EncryptString(plain.data(), plain.size());
    ASSERT_EQ(cipher.size(), c.cipher) << c.plain;
    // Undo the blocks by hand to see the pad bytes themselves.
    Bytes raw = cipher;
    // In ECB no block depends on another, so each can be decrypted alone, without carrying
    // anything over.
    for (size_t at = 0; at < raw.size(); at += 8) {
      uint32_t l = Word(raw, at), r = Word(raw, at + 4);
      bf.Decrypt(&l, &r);
      for (int k = 0; k < 4; ++k) {
        // The reverse of Word: k = 0 takes the top byte with a shift of 24, k = 3 the lowest with
        // a shift of 0.
        raw[at + k] = static_cast<unsigned char>(l >> (24 - 8 * k));
        raw[at + 4 + k] = static_cast<unsigned char>(r >> (24 - 8 * k));
      }
    }
    for (size_t i = c.plain; i < raw.size(); ++i) EXPECT_EQ(raw[i], c.cipher - c.plain);
  }
}

// A block whose decryption is the given bytes, for damaging the padding.
static Bytes EncryptRaw(const TBlowfish& bf, Bytes plain) {
  // The length must be a multiple of 8, since Word would read past the end of a shorter last
  // block. The vector is a copy, so the caller's bytes stay as they were.
  for (size_t at = 0; at < plain.size(); at += 8) {
    uint32_t l = Word(plain, at), r = Word(plain, at + 4);
    bf.Encrypt(&l, &r);
    for (int k = 0; k < 4; ++k) {
      plain[at + k] = static_cast<unsigned char>(l >> (24 - 8 * k));
      plain[at + 4 + k] = static_cast<unsigned char>(r >> (24 - 8 * k));
    }
  }
  return plain;
}

// Encrypting chosen bytes without adding padding controls exactly what DecryptString finds at the
// end of the last block. The second part varies only the length passed in.
TEST(Blowfish, RejectsBadLengthsAndPadding) {
  TBlowfish bf;
  const unsigned char key[] = {9, 8, 7, 6, 5, 4, 3, 2};
  bf.Init(key, sizeof key);
  struct Case {
    const char* what;
    // The whole decrypted block, pad bytes included; the plain field below is the length left once
    // they are removed, and 0 for a rejected case.
    Bytes decrypted;
    bool ok;
    size_t plain;
  };
  const Case cases[] = {
      {"one pad block", Bytes(8, 8), true, 0},
      {"pad of 1", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 1}, true, 7},
      {"pad of 3", {'a', 'b', 'c', 'd', 'e', 3, 3, 3}, true, 5},
      {"last byte 0", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0}, false, 0},
      {"pad above 8", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 9}, false, 0},
      {"pad of 128", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 128}, false, 0},
      {"pad bytes differ", {'a', 'b', 'c', 'd', 'e', 2, 3, 3}, false, 0},
      {"pad longer than a block", {1, 2, 3, 4, 5, 6, 7, 8, 12, 12, 12, 12, 12, 12, 12, 12}, false,
       0},
  };
  for (const Case& c : cases) {
    const Bytes cipher = EncryptRaw(bf, c.decrypted);
    // Starts with three bytes in it, so both a rejection and an empty result must clear the output
    // instead of leaving old content.
    Bytes plain{1, 2, 3};
    EXPECT_EQ(bf.DecryptString(cipher.data(), cipher.size(), plain), c.ok) << c.what;
    EXPECT_EQ(plain.size(), c.plain) << c.what;
  }

  // Sixteen bytes encrypt to 24, so the lengths 12 and 23 stay inside the buffer. Length 0 is
  // refused although it divides by 8, because even an empty plain text encrypts to one block.
  const Bytes good = bf.EncryptString("sixteen bytes ok", 16);
  Bytes plain;
  EXPECT_FALSE(bf.DecryptString(good.data(), 0, plain)) << "empty input";
  EXPECT_FALSE(bf.DecryptString(good.data(), 12, plain)) << "not a multiple of 8";
  EXPECT_FALSE(bf.DecryptString(good.data(), 23, plain)) << "truncated";
}

TEST(Base64, LengthsAndRoundTrips) {
  // Encoding rounds up to whole groups: 1 to 3 bytes take four characters, 4 bytes take eight.
  EXPECT_EQ(QL51::Base64EncodeGetLength(0), 0u);
  EXPECT_EQ(QL51::Base64EncodeGetLength(1), 4u);
  EXPECT_EQ(QL51::Base64EncodeGetLength(3), 4u);
  EXPECT_EQ(QL51::Base64EncodeGetLength(4), 8u);
  // The decoded length is an upper bound taken from the text length alone: five characters count
  // as two started groups, hence 6. The real size is the count the decoder reports.
  EXPECT_EQ(QL51::Base64DecodeGetLength(5), 6u);
  EXPECT_EQ(QL51::Base64DecodeGetLength(8), 6u);

  const struct {
    const char* plain;
    const char* text;
  } known[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
               {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& k : known) {
    const Bytes plain(k.plain, k.plain + std::strlen(k.plain));
    EXPECT_EQ(Encode(plain), k.text);
    EXPECT_EQ(Decode(k.text), plain);
  }

  std::mt19937 gen(3);
  // Lengths 0 to 69 pass through all three remainders of a division by 3, so texts with no, one
  // and two "=" all occur.
  for (size_t len = 0; len < 70; ++len) {
    const Bytes plain = RandomBytes(gen, len);
    const std::string text = Encode(plain);
    ASSERT_EQ(text.size(), QL51::Base64EncodeGetLength(len));
    bool ok = false;
    ASSERT_EQ(Decode(text, &ok), plain);
    ASSERT_TRUE(ok);
  }
}

// Covers the limits of strict decoding. Two characters carry 12 bits, enough for one byte, and
// three carry 18, enough for two; a single leftover character has only 6 and is refused.
TEST(Base64, RejectsMalformedText) {
  struct Case {
    const char* text;
    bool ok;
    const char* plain;
  };
  const Case cases[] = {
      {"QQ", true, "A"},          // a short last group counts as padded
      {"QUI", true, "AB"},
      {"Q", false, ""},           // one character cannot hold a byte
      {"QUJDR", false, ""},
      {"QQ==QQ==", false, ""},    // padding inside the text
      {"Q===", false, ""},
      {"====", false, ""},
      {"QU=D", false, ""},        // data after padding
      {"QUJD\n", false, ""},      // line breaks are not part of the text
      {"QU D", false, ""},
      {"QU-D", false, ""},        // outside the alphabet
      {"QU\xC3\xA9", false, ""},  // bytes of 128 and up
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a flag that was never set fails the case.
    bool ok = !c.ok;
    const Bytes plain = Decode(c.text, &ok);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(std::string(plain.begin(), plain.end()), c.plain) << c.text;
  }
}

// The loose decoder accepts what the strict one refuses, and the bytes it yields become the cipher
// key. Changing these results would change keys and leave existing cipher text unreadable.
TEST(Base64, LooseDecodingKeepsTheKeyReadingRules) {
  unsigned char out[12];
  std::memset(out, 0xEE, sizeof out);
  // Completed with "=" twice: one meaningful byte, three written.
  EXPECT_EQ(QL51::Base64DecodeLoose(out, "QQ", 2), 1u);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  // Each group ending in "==" takes two off the count, wherever it stands.
  EXPECT_EQ(QL51::Base64DecodeLoose(out, "QQ==QQ==", 8), 2u);
  // The second group is written at offset 3 although the returned count is 2 (6 less 2 for each
  // group). The count is therefore not the length of a gapless result.
  EXPECT_EQ(out[3], 'A');
  // Outside the alphabet reads as "/" (63).
  unsigned char bad[3], slash[3];
  // Four characters read as 63 give 24 set bits, so both buffers should hold three bytes of 0xFF.
  QL51::Base64DecodeLoose(bad, "-!*\xFF", 4);
  QL51::Base64DecodeLoose(slash, "////", 4);
  EXPECT_EQ(0, std::memcmp(bad, slash, 3));
}

// Folding keeps the first nine characters and fills up to twelve with "A", so "abc-!*defghij"
// becomes "abc-!*def" plus "AAA". With asGiven set the text passes through unchanged unless it is
// empty.
TEST(KeyText, FoldsAnyKeyIntoTwelveCharacters) {
  struct Case {
    const char* key;
    bool asGiven;
    const char* prepared;
  };
  const Case cases[] = {
      {"abc", false, "abcAAAAAAAAA"},                // filled with "A"
      {"abcdefghijklmnop", false, "abcdefghiAAA"},   // a longer key loses its tail
      {"abcdefghijkl", false, "abcdefghiAAA"},       // the last three are always "AAA"
      {"abcdefghiAAA", false, "abcdefghiAAA"},
      {"", false, "AAAAAAAAAAAA"},
      {"abc\xC3\xA9" "defghij", false, "AAAAAAAAAAAA"},  // not plain ASCII
      {"abc-!*defghij", false, "abc-!*defAAA"},      // outside the alphabet is kept
      {"abcdefghijklmnop", true, "abcdefghijklmnop"},
      {"abc\xC3\xA9", true, "abc\xC3\xA9"},
      {"", true, "AAAAAAAAAAAA"},                    // no key bytes at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QL51::zvPrepareKeyText(c.key, c.asGiven), c.prepared) << c.key << " " << c.asGiven;
  }
}

namespace {

// A 9-byte Blowfish key as a 12-character key text decodes to, for checking
// the service against nettle.
Bytes KeyBytes(const char* keyText) {
  // The decoder's count is ignored and the full group size kept. This suits key text in whole
  // groups without "=": twelve characters give 9 bytes, sixteen give 12.
  Bytes out(QL51::Base64DecodeGetLength(std::strlen(keyText)));
  QL51::Base64DecodeLoose(out.data(), keyText, std::strlen(keyText));
  return out;
}

Bytes NettleEcb(const Bytes& key, Bytes plain) {
  blowfish_ctx ctx;
  EXPECT_TRUE(blowfish_set_key(&ctx, key.size(), key.data()));
  // Ranges from 1 to 8 and is never 0: 11 bytes get five bytes of 5, an empty text gets eight
  // bytes of 8.
  const size_t pad = 8 - plain.size() % 8;
  plain.resize(plain.size() + pad, static_cast<unsigned char>(pad));
  Bytes out(plain.size());
  blowfish_encrypt(&ctx, plain.size(), out.data(), plain.data());
  return out;
}

// The first call, with no buffer, returns the size needed; the second, with exactly that much
// room, returns 0 for done. Success also changes the cipher's last size, which some tests use on
// purpose.
Bytes EncryptRawWith(QL51::TEncrypt& cipher, const Bytes& plain) {
  const unsigned int needed = cipher.EncryptBinary(plain.data(), plain.size(), nullptr, 0, false);
  Bytes out(needed);
  EXPECT_EQ(cipher.EncryptBinary(plain.data(), plain.size(), out.data(), needed, false), 0u);
  return out;
}

// As EncryptRawWith, but for Base64 text. The size asked for includes a terminating zero, which is
// checked and then removed so that the result holds only the text.
std::string EncryptTextWith(QL51::TEncrypt& cipher, const Bytes& plain) {
  const unsigned int needed = cipher.EncryptBinary(plain.data(), plain.size(), nullptr, 0, true);
  std::string out(needed, '?');
  EXPECT_EQ(cipher.EncryptBinary(plain.data(), plain.size(), &out[0], needed, true), 0u);
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

// Already in the folded form, so its bytes are the Blowfish key.
const char kCipherKey[] = "Zx9q+Lm2/AAA";

// The byte count is passed along so that a zero inside the string would not cut it short. A null
// pointer becomes an empty string, since std::string cannot be built from null.
std::string Text(const QL51::str& s) {
  const char* p = s.get_utf8();
  return p ? std::string(p, static_cast<size_t>(s.bytes())) : std::string();
}

}  // namespace

TEST(Encrypt, BinaryFormFollowsTheSizingProtocol) {
  QL51::TEncrypt cipher(kCipherKey, false);
  EXPECT_EQ(cipher.GetLastSize(), 0);
  struct Case {
    unsigned int plain;
    bool base64;
    // Padding comes first, then encoding, then the zero: 13 bytes pad to 16, which encode to 24
    // characters, plus one makes 25. An empty text gives 8, then 12, then 13.
    unsigned int needed;
  };
  for (Case c : {Case{0, false, 8}, Case{8, false, 16}, Case{13, false, 16}, Case{0, true, 13},
                 Case{8, true, 25}, Case{13, true, 25}}) {
    const Bytes plain(c.plain, 'p');
    // Holds less than the capacity named in the second call, which reaches 24; this works only
    // because a call offered too little room leaves the buffer alone.
    unsigned char probe[4];
    // Asking, or offering one byte too few, writes nothing and keeps the last size.
    EXPECT_EQ(cipher.EncryptBinary(plain.data(), c.plain, nullptr, 0, c.base64), c.needed);
    EXPECT_EQ(cipher.EncryptBinary(plain.data(), c.plain, probe, c.needed - 1, c.base64), c.needed);
    EXPECT_EQ(cipher.GetLastSize(), 0);
  }

  const Bytes plain = {'s', 'e', 'c', 'r', 'e', 't', 0, 1, 2, 3, 250};
  const Bytes raw = EncryptRawWith(cipher, plain);
  EXPECT_EQ(cipher.GetLastSize(), 16);
  const std::string text = EncryptTextWith(cipher, plain);
  // The last size counts the terminating zero that the helper removed, hence 25 here against 24
  // characters below.
  EXPECT_EQ(cipher.GetLastSize(), 25);
  EXPECT_EQ(text.size(), 24u);

  for (bool base64 : {false, true}) {
    const void* in = base64 ? static_cast<const void*>(text.data()) : raw.data();
    const unsigned int size = base64 ? text.size() : raw.size();
    bool ok = false;
    // The answer is the exact plain size, 11, not the padded 16. It depends on the pad bytes, so
    // even a call that only asks for the size reports through ok whether the input decrypts.
    EXPECT_EQ(cipher.DecryptBinary(in, size, nullptr, 0, base64, ok), plain.size());
    EXPECT_TRUE(ok);
    Bytes out(plain.size());
    // One byte too few is answered like a size request, with the size needed rather than an error.
    EXPECT_EQ(cipher.DecryptBinary(in, size, out.data(), out.size() - 1, base64), plain.size());
    EXPECT_EQ(cipher.DecryptBinary(in, size, out.data(), out.size(), base64, ok), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(cipher.GetLastSize(), static_cast<int>(plain.size()));
  }

  // In place, as a file reader decrypts a payload it has just read.
  Bytes buffer = raw;
  EXPECT_EQ(cipher.DecryptBinary(buffer.data(), buffer.size(), buffer.data(), buffer.size(), false),
            0u);
  // The buffer still has the cipher text's 16 bytes; only the first 11 are plain text.
  buffer.resize(cipher.GetLastSize());
  EXPECT_EQ(buffer, plain);
}

TEST(Encrypt, EmptyPlainTextIsOnePadBlock) {
  QL51::TEncrypt cipher(kCipherKey, false);
  const Bytes raw = EncryptRawWith(cipher, Bytes());
  EXPECT_EQ(raw, NettleEcb(KeyBytes(kCipherKey), Bytes()));
  // Leaves a last size of 8, so the 0 expected after the empty decryption must come from that
  // call.
  EncryptRawWith(cipher, Bytes(3, 'x'));
  ASSERT_EQ(cipher.GetLastSize(), 8);
  bool ok = false;
  // For an empty result, 0 is both the size needed and the sign of completion, so this call
  // finishes without a buffer. A failure returns 0 too, which makes ok the only way to tell them
  // apart.
  EXPECT_EQ(cipher.DecryptBinary(raw.data(), raw.size(), nullptr, 0, false, ok), 0u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(cipher.GetLastSize(), 0) << "an empty result leaves no stale size behind";

  const QL51::str text = cipher.EncryptStr("");
  EXPECT_EQ(text.bytes(), 12);
  EXPECT_EQ(Text(cipher.DecryptStr(text, ok)), "");
  EXPECT_TRUE(ok);
}

TEST(Encrypt, StringFormCarriesTheTerminatingZero) {
  QL51::TEncrypt cipher(kCipherKey, false);
  // Seven letters and the zero fill a block exactly, so a pad block follows and the text has 24
  // characters. Without the zero it would be 12, so this word tells the two forms apart.
  const char* plain = "unknown";
  const QL51::str text = cipher.EncryptStr(plain);
  // The text's bytes plus its zero, padded and encoded.
  const Bytes withZero(plain, plain + std::strlen(plain) + 1);
  EXPECT_EQ(Text(text), Encode(NettleEcb(KeyBytes(kCipherKey), withZero)));
  bool ok = false;
  EXPECT_EQ(Text(cipher.DecryptStr(text, ok)), plain);
  EXPECT_TRUE(ok);

  // Plain bytes end at the first zero.
  const Bytes embedded = {'a', 'b', 0, 'c', 'd'};
  // EncryptBinary takes the five bytes as they are, while DecryptStr reads its result as a string
  // that ends at the first zero.
  const std::string cut = EncryptTextWith(cipher, embedded);
  EXPECT_EQ(Text(cipher.DecryptStr(cut.c_str())), "ab");
}

TEST(Encrypt, KeysWithTheSameFirstNineCharactersAreOneKey) {
  const Bytes plain = {'v', 'a', 'l', 'u', 'e'};
  // Both fold to "abcdefghiAAA", so whatever follows the ninth character of a key has no effect in
  // this mode.
  QL51::TEncrypt longKey("abcdefghijklmnop", false), shortKey("abcdefghi", false);
  EXPECT_EQ(EncryptRawWith(longKey, plain), NettleEcb(KeyBytes("abcdefghiAAA"), plain));
  EXPECT_EQ(EncryptRawWith(shortKey, plain), NettleEcb(KeyBytes("abcdefghiAAA"), plain));

  // Taken as given, sixteen characters make a 12-byte key.
  QL51::TEncrypt asGiven("abcdefghijklmnop", true);
  ASSERT_EQ(KeyBytes("abcdefghijklmnop").size(), 12u);
  EXPECT_EQ(EncryptRawWith(asGiven, plain), NettleEcb(KeyBytes("abcdefghijklmnop"), plain));
}

TEST(Encrypt, TheEncryptionSettingChoosesHowTheKeyIsRead) {
  const Bytes plain = {'v', 'a', 'l', 'u', 'e'};
  const char* key = "abcdefghijklmnop";
  QL51::TEncrypt folded(key, false), given(key, true);
  const Bytes foldedCipher = EncryptRawWith(folded, plain);
  const Bytes givenCipher = EncryptRawWith(given, plain);
  // If both readings gave the same cipher text, the comparisons below could not tell which one was
  // chosen.
  ASSERT_NE(foldedCipher, givenCipher);

  // Each cipher is built under a different setting, yet all of them encrypt after the last change.
  // The results still differ, so the setting is applied when the object is constructed.
  QL51::TPlatform::SetConfig("encryption", "morethan12");
  QL51::TEncrypt underSetting(key);
  // Differs from the recognised value only in case and selects folding, so the comparison is
  // case-sensitive.
  QL51::TPlatform::SetConfig("encryption", "MoreThan12");
  QL51::TEncrypt otherValue(key);
  QL51::TPlatform::SetConfig("encryption", "");
  QL51::TEncrypt unset(key);
  EXPECT_EQ(EncryptRawWith(underSetting, plain), givenCipher);
  EXPECT_EQ(EncryptRawWith(otherValue, plain), foldedCipher);
  EXPECT_EQ(EncryptRawWith(unset, plain), foldedCipher);
}

TEST(Encrypt, WrongKeyOrDamagedCipherTextFails) {
  QL51::TEncrypt cipher(kCipherKey, false), other("OtherKeyAAAA", false);
  // 21 bytes pad to 24, so the last block holds five letters and three bytes of 3.
  const Bytes plain(21, 'q');
  const Bytes raw = EncryptRawWith(cipher, plain);
  const std::string text = EncryptTextWith(cipher, plain);

  struct Case {
    const char* what;
    Bytes raw;
  };
  Bytes flipped = raw;
  // With ECB this one bit garbles the last block alone, which is where the padding is checked.
  flipped.back() ^= 0x40;
  Bytes truncated(raw.begin(), raw.end() - 3);
  Bytes longer = raw;
  longer.push_back(0);
  const Case rawCases[] = {
      {"last block damaged", flipped},
      {"not whole blocks", truncated},
      {"a stray byte appended", longer},
      {"empty", Bytes()},
  };
  for (const Case& c : rawCases) {
    // Larger than any result here, so lack of room cannot explain an outcome, and the filling
    // shows whether a failed call wrote anything.
    Bytes out(64, 0xEE);
    bool ok = true;
    zvtest::DebugCapture capture;
    EncryptRawWith(cipher, plain);  // leaves a last size that a failure must clear
    EXPECT_EQ(cipher.DecryptBinary(c.raw.data(), c.raw.size(), out.data(), out.size(), false, ok),
              0u)
        << c.what;
    const std::string log = capture.Text();
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(cipher.GetLastSize(), 0) << c.what;
    EXPECT_EQ(out, Bytes(64, 0xEE)) << c.what;
    // rfind with position 0 returns 0 only when the log starts with the prefix. The successful
    // encryption above is captured as well, so it must print nothing ahead of the error.
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << c.what << ": " << log;
  }

  // The 24 cipher bytes encode to 32 characters without any "=". The first and third texts are
  // thus well-formed Base64 of 21 and 25 bytes, which are not whole blocks; the other two are
  // malformed as Base64.
  const std::string textCases[] = {
      text.substr(0, text.size() - 4),         // a block short
      text.substr(0, 10) + "*" + text.substr(11),  // outside the alphabet
      text + "QQ==",                           // padding, then more
      text.substr(0, 8) + "====" + text.substr(12),
  };
  for (const std::string& t : textCases) {
    bool ok = true;
    zvtest::DebugCapture capture;
    EXPECT_EQ(cipher.DecryptBinary(t.data(), t.size(), nullptr, 0, true, ok), 0u) << t;
    EXPECT_FALSE(ok) << t;
    EXPECT_EQ(Text(cipher.DecryptStr(t.c_str(), ok)), "") << t;
    EXPECT_FALSE(ok) << t;
  }

  // Under another key the padding no longer checks out.
  bool ok = true;
  zvtest::DebugCapture capture;
  // The cipher text carries no checksum, so padding is all that reveals a wrong key, and roughly
  // one wrong key in 256 would pass by chance. Changing the keys or the text here can therefore
  // change the outcome.
  EXPECT_EQ(other.DecryptBinary(raw.data(), raw.size(), nullptr, 0, false, ok), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Text(other.DecryptStr(text.c_str(), ok)), "");
  EXPECT_FALSE(ok);
}

TEST(Encrypt, TheKeyNeverReachesTheDebugOutput) {
  const char* key = "SecretKeyXyzQ";
  // Opened before any cipher exists and read after the inner scope has closed, so output from
  // constructors and destructors is included.
  zvtest::DebugCapture capture;
  {
    QL51::TEncrypt cipher(key, true);
    QL51::TEncrypt empty("", true);  // warns about the missing key
    cipher.DecryptStr("not*base64");
    cipher.DecryptStr(cipher.EncryptStr("x"));
    // The remaining elements are zero. Sixteen bytes are two whole blocks, so the length is
    // acceptable and the content itself gets decrypted.
    const unsigned char junk[16] = {1, 2, 3};
    cipher.DecryptBinary(junk, sizeof junk, nullptr, 0, false);
  }
  const std::string log = capture.Text();
  // Shows that the capture works; with an empty log the searches below would succeed without
  // proving anything.
  EXPECT_NE(log.find("Warning: "), std::string::npos);
  // Searches for pieces, so a key printed shortened or split is found as well. The twelve "A"s are
  // what an empty key turns into.
  for (const char* part : {"SecretKey", "Xyz", "AAAAAAAAAAAA"}) {
    EXPECT_EQ(log.find(part), std::string::npos) << part << " in: " << log;
  }
}
