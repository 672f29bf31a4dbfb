// PVR textures: PVRTC blocks decoded to known texels (hand-made blocks and
// images made by our own encoder), every uncompressed format and the alpha
// file read through the slow path, ".pvz" as a ZIP on disk and as a zlib
// stream in a packed archive, the level sizes and the trailer, uploads to GL,
// and damaged files refused with a diagnostic line.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "image_fixture.h"
#include "iphone/texture/pvr_file.h"
#include "iphone/texture/pvr_texture.h"
#include "iphone/texture/pvrtc_decoder.h"
#include "support/debug_capture.h"
#include "texture/texture_writers.h"
#include "zv/texture.h"

using QL51::TColor32;
using QL51::TPVRTexture;

namespace {

// Texels are compared as 0xAARRGGBB words, the layout of TColor32::value, so alpha sits in the top
// byte.
const uint32_t kRedTexel = 0xFFFF0000u;
const uint32_t kBlueTexel = 0xFF0000FFu;

// Builds one 8-byte block: the modulation word first, then the colour word, each with its lowest
// byte first whatever the host's byte order. 0x00FF00FF becomes the bytes FF 00 FF 00.
std::string Block(uint32_t modulation, uint32_t colours) {
  std::string out;
  for (uint32_t word : {modulation, colours}) {
    for (int i = 0; i < 4; ++i) out += char((word >> (8 * i)) & 0xFF);
  }
  return out;
}

// Opaque pure red as the first colour, opaque pure blue as the second.
const uint32_t kRedBlue = 0x8000u | 31u << 10 | 0x80000000u | 31u << 16;

// Every block alike, so that the bilinear expansion gives the block's own
// two colours everywhere.
std::vector<uint32_t> DecodeUniform(uint32_t modulation, uint32_t colours, unsigned width, unsigned height,
                                    bool twoBits) {
  std::string data;
  // A block takes 8 bytes in both rates. 8 x 8 texels at 4 bits and 16 x 8 at 2 bits both need 32
  // bytes, which is four blocks.
  const size_t blocks = QL51::PvrtcLevelSize(width, height, twoBits) / 8;
  for (size_t i = 0; i < blocks; ++i) data += Block(modulation, colours);
  std::vector<TColor32> out(size_t(width) * height);
  EXPECT_TRUE(QL51::PvrtcDecode(reinterpret_cast<const unsigned char*>(data.data()), data.size(), width, height,
                                twoBits, out.data()));
  std::vector<uint32_t> words;
  for (const TColor32& c : out) words.push_back(c.value);
  return words;
}

TEST(PvrtcDecoder, FourBitModulationStepsBlendTheTwoColours) {
  // Texels of each row take the steps 0, 1, 2, 3: A, 3/8 B, 5/8 B, B.
  const uint32_t steps = 0xE4E4E4E4u;
  // 0xE4 is 11 10 01 00 in binary and the lowest pair belongs to the leftmost texel, so the four
  // bytes give four equal rows of steps 0, 1, 2, 3.
  const std::vector<uint32_t> texels = DecodeUniform(steps, kRedBlue, 8, 8, false);
  // The blends round to the nearest value: 255 * 5/8 = 159.4 gives 0x9F and 255 * 3/8 = 95.6 gives
  // 0x60.
  const uint32_t expected[4] = {kRedTexel, 0xFF9F0060u, 0xFF60009Fu, kBlueTexel};
  for (unsigned y = 0; y < 8; ++y) {
    for (unsigned x = 0; x < 8; ++x) EXPECT_EQ(texels[y * 8 + x], expected[x % 4]) << x << "," << y;
  }
  // With the mode bit the steps are A, half, half punched through, B.
  const std::vector<uint32_t> punched = DecodeUniform(steps, kRedBlue | 1, 8, 8, false);
  // The third step keeps the mixed colour 0x800080 and loses only its alpha. Comparing whole words
  // therefore also pins the colour beneath a transparent texel.
  const uint32_t expectedPunched[4] = {kRedTexel, 0xFF800080u, 0x00800080u, kBlueTexel};
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(punched[x], expectedPunched[x]) << x;
}

TEST(PvrtcDecoder, TranslucentColoursExpandTheirFields) {
  // First colour: alpha 3 bits 7, red 4 bits 15, green 0, blue 3 bits 7;
  // second: alpha 0, red 0, green 4 bits 15, blue 0.
  const uint32_t colours = 7u << 12 | 15u << 8 | 7u << 1 | 15u << 20;
  // Bits 15 and 31 are left clear, which selects the translucent layout for both colours. 0xC0 is
  // 11 00 00 00, so texels 0 to 2 of a row take step 0 and texel 3 takes step 3; hence the two
  // indices checked below.
  const std::vector<uint32_t> texels = DecodeUniform(0xC0C0C0C0u, colours, 8, 8, false);
  // The 3-bit alpha is widened to 4 bits with a zero at the bottom, so 7 becomes 14 and then 14 *
  // 17 = 238 = 0xEE. Even the largest alpha in this layout stays short of opaque.
  EXPECT_EQ(texels[0], 0xEEFF00FFu);  // step 0: the first colour, alpha 14 of 15
  EXPECT_EQ(texels[3], 0x0000FF00u);  // step 3: the second colour
}

TEST(PvrtcDecoder, TwoBitBlocksCoverEightByFourTexels) {
  // One bit per texel: rows alternate between all-second and all-first.
  const std::vector<uint32_t> plain = DecodeUniform(0x00FF00FFu, kRedBlue, 16, 8, true);
  for (unsigned x = 0; x < 16; ++x) {
    EXPECT_EQ(plain[x], kBlueTexel) << x;
    EXPECT_EQ(plain[16 + x], kRedTexel) << x;
  }
  // Interpolated mode: stored texels on a checkerboard (rows 0 and 2 hold
  // the second colour, rows 1 and 3 the first); the others average their
  // neighbours above and below (bit 20 set) or left and right (clear).
  const std::vector<uint32_t> vertical = DecodeUniform(0x00FF00FFu, kRedBlue | 1, 16, 8, true);
  // 0xEF differs from 0xFF only in bit 20, which lies in the byte of row 2. The checks look at
  // rows 0 and 1 alone, so the changed bit acts on them only as the direction flag.
  const std::vector<uint32_t> horizontal = DecodeUniform(0x00EF00FFu, kRedBlue | 1, 16, 8, true);
  for (unsigned x = 0; x < 16; ++x) {
    // Vertical averaging gives columns. At x = 1 row 0 is not stored and has red rows above and
    // below, so it turns red; at x = 0 row 1 lies between two blue rows and turns blue.
    EXPECT_EQ(vertical[x], x % 2 ? kRedTexel : kBlueTexel) << x;
    EXPECT_EQ(vertical[16 + x], x % 2 ? kRedTexel : kBlueTexel) << x;
    // Horizontal averaging gives rows, since the left and right neighbours of a texel hold the
    // same colour as its own row.
    EXPECT_EQ(horizontal[x], kBlueTexel) << x;
    EXPECT_EQ(horizontal[16 + x], kRedTexel) << x;
  }
}

TEST(PvrtcDecoder, RefusesSidesThatAreNoPowerOfTwoAndShortData) {
  std::vector<TColor32> out(64);
  const std::string data(32, '\0');
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // The data would be long enough for 6 x 8, so only the width can be the reason for the refusal.
  EXPECT_FALSE(QL51::PvrtcDecode(bytes, data.size(), 6, 8, false, out.data()));
  // An 8 x 8 level at 4 bits needs exactly 32 bytes: one byte less must fail, and the exact size
  // on the next line must pass.
  EXPECT_FALSE(QL51::PvrtcDecode(bytes, 31, 8, 8, false, out.data()));
  EXPECT_TRUE(QL51::PvrtcDecode(bytes, 32, 8, 8, false, out.data()));
}

// Two colours per block in a pattern: the encoder finds both in every
// block, so the decode gives the image back exactly.
zvtools::TImage TwoColourImage(unsigned width, unsigned height) {
  zvtools::TImage image;
  image.width = width;
  image.height = height;
  for (unsigned y = 0; y < height; ++y) {
    // Blue falls where x / 2 + y is a multiple of 3, so row 0 runs two blue, four red, two blue.
    // Any four rows in succession include such a multiple in each column, so no block is left with
    // a single colour.
    for (unsigned x = 0; x < width; ++x) image.pixels.push_back(((x / 2 + y) % 3) ? kRedTexel : kBlueTexel);
  }
  return image;
}

TEST(PvrtcDecoder, DecodesWhatOurEncoderWrites) {
  for (bool twoBits : {false, true}) {
    SCOPED_TRACE(twoBits ? "2 bpp" : "4 bpp");
    const zvtools::TImage image = TwoColourImage(32, 16);
    const std::string data = zvtools::EncodePvrtc(image, twoBits);
    // 32 x 16 texels take 256 bytes at 4 bits and 128 at 2 bits. The length is asserted first
    // because the decoder refuses data that is too short.
    ASSERT_EQ(data.size(), QL51::PvrtcLevelSize(32, 16, twoBits));
    std::vector<TColor32> out(32 * 16);
    ASSERT_TRUE(QL51::PvrtcDecode(reinterpret_cast<const unsigned char*>(data.data()), data.size(), 32, 16, twoBits,
                                  out.data()));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i].value, image.pixels[i]) << i;
  }
}

