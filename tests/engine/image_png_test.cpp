// PNG loading and saving: files of every colour type written with libpng
// decode to known BGRA words, through any backend of the file system; saves
// reload to the same pixels; damaged files and unusable arguments fail with
// a diagnostic and no buffer. The row reader a texture fills from gives the
// same words band by band.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/image/png_rows.h"
#include "image_fixture.h"
#include "texture_fixture.h"
#include "zv/draw_spec.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "zv/image_codecs.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace image_png_test {

using zvtest::AsWords;
using zvtest::ReadFile;
using zvtest::Words;

struct PngSpec {
  int width;
  int height;
  int colorType;
  int bitDepth;
  std::vector<uint8_t> samples;  // packed rows in the file's own format
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
  bool transparentColour;             // tRNS for RGB and grey images
  png_color_16 transparent;
  double gamma;  // 0: no gAMA chunk
  bool interlaced;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A PNG written by libpng itself, so the loader is tested against the
// library's own encoding of each colour type.
std::string EncodeWithLibpng(const PngSpec& recipe) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng could not write the fixture";
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  // Lets a fixture hold an index past its palette, as a damaged file can.
  png_set_check_for_invalid_index(png, 0);
  png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colorType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!recipe.palette.empty()) png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
  if (!recipe.paletteAlpha.empty()) {
    png_set_tRNS(png, info, recipe.paletteAlpha.data(), static_cast<int>(recipe.paletteAlpha.size()), nullptr);
  }
  if (recipe.transparentColour) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(&recipe.transparent));
  if (recipe.gamma > 0) png_set_gAMA(png, info, recipe.gamma);
  png_write_info(png, info);
  if (recipe.bitDepth == 16) png_set_swap(png);  // samples below are little-endian words
  const size_t rowBytes = recipe.samples.size() / recipe.height;
  std::vector<png_bytep> rows(recipe.height);
  for (int y = 0; y < recipe.height; ++y) rows[y] = const_cast<png_bytep>(recipe.samples.data() + y * rowBytes);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Replaces the IHDR width and height and mends the chunk's CRC, so that only
