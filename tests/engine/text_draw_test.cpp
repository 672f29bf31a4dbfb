#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/text/text_draw_context.h"
#include "support/mvec_fixture.h"
#include "zv/file.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/text_graphic.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace text_draw_test {

using namespace QL51;

const TColor kTextRed(1, 0, 0, 1);

// Draws markup in the built-in font at 24 px into a transparent image with
// the alpha-blend pixel mode that cached text images use.
struct Picture {
  static const int kWidth = 240;
  static const int kHeight = 80;
  std::vector<TColor32> pixels = std::vector<TColor32>(kWidth * kHeight);

  explicit Picture(const char* markup, float scale = 1, unsigned clip = kHeight) {
    TTextGraphic g(markup, kWidth, kHeight, 0, "", 24, kTextRed);
    g.SetAlphaBlend();
    TTextGraphic_DrawContext::Draw(g, TVec2(4, 4), clip, scale, 1,
                                   TTextPixelTarget{pixels.data(), kWidth, kHeight, kWidth});
  }
  TColor32 At(int x, int y) const { return pixels[y * kWidth + x]; }
  int Ink() const {
    int sum = 0;
    for (const TColor32& p : pixels) sum += p.Alpha();
    return sum;
  }
  // Ink in the rows from y0 to y1 (exclusive).
  int InkInRows(int y0, int y1) const {
    int sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kWidth; ++x) sum += At(x, y).Alpha();
    return sum;
  }
  int LowestInkedRow() const {
    for (int y = kHeight - 1; y >= 0; --y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y).Alpha()) return y;
    return -1;
  }
};

class TextDrawing : public ::testing::Test {
 protected:
  void TearDown() override {
    TZvMiniVecDraw::DestroyInstance();
    TFontData::DestroyInstance();
  }
};

TEST_F(TextDrawing, AntialiasedRedTextReadsBackRedWithGradedEdges) {
  Picture p("Spindrell");
  std::set<int> alphas;
  for (const TColor32& c : p.pixels) {
    if (!c.Alpha()) continue;
    EXPECT_EQ(c.Red(), 255);
    EXPECT_EQ(c.Green(), 0);
    EXPECT_EQ(c.Blue(), 0);
    alphas.insert(c.Alpha());
  }
  EXPECT_TRUE(alphas.count(255));
  EXPECT_GT(alphas.size(), 8u);
}

// A name wholly in characters the fonts lack (Chinese, an emoji) is drawn
// as replacement characters, one for each, so that it is seen and takes
// room; control and format characters still show nothing.
TEST_F(TextDrawing, CharactersNoFontHasShowAsTheReplacementCharacterOneEach) {
  const Picture chinese("\xE7\x8E\x8B\xE6\x98\x8E");  // two characters
  const Picture emoji("\xF0\x9F\x98\x80");            // one
  const Picture replacement("\xEF\xBF\xBD");           // U+FFFD itself
  EXPECT_GT(replacement.Ink(), 0);
  // The same glyph, drawn at other fractions of a pixel.
  EXPECT_NEAR(emoji.Ink(), replacement.Ink(), replacement.Ink() / 50);
  EXPECT_NEAR(chinese.Ink(), 2 * replacement.Ink(), replacement.Ink() / 25);
  // Control and format characters the font has no glyph for show nothing:
  // both ends of each range of them (a zero-width space, a joiner, a
  // byte-order mark among them).
  for (const uint32_t c : {0x01u, 0x1Fu, 0x7Fu, 0x9Fu, 0x200Bu, 0x200Du, 0x200Fu, 0x2028u, 0x202Eu, 0x2060u,
                           0x206Fu, 0xFE00u, 0xFE0Fu, 0xFEFFu, 0xE0000u, 0xE0FFFu}) {
    std::string utf8;
    if (c < 0x80) {
      utf8 = std::string(1, char(c));
    } else if (c < 0x800) {
      utf8 = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      utf8 = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
              char(0x80 | (c & 0x3F))};
    }
    EXPECT_EQ(Picture(utf8.c_str()).Ink(), 0) << "U+" << std::hex << c;
  }
  // And it takes its room: the text after it moves on.
  TTextGraphic before("\xE7\x8E\x8Bx", 240, 80, 0, "", 24, kTextRed);
  TTextGraphic plain("x", 240, 80, 0, "", 24, kTextRed);
  TRect withName, without;
  before.GetTextBounds(&withName, 1);
  plain.GetTextBounds(&without, 1);
  EXPECT_GT(withName.Width(), without.Width() + 10);
}

TEST_F(TextDrawing, StylesChangeThePictureAsTheyShould) {
  const Picture plain("Hello");
  const Picture bold("<b>Hello</b>");
  EXPECT_GT(bold.Ink(), plain.Ink() * 11 / 10);

  const Picture underlined("<u>Hello</u>");
  EXPECT_GT(underlined.LowestInkedRow(), plain.LowestInkedRow());
  EXPECT_GT(underlined.InkInRows(plain.LowestInkedRow() + 1, Picture::kHeight), 255 * 30);  // a bar three quarters of a pixel high

  const Picture outlined("<outline color=\"#0000ff\">Hello</outline>");
  int blue = 0;
  for (const TColor32& c : outlined.pixels) blue += c.Alpha() && c.Blue() > c.Red();
  EXPECT_GT(blue, 50);

  const Picture cursor("Hello<cursor>");
  EXPECT_GT(cursor.Ink(), plain.Ink());

  const Picture italic("<i>Hello</i>");
  EXPECT_NE(italic.pixels, plain.pixels);
  EXPECT_NEAR(italic.Ink(), plain.Ink(), plain.Ink() / 10);
}