// PVRTC sizes follow the bits per texel down to a floor of 2 x 2 blocks, 32 bytes: 8 x 8, 4 x 4
// and 1 x 1 at 4 bits all cost the same. The uncompressed formats have no such floor in these
// cases and take width * height * bytes per pixel.
TEST(PvrFile, LevelSizes) {
  const struct {
    uint8_t format;
    unsigned width, height;
    size_t bytes;
  } cases[] = {
      {QL51::kPvrtc4, 256, 256, 32768}, {QL51::kPvrtc4, 64, 64, 2048}, {QL51::kPvrtc4, 8, 8, 32},
      {QL51::kPvrtc4, 4, 4, 32},        {QL51::kPvrtc4, 1, 1, 32},     {QL51::kPvrtc2, 64, 64, 1024},
      {QL51::kPvrtc2, 4, 4, 32},        {QL51::kPvrRgba8888, 4, 2, 32}, {QL51::kPvrRgb565, 4, 2, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QL51::PvrLevelSize(c.format, c.width, c.height), c.bytes)
        << int(c.format) << " " << c.width << "x" << c.height;
  }
}

zvtools::TImage Gradient(unsigned width, unsigned height) {
  zvtools::TImage image;
  image.width = width;
  image.height = height;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // Texel (1, 2) is 0x3C225011: alpha 60, red 34, green 80, blue 17. Red and green are not
      // masked, so the channels stay apart only up to 8 texels wide and 7 high; tests that compare
      // single channels use 4 x 4 or less.
      image.pixels.push_back(uint32_t((x * 60) & 0xFF) << 24 | uint32_t(x * 32 + y) << 16 | uint32_t(y * 40) << 8 |
                             0x11u);
    }
  }
  return image;
}

