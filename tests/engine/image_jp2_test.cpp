// JPEG 2000 loading: lossless files written with OpenJPEG decode to exact
// BGRA words for each arrangement of components, at any precision, through
// any backend of the file system; damaged files fail with a diagnostic and
// no buffer.
#include <gtest/gtest.h>
#include <openjpeg.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "zv/image_codecs.h"

using zvtest::AsWords;
using zvtest::ReadFile;
using zvtest::Words;

namespace {

// One plane of a picture to encode. The samples lie row by row on the component's own grid, so a 4
// x 2 picture at step 2 takes 2 x 1 samples. Signed samples run from -2^(prec - 1) to 2^(prec - 1)
// - 1.
struct Component {
  int prec;
  bool sgnd;
  int step;  // sampling step in both directions
  bool alpha;
  std::vector<int> samples;
};

// The tests fill this by position in braces, so a new or moved field changes the meaning of the
// tables below.
struct Jp2Spec {
  OPJ_CODEC_FORMAT format;
  OPJ_COLOR_SPACE colourSpace;
  int width;
  int height;
  std::vector<Component> comps;
  // One level means no wavelet split; each further level halves the picture once more, so four
  // levels take 64 pixels down to 8.
  int resolutions;
};

// A lossless file written by OpenJPEG itself, through a scratch file.
std::string EncodeWithOpenJpeg(const Jp2Spec& recipe, const std::string& scratch) {
  std::vector<opj_image_cmptparm_t> params(recipe.comps.size());
  for (size_t i = 0; i < recipe.comps.size(); ++i) {
    const Component& c = recipe.comps[i];
    // Leaves each component's origin, and the other fields not set below, at zero.
    std::memset(&params[i], 0, sizeof params[i]);
    params[i].dx = params[i].dy = c.step;
    // Rounds up so that a partly covered last step still has a sample: width 4 at step 2 gives 2,
    // width 5 would give 3.
    params[i].w = (recipe.width + c.step - 1) / c.step;
    params[i].h = (recipe.height + c.step - 1) / c.step;
    params[i].prec = c.prec;
    params[i].sgnd = c.sgnd;
  }
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(params.size()), params.data(), recipe.colourSpace);
  image->x0 = image->y0 = 0;
  // The far edges are in full-resolution pixels, whatever the steps of the components.
  // opj_image_create does not derive them, so they are set by hand.
  image->x1 = recipe.width;
  image->y1 = recipe.height;
  for (size_t i = 0; i < recipe.comps.size(); ++i) {
    // The copy below runs for samples.size() values into a buffer of w * h, so a recipe must
    // supply exactly that many.
    EXPECT_EQ(recipe.comps[i].samples.size(), size_t(params[i].w) * params[i].h);
    std::copy(recipe.comps[i].samples.begin(), recipe.comps[i].samples.end(), image->comps[i].data);
    image->comps[i].alpha = recipe.comps[i].alpha;
  }
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  // One layer at rate 0 puts no limit on the data, and the default wavelet is the reversible one.
  // Both are needed for the exact comparisons in the tests.
  parameters.tcp_numlayers = 1;
  parameters.tcp_rates[0] = 0;  // lossless
  parameters.cp_disto_alloc = 1;
  parameters.numresolution = recipe.resolutions;
  opj_codec_t* codec = opj_create_compress(recipe.format);
  opj_stream_t* stream = opj_stream_create_default_file_stream(scratch.c_str(), OPJ_FALSE);
  // The calls must run in this order, and the chain stops at the first that fails. The cleanup
  // below runs either way.
  const bool written = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                       opj_encode(codec, stream) && opj_end_compress(codec, stream);
  // Destroying the stream closes the scratch file, so this has to come before ReadFile or the last
  // buffered bytes could be absent.
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  // ASSERT_TRUE needs a function returning void, so a failure is recorded here and the function
  // still returns.
  EXPECT_TRUE(written) << "OpenJPEG could not write the fixture";
  return ReadFile(scratch);
}

// The common case, unsigned samples at full resolution. Signed and subsampled components are
// written out in braces where they are used.
Component Plane(int prec, std::vector<int> samples, bool alpha = false) {
  return {prec, false, 1, alpha, std::move(samples)};
}

// A side x side RGB image of 8-bit noise drawn from `seed`, in a file of
// `resolutions` levels.
Jp2Spec NoisyRgb(int side, unsigned seed, int resolutions) {
  // The standard fixes the sequence of mt19937, so a seed gives the same picture on every
  // platform.
  std::mt19937 random(seed);
  Jp2Spec recipe = {OPJ_CODEC_JP2, OPJ_CLRSPC_SRGB, side, side, {}, resolutions};
  for (int c = 0; c < 3; ++c) {
    Component plane = Plane(8, std::vector<int>(side * side));
    // The top 8 of 32 random bits give 0 to 255.
    for (int& s : plane.samples) s = static_cast<int>(random() >> 24);
    recipe.comps.push_back(plane);
  }
  return recipe;
}