TEST_F(TextDrawing, ScaleAndClipDecideWhatIsDrawn) {
  const Picture plain("Hello");
  EXPECT_EQ(Picture("Hello", -1).Ink(), 0);
  const Picture doubled("Hello", 2);
  EXPECT_GT(doubled.Ink(), plain.Ink() * 3);
  // A line whose nominal bottom lies below the clip height is not drawn.
  EXPECT_EQ(Picture("Hello", 1, 20).Ink(), 0);
}

TEST_F(TextDrawing, TheSameTextDrawnAgainReplaysItsGlyphs) {
  TTextGraphic g("abcabc", 240, 80, 0, "", 24, kTextRed);
  std::vector<TColor32> first(240 * 80), second(240 * 80);
  TTextGraphic_DrawContext::Draw(g, TVec2(4, 4), 80, 1, 1, TTextPixelTarget{first.data(), 240, 80, 240});
  const unsigned scans = TZvMiniVecDraw::GetInstance()->GetScanCount();
  TTextGraphic_DrawContext::Draw(g, TVec2(4, 4), 80, 1, 1, TTextPixelTarget{second.data(), 240, 80, 240});
  EXPECT_EQ(TZvMiniVecDraw::GetInstance()->GetScanCount(), scans);
  EXPECT_EQ(first, second);
}

TEST_F(TextDrawing, AHoveredLinkIsDrawnInItsLinkColour) {
  TTextGraphic g("<a id=\"go\" color=\"#00ff00\">Go</a> on", 240, 80, 0, "", 24, kTextRed);
  g.SetAlphaBlend();
  auto greenPixels = [&] {
    std::vector<TColor32> pixels(240 * 80);
    TTextGraphic_DrawContext::Draw(g, TVec2(0, 0), 80, 1, 1, TTextPixelTarget{pixels.data(), 240, 80, 240});
    int green = 0;
    for (const TColor32& c : pixels) green += c.Alpha() && c.Green() > c.Red();
    return green;
  };
  EXPECT_EQ(greenPixels(), 0);
  const TPoint onLink(8, 12);
  ASSERT_TRUE(g.Rollover(&onLink));
  EXPECT_GT(greenPixels(), 20);
}

// The metrics font at 10 pixels: one font unit is one quarter pixel. Its "o"
// is drawn from 8 to 56 units and advances 40; its "T" rises twice the
// ascent and is squeezed to fit the line.
class MetricsFontDrawing : public TextDrawing {
 protected:
  static void SetUpTestSuite() {
    static std::vector<uint8_t> font = zvtest::BuildMvec(zvtest::MetricsFontGlyphs());
    TFile::AddMemoryFile("fonts/metrics.mvec", font.data(), unsigned(font.size()));
  }
  static void TearDownTestSuite() { TFile::AddMemoryFile("fonts/metrics.mvec", nullptr, 0); }

  struct Ink {
    int left = 999, right = -1, top = 999, bottom = -1;  // inked columns and rows, inclusive
  };
  static Ink Draw(const char* text) {
    TTextGraphic g(text, 100, 40, 0, "fonts/metrics.mvec", 10, kTextRed);
    g.SetAlphaBlend();
    std::vector<TColor32> pixels(100 * 40);
    // Ten rows down, so that a glyph rising above the line still shows.
    TTextGraphic_DrawContext::Draw(g, TVec2(0, 10), 40, 1, 1, TTextPixelTarget{pixels.data(), 100, 40, 100});
    Ink ink;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (pixels[size_t(y) * 100 + x].Alpha() < 128) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }
};

// The line starts half a pixel left (its lead, 4 - 8 quarter pixels, plus
// half a pixel): the first "o" covers pixels 2 to 13. The pen then moves by
// the advance, not by the right extent: the second covers 12 to 23.
TEST_F(MetricsFontDrawing, ThePenAdvancesByTheGlyphsAdvance) {
  const Ink one = Draw("o");
  EXPECT_EQ(one.left, 2);
  EXPECT_EQ(one.right, 13);
  const Ink two = Draw("oo");
  EXPECT_EQ(two.left, 2);
  EXPECT_EQ(two.right, 23);
}

// "T" rises 48 units where the line has room for 30 above the baseline (the
// ascent 24 and the top leading 6): it is drawn at 30 / 48 of its height,
// 7.5 pixels instead of 12, ending on the baseline like "W".
TEST_F(MetricsFontDrawing, AGlyphTallerThanTheLineIsSqueezedToFit) {
  const Ink tall = Draw("T");
  const Ink plain = Draw("W");
  EXPECT_EQ(tall.bottom, plain.bottom);
  EXPECT_GE(tall.bottom - tall.top + 1, 7);
  EXPECT_LE(tall.bottom - tall.top + 1, 8);
}

}  // namespace text_draw_test