// Leaving the trailer sides at 0 gives a file whose image size loads as the full texture size.
std::string Pvr(const zvtools::TImage& image, uint8_t format, unsigned trailerW = 0, unsigned trailerH = 0) {
  zvtools::TPvrOptions options;
  options.format = format;
  options.imageWidth = trailerW;
  options.imageHeight = trailerH;
  return zvtools::WritePvr(image, options);
}

// Expected 8-bit value of a narrow field, with the division rounding down. Four bits come out as v
// * 17, but 5-bit 16 gives 4080 / 31 = 131, where repeating the top bits would give 132.
uint8_t Widen(unsigned v, unsigned bits) { return uint8_t(v * 255 / ((1u << bits) - 1)); }

// A loaded record together with the pixels it hands over.
typedef std::shared_ptr<TPVRTexture> LoadedPvr;
// Takes ownership of the record and its pixel array, which the record does not free here. A GL
// texture name is not released; a test that uploads must delete it itself.
LoadedPvr Own(TPVRTexture* texture) {
  return LoadedPvr(texture, [](TPVRTexture* t) {
    // A refused load arrives as null, and shared_ptr runs a custom deleter for null too, so the
    // record must be tested before mPixels is read.
    if (t) delete[] t->mPixels;
    delete t;
  });
}

class PvrTextureFiles : public zvtest::ImageFiles {
 protected:
  // The last argument asks for the slow path: pixels stay in mPixels and no GL name is made, so
  // these tests run without a GL context. An empty alpha name means no alpha file.
  LoadedPvr LoadSlow(const std::string& colour, const std::string& alpha = std::string()) {
    return Own(TPVRTexture::LoadFromFile(colour.c_str(), alpha.c_str(), true));
  }
  // Reads the whole texture, not just the image area, and needs mPixels to be set, so it suits
  // slow textures only.
  static std::vector<uint32_t> Pixels(const TPVRTexture& texture) {
    std::vector<uint32_t> out;
    for (unsigned i = 0; i < texture.mTextureWidth * texture.mTextureHeight; ++i) out.push_back(texture.mPixels[i].value);
    return out;
  }
};