// the dimensions are wrong.
std::string PngWithDimensions(std::string png, uint32_t width, uint32_t height) {
  auto put32 = [&png](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  put32(29, crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
  return png;
}

class PngFiles : public zvtest::ImageFiles {};

struct DecodedPng {
  bool ok = false;
  int width = -1;
  int height = -1;
  int alpha = -1;
  Words words;
  std::string diagnostics;
};

DecodedPng LoadPng(const std::string& name) {
  DecodedPng d;
  unsigned char* pixels = nullptr;
  unsigned long background = 99;
  zvtest::DebugCapture capture;
  d.ok = QL51::EzPngLoadImage(name.c_str(), &pixels, &d.width, &d.height, &background, &d.alpha);
  d.diagnostics = capture.Text();
  if (d.ok) {
    EXPECT_EQ(background, 0u);
    d.words = AsWords(pixels, static_cast<size_t>(d.width) * d.height);
  } else {
    EXPECT_EQ(pixels, nullptr);
  }
  QL51::EzPngFreeImage(pixels);
  return d;
}

// The same file through the row reader, `band` rows at a time (the last
// band shorter); ok only when every row was read.
DecodedPng LoadPngInRows(const std::string& name, int band) {
  DecodedPng d;
  zvtest::DebugCapture capture;
  QL51::TPngRowReader reader;
  if (reader.Open(name.c_str()) && reader.InRows()) {
    d.width = reader.Width();
    d.height = reader.Height();
    d.alpha = reader.HasAlpha() ? 1 : 0;
    std::vector<unsigned char> rows(static_cast<size_t>(d.width) * d.height * 4);
    d.ok = true;
    for (int top = 0; d.ok && top < d.height; top += band) {
      const int count = std::min(band, d.height - top);
      d.ok = reader.ReadRows(count, rows.data() + static_cast<size_t>(top) * d.width * 4);
    }
    // Past the last row nothing more is read.
    if (d.ok) {
      EXPECT_FALSE(reader.ReadRows(1, rows.data()));
    }
    if (d.ok) d.words = AsWords(rows.data(), static_cast<size_t>(d.width) * d.height);
  }
  d.diagnostics = capture.Text();
  return d;
}

struct ColourCase {
  const char* what;
  PngSpec recipe;
  Words expected;
  int alphaFlag;
};

const png_color_16 kNoColour = {};

const ColourCase kColourCases[] = {
    {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 200, 100, 50}, {}, {}, false, kNoColour, 0, false},
     {0xFF0A141E, 0xFFC86432}, 0},
    {"rgba", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 40, 1, 2, 3, 255}, {}, {}, false, kNoColour, 0, false},
     {0x280A141E, 0xFF010203}, 1},
    {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 250}, {}, {}, false, kNoColour, 0, false},
     {0xFF070707, 0xFFFAFAFA}, 0},
    {"grey with alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 128, 250, 0}, {}, {}, false, kNoColour, 0, false},
     {0x80070707, 0x00FAFAFA}, 1},
    {"palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{255, 0, 0}, {0, 0, 255}}, {}, false, kNoColour, 0, false},
     {0xFF0000FF, 0xFFFF0000}, 0},
    {"palette with transparency",
     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{255, 0, 0}, {0, 0, 255}}, {128}, false, kNoColour, 0, false},
     {0xFF0000FF, 0x80FF0000}, 1},
    {"2-bit palette",
     {3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x24}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, false, kNoColour, 0, false},
     {0xFF010203, 0xFF070809, 0xFF040506}, 0},
    {"4-bit palette with transparency",
     {3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x21, 0x00}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 77}, false, kNoColour, 0,
      false},
     {0xFF070809u, 0x4D040506u, 0x00010203u}, 1},
    // Rows of narrow indices are looked up a whole byte at a time, then the
    // pixels of the last, partly filled byte.
    {"1-bit palette over a byte and a part",
     {10, 1, PNG_COLOR_TYPE_PALETTE, 1, {0xA5, 0x40}, {{255, 0, 0}, {0, 0, 255}}, {}, false, kNoColour, 0, false},
     {0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000,
      0xFF0000FF},
     0},
    {"2-bit palette over a byte and a part",
     {5, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x1B, 0x80}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, {}, false,
      kNoColour, 0, false},
     {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF070809}, 0},
    // An index past the palette reads as opaque black.
    {"palette index past the palette",
     {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 5, 1}, {{255, 0, 0}, {0, 0, 255}}, {}, false, kNoColour, 0, false},
     {0xFFFF0000, 0xFF000000, 0xFF0000FF}, 0},
    {"interlaced palette with transparency",
     {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0, 1}, {{255, 0, 0}, {0, 0, 255}}, {128}, false, kNoColour, 0, true},
     {0xFF0000FF, 0x80FF0000, 0xFF0000FF}, 1},
    // Alpha comes from the chunk, but the flag only follows the colour type.
    {"rgb with transparent colour",
     {2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 200, 100, 50}, {}, {}, true, {0, 10, 20, 30, 0}, 0, false},
     {0x000A141E, 0xFFC86432}, 0},
    {"grey with transparent colour",
     {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 250}, {}, {}, true, {0, 0, 0, 0, 250}, 0, false},
     {0xFF070707, 0x00FAFAFA}, 0},
    {"interlaced rgb with transparent colour",
     {2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 200, 100, 50}, {}, {}, true, {0, 10, 20, 30, 0}, 0, true},
     {0x000A141E, 0xFFC86432}, 0},
    {"16-bit rgb",
     {1, 1, PNG_COLOR_TYPE_RGB, 16, {0x34, 0x12, 0xCD, 0xAB, 0x00, 0xFF}, {}, {}, false, kNoColour, 0, false},
     {0xFF12ABFF}, 0},
    {"1-bit grey", {2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}, {}, {}, false, kNoColour, 0, false},
     {0xFFFFFFFF, 0xFF000000}, 0},
    // A gamma of 1/2.2 is what the display wants: no change.
    {"grey at display gamma", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 250}, {}, {}, false, kNoColour, 1 / 2.2, false},
     {0xFF070707, 0xFFFAFAFA}, 0},
    {"interlaced rgb",
     {3, 3, PNG_COLOR_TYPE_RGB, 8, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9},
      {}, {}, false, kNoColour, 0, true},
     {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404, 0xFF050505, 0xFF060606, 0xFF070707, 0xFF080808, 0xFF090909},
     0},
};

TEST_F(PngFiles, EveryColourTypeDecodesToBgraWords) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.what);
    const DecodedPng d = LoadPng(Put("image.png", EncodeWithLibpng(c.recipe)));
    ASSERT_TRUE(d.ok) << d.diagnostics;
    EXPECT_EQ(d.width, c.recipe.width);
    EXPECT_EQ(d.height, c.recipe.height);
    EXPECT_EQ(d.words, c.expected);
    EXPECT_EQ(d.alpha, c.alphaFlag);
    QL51::TPngRowReader reader;
    ASSERT_TRUE(reader.Open("user:image.png"));
    EXPECT_EQ(reader.InRows(), !c.recipe.interlaced);
    if (c.recipe.interlaced) continue;
    const DecodedPng rows = LoadPngInRows("user:image.png", 1);
    ASSERT_TRUE(rows.ok) << rows.diagnostics;
    EXPECT_EQ(rows.words, c.expected);
    EXPECT_EQ(rows.alpha, c.alphaFlag);
  }
}