// The offset of the codestream's SIZ marker segment.
size_t SizOffset(const std::string& file) {
  // SIZ must follow the start-of-codestream marker directly, so both are searched for together.
  // The 2 added below steps over the start marker: in a raw codestream the match is at 0 and the
  // result is 2.
  const size_t at = file.find("\xFF\x4F\xFF\x51");
  EXPECT_NE(at, std::string::npos);
  return at + 2;
}

// Claims another image size, one tile the size of the image, in the
// codestream and in the JP2 header box that must agree with it.
std::string Jp2WithDimensions(std::string file, uint32_t width, uint32_t height) {
  const size_t siz = SizOffset(file);
  auto put32 = [&file](size_t at, uint32_t v) {
    // Both formats store numbers with the high byte first: 65536 goes in as 00 01 00 00.
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  // The box type is followed by the height and then the width, the reverse of SIZ. A raw
  // codestream has no such box, and a chance match after SIZ would be image data, so neither is
  // patched.
  const size_t header = file.find("ihdr");
  if (header != std::string::npos && header < siz) {
    put32(header + 4, height);
    put32(header + 8, width);
  }
  // The marker, the segment length and the capabilities take 2 bytes each, which puts the width at
  // 6 and the height at 10. The image origin fills 14 to 21, and the tile size follows.
  put32(siz + 6, width);
  put32(siz + 10, height);
  // With tiles left at 64 x 64, a side of 65536 would mean 1024 x 1024 tiles, more than a
  // codestream may have, and the file could be refused for that instead of its size.
  put32(siz + 22, width);
  put32(siz + 26, height);
  return file;
}

class Jp2Files : public zvtest::ImageFiles {
 protected:
  // Each call overwrites the same scratch file; the bytes are returned, so earlier results stay
  // valid.
  std::string Encode(const Jp2Spec& recipe) { return EncodeWithOpenJpeg(recipe, mDir.file("scratch")); }
};

// The -1 defaults match no expected value, so an output the loader forgets to set shows up in the
// comparisons.
struct DecodedJp2 {
  bool ok = false;
  int width = -1;
  int height = -1;
  int alpha = -1;
  Words words;
  std::string diagnostics;
};

DecodedJp2 LoadJp2(const std::string& name) {
  DecodedJp2 d;
  // A null start could not tell a loader that clears the pointer from one that never touches it.
  unsigned char* pixels = reinterpret_cast<unsigned char*>(&d);  // must come back null on failure
  zvtest::DebugCapture capture;
  d.ok = QL51::EzJp2LoadImage(name.c_str(), &pixels, &d.width, &d.height, &d.alpha);
  d.diagnostics = capture.Text();
  if (d.ok) {
    // The pixels are copied out before the buffer is released, so the tests never own loader
    // memory.
    d.words = AsWords(pixels, static_cast<size_t>(d.width) * d.height);
    QL51::EzJp2FreeImage(pixels);
  } else {
    EXPECT_EQ(pixels, nullptr);
  }
  return d;
}

// Eight samples for 4 x 2 pixels, row by row. From the third pixel on, red, green and blue differ
// by one, so swapped channels give a different word.
const std::vector<int> kRedSamples = {255, 0, 10, 20, 30, 40, 50, 60};
const std::vector<int> kGreenSamples = {0, 255, 11, 21, 31, 41, 51, 61};
const std::vector<int> kBlueSamples = {0, 0, 12, 22, 32, 42, 52, 62};
// The first pixel has alpha 0 over full red and is expected as 0x00FF0000: colour is not
// multiplied by alpha.
const std::vector<int> kAlpha = {0, 128, 255, 1, 2, 3, 4, 5};

// A word is 0xAARRGGBB, in memory B, G, R, A on a little-endian machine. The third pixel, 10, 11,
// 12, becomes 0xFF0A0B0C.
const Words kRgbWords = {0xFFFF0000, 0xFF00FF00, 0xFF0A0B0C, 0xFF141516,
                         0xFF1E1F20, 0xFF28292A, 0xFF323334, 0xFF3C3D3E};
const Words kRgbaWords = {0x00FF0000, 0x8000FF00, 0xFF0A0B0C, 0x01141516,
                          0x021E1F20, 0x0328292A, 0x04323334, 0x053C3D3E};
// The red samples serve as grey here, repeated in all three colour bytes: 20 becomes 0x141414.
const Words kGreyWords = {0xFFFFFFFF, 0xFF000000, 0xFF0A0A0A, 0xFF141414,
                          0xFF1E1E1E, 0xFF282828, 0xFF323232, 0xFF3C3C3C};
const Words kGreyAlphaWords = {0x00FFFFFF, 0x80000000, 0xFF0A0A0A, 0x01141414,
                               0x021E1E1E, 0x03282828, 0x04323232, 0x053C3C3C};

struct Jp2LayoutCase {
  const char* what;
  Jp2Spec recipe;
  Words expected;
  // 1 for the recipes with two or four components, 0 for those with one or three.
  int alphaFlag;
};

// In the subsampled case, green 100 and blue 1 cover the left two columns of both rows, 200 and 2
// the right two. The first pixel is therefore red 255 with 0x64 and 0x01, or 0xFFFF6401.
TEST_F(Jp2Files, ComponentsMapToBgraByColourSpaceAndOrder) {
  const Jp2LayoutCase cases[] = {
      {"rgb",
       {OPJ_CODEC_JP2, OPJ_CLRSPC_SRGB, 4, 2,
        {Plane(8, kRedSamples), Plane(8, kGreenSamples), Plane(8, kBlueSamples)}, 1},
       kRgbWords, 0},
      {"rgba",
       {OPJ_CODEC_JP2, OPJ_CLRSPC_SRGB, 4, 2,
        {Plane(8, kRedSamples), Plane(8, kGreenSamples), Plane(8, kBlueSamples), Plane(8, kAlpha, true)}, 1},
       kRgbaWords, 1},
      // Without a component marked as alpha, the fourth one is.
      {"rgb and a fourth component",
       {OPJ_CODEC_JP2, OPJ_CLRSPC_SRGB, 4, 2,
        {Plane(8, kRedSamples), Plane(8, kGreenSamples), Plane(8, kBlueSamples), Plane(8, kAlpha)}, 1},
       kRgbaWords, 1},
      {"grey", {OPJ_CODEC_JP2, OPJ_CLRSPC_GRAY, 4, 2, {Plane(8, kRedSamples)}, 1}, kGreyWords, 0},
      {"grey with alpha", {OPJ_CODEC_JP2, OPJ_CLRSPC_GRAY, 4, 2, {Plane(8, kRedSamples), Plane(8, kAlpha, true)}, 1},
       kGreyAlphaWords, 1},
      // Raw codestreams carry no colour space: the component count decides.
      {"codestream of three", {OPJ_CODEC_J2K, OPJ_CLRSPC_UNSPECIFIED, 4, 2,
                               {Plane(8, kRedSamples), Plane(8, kGreenSamples), Plane(8, kBlueSamples)}, 1},
       kRgbWords, 0},
      {"codestream of one", {OPJ_CODEC_J2K, OPJ_CLRSPC_UNSPECIFIED, 4, 2, {Plane(8, kRedSamples)}, 1}, kGreyWords, 0},
      {"codestream of two", {OPJ_CODEC_J2K, OPJ_CLRSPC_UNSPECIFIED, 4, 2, {Plane(8, kRedSamples), Plane(8, kAlpha)}, 1},
       kGreyAlphaWords, 1},
      // Green and blue at half resolution: each sample covers 2 x 2 pixels.
      {"subsampled",
       {OPJ_CODEC_JP2, OPJ_CLRSPC_SRGB, 4, 2,
        {Plane(8, kRedSamples), {8, false, 2, false, {100, 200}}, {8, false, 2, false, {1, 2}}}, 1},
       {0xFFFF6401, 0xFF006401, 0xFF0AC802, 0xFF14C802, 0xFF1E6401, 0xFF286401, 0xFF32C802, 0xFF3CC802}, 0},
  };
  for (const Jp2LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedJp2 d = LoadJp2(Put("image.jp2", Encode(c.recipe)));
    ASSERT_TRUE(d.ok) << d.diagnostics;
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.words, c.expected);
    EXPECT_EQ(d.alpha, c.alphaFlag);
  }
}

