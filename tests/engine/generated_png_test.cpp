// The sheets the art generators write read back through the game's PNG
// loader to the very words they were made of: with a palette when they have
// at most 256 colours (transparent, translucent and opaque ones alike), as
// plain RGBA (or RGB when opaque) beyond that; the loader reports alpha for
// a picture with a pixel that is not opaque, and none for an opaque one, so
// that an opaque picture's window hides what lies under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/output_files.h"
#include "image_fixture.h"
#include "support/file_bytes.h"
#include "zv/image_codecs.h"

namespace {

using zvtest::AsWords;
using zvtest::Words;

// The colour type byte of the file's header.
int ColourType(const std::string& bytes) { return bytes.size() > 25 ? uint8_t(bytes[25]) : -1; }

class GeneratedPngTest : public zvtest::ImageFiles {};

TEST_F(GeneratedPngTest, SheetsReadBackToTheirWordsWithAPaletteUpTo256Colours) {
  const int width = 40, height = 30;
  auto sheet = [&](int colours, bool opaque) {
    Words words(size_t(width) * height);
    for (size_t i = 0; i < words.size(); ++i) {
      const uint32_t n = uint32_t(i % size_t(colours));
      // Fully clear, translucent and opaque words, each with its own colour.
      const uint32_t alpha = opaque ? 0xFFu : (n % 3 == 0 ? 0u : n % 3 == 1 ? 0x90u : 0xFFu);
      words[i] = alpha << 24 | (n * 2654435761u >> 8 & 0xFFFFFFu);
    }
    return words;
  };
  const struct {
    const char* what;
    int colours;
    bool opaque;
    int colourType;  // 3: palette, 6: RGBA, 2: RGB
  } cases[] = {
      {"two colours", 2, false, 3},
      {"a handful, opaque", 5, true, 3},
      {"exactly 256", 256, false, 3},
      {"257", 257, false, 6},
      {"many, opaque", 1200, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Words words = sheet(c.colours, c.opaque);
    const std::string name = std::string("sheet") + std::to_string(c.colours) + ".png";
    ASSERT_TRUE(zvanim::WriteArgbPng(mDir.file(name), width, height, words));
    EXPECT_EQ(ColourType(zvtest::ReadFile(mDir.file(name))), c.colourType);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0, alpha = -1;
    unsigned long background = 0;
    ASSERT_TRUE(QL51::EzPngLoadImage(("user:" + name).c_str(), &pixels, &w, &h, &background, &alpha));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(AsWords(pixels, words.size()), words);
    EXPECT_EQ(alpha, c.opaque ? 0 : 1);
    std::free(pixels);
  }
}

}  // namespace
