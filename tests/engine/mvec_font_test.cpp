/*
 * Checks the vector font reader and the cache that hands fonts out by name. Fonts are built in
 * memory from glyph lists, then opened directly or registered as files for TFontData to find. The
 * reader tests cover look-up, metrics and damaged bytes, while the cache tests follow the fallback
 * from the named file to default.mvec and then to the built-in font. DebugCapture shows which path
 * was taken, and the glyph count tells the fonts apart: 55 for the layout font, 469 for the
 * built-in one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/text/default_font.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/mvec_fixture.h"
#include "zv/file.h"
#include "zv/font_data.h"
#include "zv/mvec_font.h"

using namespace QL51;
using zvtest::MvecGlyph;

namespace {

TMvecFont Open(const std::vector<uint8_t>& bytes) { return TMvecFont(bytes); }

// Registers byte blocks as files for the length of a test. The file system gets a pointer into
// each block, and growing the outer vector moves the blocks without moving their bytes, so earlier
// pointers stay valid. The destructor body shuts the file system down before mBlocks is freed.
class MemoryFiles {
 public:
  ~MemoryFiles() { TFile::ShutDownFileSystem(); }
  void Add(const char* name, std::vector<uint8_t> bytes) {
    mBlocks.push_back(std::move(bytes));
    TFile::AddMemoryFile(name, mBlocks.back().data(), unsigned(mBlocks.back().size()));
  }

 private:
  std::vector<std::vector<uint8_t>> mBlocks;  // kept alive while registered
};

}  // namespace

TEST(MvecFont, BuiltInFontCoversTheTextRangeWithoutControlCharacters) {
  TFontData cache;
  TMvecFont* font = cache.GetMvec("__DEFAULT");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetGlyphCount(), 469);
  EXPECT_GE(font->GetGlyphIndex(0xFFFD), 0) << "the replacement character";
  EXPECT_EQ(font->GetShownGlyphIndex(0x738B), font->GetGlyphIndex(0xFFFD));
  EXPECT_EQ(font->GetShownGlyphIndex('A'), font->GetGlyphIndex('A'));
  EXPECT_EQ(font->GetShownGlyphIndex(10), -1);
  EXPECT_GE(font->GetGlyphIndex(65), 0);
  EXPECT_EQ(font->GetGlyphIndex(10), -1);
  EXPECT_GE(font->GetGlyphIndex(0xAD), 0);
  EXPECT_GE(font->GetGlyphIndex(0x2183), 0);
  EXPECT_EQ(font->GetGlyphIndex(0x1F), -1);
  EXPECT_GT(font->GetAscent(), 0);
  EXPECT_GT(font->GetDescent(), 0);
  EXPECT_FLOAT_EQ(font->GetLinePercent(), 0.8f);
  EXPECT_FALSE(font->GetForceBold());
  EXPECT_EQ(font->GetBoldScale(), 1.0f);
  // Every glyph's stream is a known command sequence that ends.
  for (int i = 0; i < font->GetGlyphCount(); ++i) {
    const uint8_t* p = font->GetGlyphData(i);
    ASSERT_NE(p, nullptr);
    // Length of each command in bytes, opcode included, indexed by opcode: opcode 4 moves the
    // pointer on by 5. The range check comes first, so an unknown opcode ends the test before it
    // can index past the table.
    static const int kSize[] = {0, 1, 2, 2, 5, 5, 9, 4, 1};
    while (*p != TMvecFont::kEnd) {
      ASSERT_TRUE(*p >= 1 && *p <= 7) << "glyph " << i;
      p += kSize[*p];
    }
  }
}

TEST(MvecFont, MetricsFollowTheReferenceGlyphsAndTheLineShares) {
  auto glyphs = zvtest::LayoutFontGlyphs();
  glyphs.push_back({'_', 0, 40, 4, 20, 40});      // ignored for the descent
  glyphs.push_back({0xC5, 0, 40, -40, 0, 40});    // taller than the line's top
  // Both glyphs were appended at the end, so the list is put back in code order before the records
  // are written.
  std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.code < b.code; });
  TMvecFont font = Open(zvtest::BuildMvec(glyphs));

  // The 24 and 8 add up to the 32 that both leadings below are shares of. The underscore reaches
  // 20 below the baseline, yet the descent stays 8.
  EXPECT_FLOAT_EQ(font.GetAscent(), 24);
  EXPECT_FLOAT_EQ(font.GetDescent(), 8);
  EXPECT_FLOAT_EQ(font.GetLeading(true), 6);   // 0.1875 of 32
  EXPECT_FLOAT_EQ(font.GetLeading(false), 2);  // 0.0625 of 32
  const int tall = font.GetGlyphIndex(0xC5);
  // The line's top is ascent 24 plus leading 6, so 30; a glyph 40 high is squeezed by 30 / 40 =
  // 0.75 to fit under it.
  EXPECT_FLOAT_EQ(font.GetGlyphScaleY(tall), 30.0f / 40.0f);
  EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('A')), 1);
  EXPECT_FLOAT_EQ(font.GetGlyphAdvance(font.GetGlyphIndex(' ')), 20);
  // Out-of-range indices answer the neutral values.
  for (int index : {-1, font.GetGlyphCount()}) {
    EXPECT_EQ(font.GetGlyphData(index), nullptr);
    EXPECT_EQ(font.GetGlyphAdvance(index), 0);
    EXPECT_EQ(font.GetGlyphMinX(index), 0);
    EXPECT_EQ(font.GetGlyphMaxX(index), 0);
    EXPECT_EQ(font.GetGlyphScaleY(index), 1);
  }
}

TEST(MvecFont, OnlyAnUnderscoreBelowTheBaselineGivesNoDescent) {
  TMvecFont font = Open(zvtest::BuildMvec({{'W', 0, 40, -24, 0, 40}, {'_', 0, 40, 4, 8, 40}}));
  EXPECT_EQ(font.GetDescent(), 0);
}

TEST(MvecFont, DamagedFilesGiveADiagnosticAndNoCrash) {
  const std::vector<uint8_t> good = zvtest::BuildMvec(zvtest::LayoutFontGlyphs());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int glyphs;           // glyph count afterwards
    const char* line;     // expected diagnostic, or null
  };
  // Each change works on a fresh copy of the good font, so the cases don't add up.
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  // Damage to the header or the record table leaves an empty font, while damage to one glyph's
  // commands keeps all 55 glyphs and is only reported. A null line means that the file is refused
  // silently.
  const Case cases[] = {
      {"wrong magic", with([](auto& b) { b[3] = '3'; }), 0, nullptr},
      {"shorter than the header", {'M', 'V', 'C'}, 0, nullptr},
      {"count past the file", with([](auto& b) { b[4] = 0xFF; b[5] = 0xFF; }), 0,
       "ERROR: MVC4 font holds 65535 glyph records"},
      {"records cut off", std::vector<uint8_t>(good.begin(), good.begin() + 40), 0,
       "glyph records, but only 1 fit"},
      {"stream offset past the file", with([](auto& b) { b[12 + 14 + 3] = 0x7F; }), 55,
       "ERROR: MVC4 font has 1 glyphs whose commands start outside the file."},
      {"unknown opcode in a stream", with([](auto& b) { b[b.size() - 1] = 0x42; }), 55,
       "ERROR: MVC4 font has 1 glyphs whose commands hold an unknown opcode or run past the file"},
      {"stream cut by the file's end", std::vector<uint8_t>(good.begin(), good.end() - 3), 55,
       "ERROR: MVC4 font has 1 glyphs whose commands hold an unknown opcode or run past the file"},
      {"no ascent glyph", zvtest::BuildMvec({{'a', 0, 40, -16, 0, 40}, {'b', 0, 40, -30, 2, 40}}), 2,
       "Warning: MVC4 font has no glyph for \"W\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::DebugCapture capture;
    TMvecFont font = Open(c.bytes);
    EXPECT_EQ(font.GetGlyphCount(), c.glyphs);
    if (c.line) {
      EXPECT_TRUE(capture.Contains(c.line)) << capture.Text();
    } else {
      EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
    }
    // Each font that keeps its glyphs has an 'a', so finding it must agree with the expected
    // count.
    EXPECT_EQ(font.GetGlyphIndex('a') >= 0, c.glyphs > 0);
  }
  // The font without "W" takes its tallest glyph for the ascent.
  TMvecFont noW = Open(zvtest::BuildMvec({{'a', 0, 40, -16, 0, 40}, {'b', 0, 40, -30, 2, 40}}));
  // The 30 comes from 'b', whose top is at -30; 'a' reaches only 16.
  EXPECT_FLOAT_EQ(noW.GetAscent(), 30);
  // A stream that starts outside the file is not handed out.
  TMvecFont cut = Open(with([](auto& b) { b[12 + 14 + 3] = 0x7F; }));
  // The changed byte belongs to the first glyph's stream offset, so glyph 0 loses its data and
  // glyph 1 keeps its own.
  EXPECT_EQ(cut.GetGlyphData(0), nullptr);
  EXPECT_NE(cut.GetGlyphData(1), nullptr);
}

TEST(FontData, MissingFontFallsBackOnceThenStaysQuiet) {
  MemoryFiles files;
  files.Add("fonts/default.mvec", zvtest::BuildMvec(zvtest::LayoutFontGlyphs()));
  TFontData cache;
  zvtest::DebugCapture capture;
  TMvecFont* first = cache.GetMvec("Arial");
  ASSERT_NE(first, nullptr);
  // 55 glyphs show that the registered default.mvec served, not the built-in font.
  EXPECT_EQ(first->GetGlyphCount(), 55);
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Font Arial not found.  Using default.mvec."});
  capture.Clear();
  EXPECT_EQ(cache.GetMvec("Arial"), first);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
  // A fallen-back name owns its own copy.
  EXPECT_NE(cache.GetMvec("fonts/default.mvec"), first);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST(FontData, WithoutTheDefaultFileTheBuiltInFontServes) {
  TFontData cache;
  zvtest::DebugCapture capture;
  TMvecFont* font = cache.GetMvec("fonts/missing.mvec");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetGlyphCount(), 469);
  // Neither file exists here, yet only one line is written, and it names default.mvec rather than
  // the font asked for.
  EXPECT_EQ(capture.Lines(),
            std::vector<std::string>{"Font default.mvec not found.  Using Quintaloom internal font."});
  capture.Clear();
  // Asking for the built-in font by its own name is no fallback, so it writes nothing and gives a
  // separate object.
  TMvecFont* builtIn = cache.GetMvec("__DEFAULT");
  EXPECT_NE(builtIn, font);
  EXPECT_EQ(builtIn->GetGlyphCount(), 469);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST(FontData, AFileIsReadWhole) {
  MemoryFiles files;
  files.Add("fonts/mine.mvec", zvtest::BuildMvec({{'W', 0, 40, -24, 0, 40}}));
  TFontData cache;
  zvtest::DebugCapture capture;
  TMvecFont* font = cache.GetMvec("fonts/mine.mvec");
  EXPECT_EQ(font->GetGlyphCount(), 1);
  EXPECT_FLOAT_EQ(font->GetAscent(), 24);
  // Silence rules out a fallback: the single glyph and the ascent of 24 come from the named file.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST(MvecFont, TheBundleFontIsTheBuiltInOne) {
  const std::string bundled = zvtest::ReadFile(ZV_BUNDLE_DIR "/assets/fonts/default.mvec");
  ASSERT_FALSE(bundled.empty());
  // The explicit size makes the comparison cover every byte, where a zero byte would otherwise end
  // the string early.
  EXPECT_EQ(bundled, std::string(reinterpret_cast<const char*>(kDefaultFont), kDefaultFontSize));
}