// Each picture of the table drawn texel for pixel over a background, as a
// texture: where it is transparent, or half so, the background shows through
// as blending gives (a transparent colour too, although it leaves the alpha
// flag clear); where it is opaque, its own colour.
class PngPictures : public zvtest::TextureTest {};

TEST_F(PngPictures, EveryColourTypeDrawnTexelForPixelShowsTheBackgroundThroughItsTransparency) {
  const uint32_t background = 0x608FC0;
  int n = 0;
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.what);
    const std::string name = Put("picture" + std::to_string(n++) + ".png", EncodeWithLibpng(c.recipe));
    const boost::shared_ptr<QL51::TTexture> texture = QL51::TTexture::Get(name.c_str());
    ASSERT_TRUE(texture);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0x60 / 255.0f, 0x8F / 255.0f, 0xC0 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    texture->DrawSprite(QL51::TDrawSpec(QL51::TVec2(20, 30), 1.0f, 1.0f, QL51::TDrawSpec::kUseCenter));
    renderer->End2d();
    renderer->EndDraw(false);
    const std::vector<uint32_t> screen = ReadScreen();
    for (int y = 0; y < c.recipe.height; ++y) {
      for (int x = 0; x < c.recipe.width; ++x) {
        const uint32_t texel = c.expected[size_t(y * c.recipe.width + x)];
        const uint32_t got = At(screen, 20 + x, 30 + y);
        const int alpha = int(texel >> 24);
        for (int shift = 0; shift < 24; shift += 8) {
          const int over = (int((texel >> shift) & 0xFF) * alpha + int((background >> shift) & 0xFF) * (255 - alpha)) / 255;
          EXPECT_NEAR(int((got >> shift) & 0xFF), over, 1) << "texel " << x << "," << y << ": " << std::hex << got;
        }
      }
    }
  }
}

TEST_F(PngFiles, StatedGammaIsCorrectedForTheDisplay) {
  // Linear samples shown at a display gamma of 2.2: mid grey brightens to
  // about 255 * 0.5^(1/2.2) = 186; the ends stay.
  const PngSpec recipe = {3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}, {}, {}, false, kNoColour, 1.0, false};
  const DecodedPng d = LoadPng(Put("linear.png", EncodeWithLibpng(recipe)));
  ASSERT_TRUE(d.ok) << d.diagnostics;
  EXPECT_EQ(d.words[0], 0xFF000000u);
  EXPECT_NEAR(static_cast<int>(d.words[1] & 0xFF), 186, 1);
  EXPECT_EQ(d.words[2], 0xFFFFFFFFu);
}

TEST_F(PngFiles, ArchiveMembersAndMemoryFilesDecodeLikeLooseFiles) {
  const PngSpec recipe = {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                        {}, {}, false, kNoColour, 0, false};
  const std::string bytes = EncodeWithLibpng(recipe);
  const DecodedPng loose = LoadPng(Put("loose.png", bytes));
  ASSERT_TRUE(loose.ok);

  ASSERT_NO_FATAL_FAILURE(PutPackedAndInMemory(bytes, "packed.png", "memory.png"));
  for (const char* name : {"packed.png", "memory.png"}) {
    SCOPED_TRACE(name);
    const DecodedPng d = LoadPng(name);
    ASSERT_TRUE(d.ok) << d.diagnostics;
    EXPECT_EQ(d.words, loose.words);
    EXPECT_EQ(d.alpha, 1);
  }
}