// The expected greys are sample * 255 / (2^prec - 1), rounded to nearest: 8 of 15 gives 136, and
// 2048 of 4095 gives 127.5 and a little, so 128. Signed samples are first raised by 2^(prec - 1):
// -2032 at 12 bits becomes 16, which gives 1.
TEST_F(Jp2Files, SamplesOfAnyPrecisionScaleToFullRange) {
  const struct {
    const char* what;
    Component comp;
    std::vector<int> greys;
  } cases[] = {
      {"1 bit", {1, false, 1, false, {0, 1, 1, 0}}, {0, 255, 255, 0}},
      {"4 bits", {4, false, 1, false, {0, 8, 15, 1}}, {0, 136, 255, 17}},
      {"12 bits", {12, false, 1, false, {0, 2048, 4095, 16}}, {0, 128, 255, 1}},
      {"16 bits", {16, false, 1, false, {0, 32768, 65535, 256}}, {0, 128, 255, 1}},
      {"signed 8 bits", {8, true, 1, false, {-128, 0, 127, -127}}, {0, 128, 255, 1}},
      {"signed 12 bits", {12, true, 1, false, {-2048, 0, 2047, -2032}}, {0, 128, 255, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedJp2 d = LoadJp2(Put("deep.jp2", Encode({OPJ_CODEC_JP2, OPJ_CLRSPC_GRAY, 4, 1, {c.comp}, 1})));
    ASSERT_TRUE(d.ok) << d.diagnostics;
    Words expected;
    // The multiplication repeats the grey in three bytes: 136 gives 0xFF888888.
    for (int g : c.greys) expected.push_back(0xFF000000u | uint32_t(g) * 0x010101u);
    EXPECT_EQ(d.words, expected);
  }
}

TEST_F(Jp2Files, ArchiveMembersAndMemoryFilesDecodeLikeLooseFiles) {
  // Several resolutions and enough data that the reader skips and seeks.
  const int side = 64;
  const Jp2Spec recipe = NoisyRgb(side, 3, 4);
  const std::string bytes = Encode(recipe);
  const DecodedJp2 loose = LoadJp2(Put("loose.jp2", bytes));
  ASSERT_TRUE(loose.ok) << loose.diagnostics;
  // The loose file is checked against the source samples first, so that the comparisons further
  // down measure the other backends against correct words.
  for (int i = 0; i < side * side; ++i) {
    const uint32_t expected = 0xFF000000u | uint32_t(recipe.comps[0].samples[i]) << 16 |
                              uint32_t(recipe.comps[1].samples[i]) << 8 | uint32_t(recipe.comps[2].samples[i]);
    ASSERT_EQ(loose.words[i], expected) << "pixel " << i;
  }

  // A fatal failure inside a helper only leaves the helper; this macro ends the test as well.
  ASSERT_NO_FATAL_FAILURE(PutPackedAndInMemory(bytes, "packed.jp2", "memory.jp2"));
  for (const char* name : {"packed.jp2", "memory.jp2"}) {
    SCOPED_TRACE(name);
    const DecodedJp2 d = LoadJp2(name);
    ASSERT_TRUE(d.ok) << d.diagnostics;
    EXPECT_EQ(d.words, loose.words);
  }
}

TEST_F(Jp2Files, DamagedFilesFailWithADiagnosticAndNoBuffer) {
  Jp2Spec recipe = NoisyRgb(64, 5, 3);
  const std::string good = Encode(recipe);
  // The same noise again without the JP2 boxes, so both containers are damaged in the same ways.
  recipe.format = OPJ_CODEC_J2K;
  const std::string codestream = Encode(recipe);
  const size_t siz = SizOffset(good);

  // The first 12 bytes of a JP2 file are its signature box, and the first 4 of a codestream are
  // the start and SIZ markers, so those two cases get past format detection. Side 100000 needs
  // 40,000,000,000 bytes, which wraps to 1,345,294,336 in 32 bits: a plausible but far too small
  // size.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not an image at all, only text"},
      {"signature then garbage", good.substr(0, 12) + std::string(300, '\x5A')},
      {"codestream start then garbage", codestream.substr(0, 4) + std::string(300, '\x5A')},
      {"cut inside the header", good.substr(0, siz + 20)},
      {"cut inside the image data", good.substr(0, good.size() / 2)},
      {"codestream cut inside the image data", codestream.substr(0, codestream.size() * 3 / 4)},
      // 65536 * 65536 * 4 is 2^34: zero in 32-bit arithmetic.
      {"size that wraps 32 bits", Jp2WithDimensions(good, 65536, 65536)},
      {"absurd size", Jp2WithDimensions(good, 100000, 100000)},
      {"absurd codestream size", Jp2WithDimensions(codestream, 40000, 40000)},
  };
  // The undamaged file must load, or the failures below would prove nothing about the damage.
  ASSERT_TRUE(LoadJp2(Put("good.jp2", good)).ok);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedJp2 d = LoadJp2(Put("bad.jp2", c.bytes));
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.diagnostics.find("ERROR: cannot load JPEG 2000 image \"user:bad.jp2\""), std::string::npos)
        << d.diagnostics;
  }
}

TEST_F(Jp2Files, MissingFilesFailQuietly) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // An absent file is an ordinary outcome and must leave no text, unlike a damaged one, which must
  // be reported.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(QL51::EzJp2LoadImage("user:missing.jp2", &pixels, &width, &height, nullptr));
  EXPECT_FALSE(QL51::EzJp2LoadImage(nullptr, &pixels, &width, &height, nullptr));
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(pixels, nullptr);
  // Releasing null must do nothing, so a caller may free after a failed load without a test.
  QL51::EzJp2FreeImage(nullptr);
}

}  // namespace