TEST_F(PvrTextureFiles, SlowTexturesHoldEveryFormatAsThirtyTwoBitPixels) {
  const zvtools::TImage image = Gradient(4, 4);
  const struct {
    uint8_t format;
    bool hasAlpha;
    unsigned type;
  } cases[] = {
      {QL51::kPvrRgba4444, true, GL_UNSIGNED_SHORT_4_4_4_4},
      {QL51::kPvrRgba5551, true, GL_UNSIGNED_SHORT_5_5_5_1},
      {QL51::kPvrRgba8888, true, GL_UNSIGNED_BYTE},
      {QL51::kPvrRgb565, false, GL_UNSIGNED_SHORT_5_6_5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.format));
    LoadedPvr texture = LoadSlow(Put("g.pvr", Pvr(image, c.format)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->mGlName, 0u);
    EXPECT_EQ(texture->mHasAlpha, c.hasAlpha);
    EXPECT_EQ(texture->mGlType, c.type);
    const std::vector<uint32_t> pixels = Pixels(*texture);
    for (size_t i = 0; i < pixels.size(); ++i) {
      const TColor32 in(image.pixels[i]);
      const TColor32 out(pixels[i]);
      switch (c.format) {
        case QL51::kPvrRgba8888:
          EXPECT_EQ(out, in) << i;
          break;
        case QL51::kPvrRgba4444:
          // Each channel keeps its top four bits and is widened again: red 99 at (3, 3) becomes 6
          // and then 102.
          EXPECT_EQ(out, TColor32(Widen(in.Red() >> 4, 4), Widen(in.Green() >> 4, 4), Widen(in.Blue() >> 4, 4),
                                  Widen(in.Alpha() >> 4, 4))) << i;
          break;
        case QL51::kPvrRgba5551:
          // The single alpha bit is set from 128 up, so the gradient's alpha of 120 at x = 2 reads
          // back as 0 and 180 at x = 3 as 255.
          EXPECT_EQ(out, TColor32(Widen(in.Red() >> 3, 5), Widen(in.Green() >> 3, 5), Widen(in.Blue() >> 3, 5),
                                  in.Alpha() >= 128 ? 255 : 0)) << i;
          break;
        default:
          // RGB565 stores no alpha, so every pixel must come back opaque although the gradient's
          // alpha varies.
          EXPECT_EQ(out, TColor32(Widen(in.Red() >> 3, 5), Widen(in.Green() >> 2, 6), Widen(in.Blue() >> 3, 5), 255))
              << i;
      }
    }
  }
}

TEST_F(PvrTextureFiles, TrailerGivesTheImageSize) {
  const zvtools::TImage image = Gradient(8, 8);
  // The two sides differ from each other and from 8, so swapped fields or a trailer that is
  // ignored would both show.
  LoadedPvr with = LoadSlow(Put("a.pvr", Pvr(image, QL51::kPvrRgba8888, 6, 5)));
  LoadedPvr without = LoadSlow(Put("b.pvr", Pvr(image, QL51::kPvrRgba8888)));
  ASSERT_TRUE(with && without);
  EXPECT_EQ(with->mTextureWidth, 8u);
  EXPECT_EQ(with->mImageWidth, 6u);
  EXPECT_EQ(with->mImageHeight, 5u);
  EXPECT_EQ(without->mImageWidth, 8u);
  EXPECT_EQ(without->mImageHeight, 8u);
}