TEST_F(PngFiles, SavedRowsWithAGivenStrideReloadExactly) {
  // Three pixels a row, 16 bytes a row: the padding must not leak in.
  const int width = 3, height = 2, stride = 16;
  std::vector<unsigned char> buffer(stride * height, 0xEE);
  const Words words = {0x80FF0000, 0x00000000, 0xFF123456, 0x01ABCDEF, 0xFFFFFFFF, 0x7F00FF00};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t w = words[y * width + x];
      for (int i = 0; i < 4; ++i) buffer[y * stride + x * 4 + i] = static_cast<unsigned char>(w >> (8 * i));
    }
  }
  zvtest::DebugCapture capture;
  const bool saved = QL51::EzPngSaveImage("user:saved.png", 0.1f, width, height, stride, buffer.data());
  const bool flipped =
      QL51::EzPngSaveImage("user:flipped.png", 1.0f, width, height, -stride, buffer.data() + stride);
  EXPECT_EQ(capture.Text(), "");
  ASSERT_TRUE(saved);
  ASSERT_TRUE(flipped);

  // Whatever the quality: 8-bit RGBA (bit depth and colour type bytes of IHDR).
  const std::string file = ReadFile(mDir.file("saved.png"));
  ASSERT_GT(file.size(), 26u);
  EXPECT_EQ(file[24], 8);
  EXPECT_EQ(file[25], PNG_COLOR_TYPE_RGB_ALPHA);

  DecodedPng d = LoadPng("user:saved.png");
  ASSERT_TRUE(d.ok) << d.diagnostics;
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  EXPECT_EQ(d.words, words);
  EXPECT_EQ(d.alpha, 1);

  d = LoadPng("user:flipped.png");
  ASSERT_TRUE(d.ok) << d.diagnostics;
  EXPECT_EQ(d.words, Words({0x01ABCDEF, 0xFFFFFFFF, 0x7F00FF00, 0x80FF0000, 0x00000000, 0xFF123456}));
}

TEST_F(PngFiles, DamagedFilesFailWithADiagnosticAndNoBuffer) {
  const PngSpec recipe = {64, 64, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(64 * 64 * 3), {}, {}, false,
                        kNoColour, 0, false};
  std::vector<uint8_t> noise(64 * 64 * 3);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  PngSpec noisy = recipe;
  noisy.samples = noise;
  const std::string good = EncodeWithLibpng(noisy);
  std::string badCrc = good;
  badCrc[50] ^= 0x55;  // inside the image data

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not an image at all, only text"},
      {"signature then garbage", good.substr(0, 8) + std::string(200, '\x5A')},
      {"cut inside the header", good.substr(0, 20)},
      {"cut inside the image data", good.substr(0, good.size() / 2)},
      {"damaged chunk", badCrc},
      // 65536 * 65536 * 4 is 2^34: zero in 32-bit arithmetic.
      {"size that wraps 32 bits", PngWithDimensions(good, 65536, 65536)},
      {"absurd size", PngWithDimensions(good, 100000, 100000)},
      {"too wide", PngWithDimensions(good, QL51::kMaxImageSide + 1, 1)},
      {"zero width", PngWithDimensions(good, 0, 64)},
  };
  ASSERT_TRUE(LoadPng(Put("good.png", good)).ok);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedPng d = LoadPng(Put("bad.png", c.bytes));
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.diagnostics.find("ERROR: cannot load PNG image \"user:bad.png\""), std::string::npos)
        << d.diagnostics;
    const DecodedPng rows = LoadPngInRows("user:bad.png", 5);
    EXPECT_FALSE(rows.ok);
    EXPECT_NE(rows.diagnostics.find("ERROR: cannot load PNG image \"user:bad.png\""), std::string::npos)
        << rows.diagnostics;
  }
  // A good picture read in bands that do not divide its height.
  const DecodedPng whole = LoadPng("user:good.png");
  const DecodedPng rows = LoadPngInRows("user:good.png", 5);
  ASSERT_TRUE(rows.ok) << rows.diagnostics;
  EXPECT_EQ(rows.words, whole.words);
}

TEST_F(PngFiles, LoadReleasesABufferItIsHandedAndMissingFilesFailQuietly) {
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(16));
  int width = 0, height = 0;
  unsigned long background = 0;
  zvtest::DebugCapture capture;
  EXPECT_FALSE(QL51::EzPngLoadImage("user:missing.png", &pixels, &width, &height, &background, nullptr));
  EXPECT_FALSE(QL51::EzPngLoadImage(nullptr, &pixels, &width, &height, &background, nullptr));
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(pixels, nullptr);  // and the leak checker sees the 16 bytes freed
}

TEST_F(PngFiles, UnusableSavesFailAndLeaveTheFileAlone) {
  ExpectUnusableSavesLeaveTheFileAlone(QL51::EzPngSaveImage, 1.0f, "keep.png", "ERROR: cannot save PNG image");
}

TEST_F(PngFiles, AFullDiskFailsTheSave) {
  EXPECT_NE(SaveToAFullDisk(QL51::EzPngSaveImage).find("Write Error"), std::string::npos);
}

}  // namespace image_png_test