TEST_F(PvrTextureFiles, AlphaFileRedBecomesTheAlphaField) {
  zvtools::TImage colour = Gradient(4, 2);
  zvtools::TImage alpha = Gradient(4, 2);
  const uint8_t reds[8] = {0, 8, 16, 128, 200, 248, 255, 255};
  for (int i = 0; i < 8; ++i) alpha.pixels[i] = 0xFF000000u | uint32_t(reds[i]) << 16;
  // 5551 from 565: one bit, set exactly where the red is at its maximum.
  LoadedPvr oneBit =
      LoadSlow(Put("c.pvr", Pvr(colour, QL51::kPvrRgba5551)), Put("m.pvr", Pvr(alpha, QL51::kPvrRgb565)));
  ASSERT_TRUE(oneBit);
  const std::vector<uint32_t> bits = Pixels(*oneBit);
  // 248 >> 3 is 31, the 5-bit maximum, while 200 >> 3 is only 25. At index 3 the colour file's own
  // alpha of 180 would set the bit, but red 128 clears it, which shows that the alpha is replaced
  // and not merged.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TColor32(bits[i]).Alpha(), reds[i] >= 248 ? 255 : 0) << i;
  // 8888 from 8888 keeps every value.
  LoadedPvr full =
      LoadSlow(Put("d.pvr", Pvr(colour, QL51::kPvrRgba8888)), Put("n.pvr", Pvr(alpha, QL51::kPvrRgba8888)));
  ASSERT_TRUE(full);
  const std::vector<uint32_t> bytes = Pixels(*full);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(TColor32(bytes[i]).Alpha(), reds[i]) << i;
    EXPECT_EQ(bytes[i] & 0xFFFFFFu, colour.pixels[i] & 0xFFFFFFu) << i;
  }
  // An alpha file of another size refuses the texture.
  EXPECT_FALSE(LoadSlow(Put("e.pvr", Pvr(colour, QL51::kPvrRgba8888)), Put("o.pvr", Pvr(Gradient(2, 2), QL51::kPvrRgba8888))));
}

TEST_F(PvrTextureFiles, PvzFromAZipOnDiskAndFromAPackedArchive) {
  const zvtools::TImage image = TwoColourImage(16, 16);
  const std::string pvr = Pvr(image, QL51::kPvrtc4);
  LoadedPvr zipped = LoadSlow(Put("z.pvz", zvtools::PackPvzZip(pvr, "z.pvr")));
  ASSERT_TRUE(zipped);
  EXPECT_EQ(Pixels(*zipped), image.pixels);
  // Inside a packed archive and as a memory block the file is one zlib
  // stream; one larger than the first 8 KiB buffer inflates in two passes.
  const std::string large = Pvr(Gradient(64, 64), QL51::kPvrRgba8888);
  // 64 x 64 pixels of 4 bytes are 16384 bytes before the header. The assertion keeps the test
  // meaningful should the image ever be made smaller.
  ASSERT_GT(large.size(), 8192u);
  PutPackedAndInMemory(zvtools::PackPvzZlib(large), "big.pvz", "mem/big.pvz");
  for (const char* name : {"big.pvz", "mem/big.pvz"}) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(QL51::GetPvrDataFromFile(name, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), large);
  }
  // Only the exact lower-case extension means compressed.
  Put("raw.PVZ", pvr);
  std::vector<unsigned char> raw;
  ASSERT_TRUE(QL51::GetPvrDataFromFile("user:raw.PVZ", &raw));
  EXPECT_EQ(std::string(raw.begin(), raw.end()), pvr);
}

TEST_F(PvrTextureFiles, DamagedFilesAreRefused) {
  const std::string good = Pvr(Gradient(4, 4), QL51::kPvrRgba8888);
  std::string pvrtc = Pvr(TwoColourImage(16, 16), QL51::kPvrtc4);
  // Overwrites the width field at offset 8 with 12, lowest byte first, and leaves the data as it
  // was.
  for (int i = 0; i < 4; ++i) pvrtc[8 + i] = char(i == 0 ? 12 : 0);
  // Returns a copy of the good file with one little-endian header word replaced. The offsets used
  // are 4 height, 8 width, 16 format, 20 data size and 44 tag.
  auto with32 = [&good](size_t at, uint32_t v) {
    std::string out = good;
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
    return out;
  };
  // Each case breaks one thing in a file that otherwise loads. The good file holds 4 * 4 * 4 = 64
  // bytes of pixels, so a data size of 16 cannot hold level 0, and cutting 10 bytes off leaves the
  // size field promising more than is there.
  const struct {
    const char* what;
    std::string bytes;
    const char* message;  // null: refused without a word
  } cases[] = {
      {"empty file", "", "shorter than the header"},
      {"shorter than the header", good.substr(0, 51), "shorter than the header"},
      {"no tag", with32(44, 0), nullptr},
      {"format 0x15", with32(16, 0x15), nullptr},
      {"data size 0", with32(20, 0), nullptr},
      {"data size beyond the file", with32(20, 1u << 30), "exceeds"},
      {"data size below level 0", with32(20, 16), "does not hold"},
      {"width that lies", with32(8, 1u << 20), "does not hold"},
      {"zero height", with32(4, 0), "a side is 0"},
      {"PVRTC 12 texels wide", pvrtc, "not a power of two"},
      {"cut short", good.substr(0, good.size() - 10), "exceeds"},
      {"size trailer wider than the texture", Pvr(Gradient(4, 4), QL51::kPvrRgba8888, 64, 4),
       "image size 64x4 of the size trailer is larger than the texture 4x4"},
      {"size trailer taller than the texture", Pvr(Gradient(4, 4), QL51::kPvrRgba8888, 4, 5), "larger than the texture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so that a line from an earlier refusal cannot satisfy this
    // one.
    zvtest::DebugCapture capture;
    EXPECT_FALSE(LoadSlow(Put("bad.pvr", c.bytes)));
    if (c.message) {
      EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
    } else {
      EXPECT_EQ(capture.Text(), "");
    }
  }
  zvtest::DebugCapture capture;
  EXPECT_FALSE(LoadSlow(Put("bad.pvz", "not a zip")));
  EXPECT_TRUE(capture.Contains("Failed to open .pvz texture")) << capture.Text();
}

// Adds a current GL context with a small texture limit, for loads that go through to GL.
class PvrUpload : public PvrTextureFiles {
 protected:
  void SetUp() override {
    PvrTextureFiles::SetUp();
    hostkit::Settings::Current() = hostkit::Settings();
    hostkit::Settings::Current().home = mDir.path();
    // A limit of 64 lets the 32 x 32 textures through and stops the one 128 wide.
    hostkit::Settings::Current().maxTextureSize = 64;
    // The limit is remembered between textures, so it has to be forgotten after the setting
    // changes. TearDown does the same, or later tests would go on with 64.
    QL51::TTexture::ForgetMaxTextureSize();
    mContext = hostkit::GLContext::Create(1);
    ASSERT_TRUE(mContext);
    ASSERT_TRUE(hostkit::GLContext::SetCurrent(mContext.get()));
  }
  void TearDown() override {
    mContext.reset();
    hostkit::Screen::Main().Close();
    hostkit::Settings::Current() = hostkit::Settings();
    QL51::TTexture::ForgetMaxTextureSize();
    PvrTextureFiles::TearDown();
  }
  std::unique_ptr<hostkit::GLContext> mContext;
};

TEST_F(PvrUpload, EveryLevelGoesToANewGlTexture) {
  zvtools::TPvrOptions options;
  for (uint8_t format : {QL51::kPvrtc2, QL51::kPvrtc4, QL51::kPvrRgba4444, QL51::kPvrRgb565}) {
    SCOPED_TRACE(int(format));
    options.format = format;
    // With mipmaps the file carries the smaller levels too, so PVRTC levels below 8 texels, where
    // the 32-byte floor applies, are uploaded as well.
    options.mipmaps = true;
    LoadedPvr texture =
        Own(TPVRTexture::LoadFromFile(Put("m.pvr", zvtools::WritePvr(Gradient(32, 32), options)).c_str(), "", false));
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->mGlName, 0u);
    // Once uploaded, the pixels live in GL only and the record hands none over.
    EXPECT_EQ(texture->mPixels, nullptr);
    EXPECT_TRUE(glIsTexture(texture->mGlName));
    GLuint name = texture->mGlName;
    glDeleteTextures(1, &name);
  }
  // GL keeps an error until it is read, so one check after the loop covers the uploads of all four
  // formats.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PvrUpload, OverTheDeviceMaximumOnlyWhenSlow) {
  const std::string name = Put("big.pvr", Pvr(Gradient(128, 8), QL51::kPvrRgba8888));
  // The result is wrapped even though null is expected, so a load that wrongly succeeds still
  // frees its record.
  EXPECT_FALSE(Own(TPVRTexture::LoadFromFile(name.c_str(), "", false)));
  LoadedPvr slow = Own(TPVRTexture::LoadFromFile(name.c_str(), "", true));
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->mGlName, 0u);
  EXPECT_EQ(slow->mTextureWidth, 128u);
}

}  // namespace
