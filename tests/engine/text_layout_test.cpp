#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "core/text/text_draw_context.h"
#include "support/mvec_fixture.h"
#include "zv/file.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/text_graphic.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace text_layout_test {

using namespace QL51;

// Layout in the fixture font (ascent 24, descent 8 units): at the base size
// of 10 pixels a run's scale is 1, so a letter advances 40 quarter pixels,
// a blank 20 and the first glyph of a line adds a lead of 4.
class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sFont = zvtest::BuildMvec(zvtest::LayoutFontGlyphs());
    sMetricsFont = zvtest::BuildMvec(zvtest::MetricsFontGlyphs());
    TFile::AddMemoryFile("fonts/layout.mvec", sFont.data(), unsigned(sFont.size()));
    TFile::AddMemoryFile("fonts/metrics.mvec", sMetricsFont.data(), unsigned(sMetricsFont.size()));
    TFile::AddMemoryFile("fonts/default.mvec", sFont.data(), unsigned(sFont.size()));
  }
  static void TearDownTestSuite() {
    TFontData::DestroyInstance();
    TFile::ShutDownFileSystem();
  }
  static TTextGraphic Make(const char* text, uint32_t width, uint32_t flags = 0) {
    return TTextGraphic(text, width, 100, flags, "fonts/layout.mvec", 10, kBlack);
  }

  static const TColor kBlack;
  static std::vector<uint8_t> sFont;
  static std::vector<uint8_t> sMetricsFont;
};
std::vector<uint8_t> TextLayout::sFont;
std::vector<uint8_t> TextLayout::sMetricsFont;
const TColor TextLayout::kBlack(0, 0, 0, 1);

struct Run {
  int start, end, x, xEnd, size;
  std::string style;  // "b" bold, "u" underline, "r" red; "" plain
};
struct Line {
  int height;
  std::vector<Run> runs;
};

std::string Style(const TTextRun& r) {
  std::string s;
  if (r.mBold) s += "b";
  if (r.mUnderline) s += "u";
  if (r.mColor == TColor(1, 0, 0, 1)) s += "r";
  return s;
}

std::string DescribeLines(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += "line h" + std::to_string(l.height) + ":";
    for (const Run& r : l.runs)
      out += " [" + std::to_string(r.start) + "," + std::to_string(r.end) + " x" + std::to_string(r.x) +
             "-" + std::to_string(r.xEnd) + " s" + std::to_string(r.size) + " " + r.style + "]";
    out += "\n";
  }
  return out;
}

std::vector<Line> Lines(const TTextGraphic& g) {
  std::vector<Line> out;
  for (const auto& line : g.GetLines()) {
    Line l{line->mHeight, {}};
    for (const TTextRun& r : line->mRuns) l.runs.push_back({r.mStart, r.mEnd, r.mX, r.mXEnd, r.mSize, Style(r)});
    out.push_back(l);
  }
  return out;
}

TEST_F(TextLayout, MarkupLaysOutToHandComputedLinesAndRuns) {
  struct Case {
    const char* name;
    const char* text;
    uint32_t width;
    uint32_t flags;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"bold and underline, wrapped at the blank, which is dropped",
       "<b>ab</b> <u>cd</u>", 25, 0,
       {{10, {{0, -1, 0, 0, 0, ""}, {3, 4, 0, 21, 10, "b"}, {9, 8, 21, 21, 10, ""}}},
        {10, {{10, 9, 0, 0, 0, ""}, {13, 14, 0, 21, 10, "u"}}}}},
      {"coloured font on the wrapped line", "ab <font color=\"#ff0000\">cd</font>", 25, 0,
       {{10, {{0, 1, 0, 21, 10, ""}}}, {10, {{3, 2, 0, 0, 0, ""}, {25, 26, 0, 21, 10, "r"}}}}},
      {"a larger font makes the line higher", "a<font size=\"20\">b</font>", 100, 0,
       {{20, {{0, 0, 0, 11, 10, ""}, {17, 17, 11, 31, 20, ""}}}}},
      {"soft hyphen used at the break", "ab\xC2\xAD" "cd", 30, 0,
       {{10, {{0, 2, 0, 25, 10, ""}}}, {10, {{3, 4, 0, 21, 10, ""}}}}},
      {"soft hyphen unused takes no room", "ab\xC2\xAD" "cd", 50, 0,
       {{10, {{0, 1, 0, 21, 10, ""}, {3, 4, 21, 41, 10, ""}}}}},
      {"a word longer than the box breaks before the overflowing letter", "abc", 20, 0,
       {{10, {{0, 0, 0, 11, 10, ""}}}, {10, {{1, 1, 0, 11, 10, ""}}}, {10, {{2, 2, 0, 11, 10, ""}}}}},
      {"a single overflowing first letter stays", "a", 1, 0, {{10, {{0, 0, 0, 11, 10, ""}}}}},
      {"a line that fills its box exactly stays whole", "ab", 22, 0, {{10, {{0, 1, 0, 21, 10, ""}}}}},
      {"a quarter pixel less wraps it", "ab", 21, 0,
       {{10, {{0, 0, 0, 11, 10, ""}}}, {10, {{1, 1, 0, 11, 10, ""}}}}},
      {"two breaks leave an empty line of the base size", "a<br><br>b", 100, 0,
       {{10, {{0, 0, 0, 11, 10, ""}}}, {10, {{5, 4, 0, 0, 10, ""}}}, {10, {{9, 9, 0, 11, 10, ""}}}}},
      {"line feed ends the line", "a\nb", 100, 0,
       {{10, {{0, 0, 0, 11, 10, ""}}}, {10, {{2, 2, 0, 11, 10, ""}}}}},
      {"no wrap keeps one line", "ab cd ef", 10, kNoWrap, {{10, {{0, 7, 0, 71, 10, ""}}}}},
      {"escaped tag is text", "\\<b>a", 100, 0, {{10, {{0, 4, 0, 21, 10, ""}}}}},
      {"unknown tag is swallowed", "a<zap>b", 100, 0,
       {{10, {{0, 0, 0, 11, 10, ""}, {6, 6, 11, 21, 10, ""}}}}},
      {"tags match by prefix", "a<blink>b", 100, 0,
       {{10, {{0, 0, 0, 11, 10, ""}, {8, 8, 11, 21, 10, "b"}}}}},
      {"unclosed tag is text", "a<b", 100, 0, {{10, {{0, 2, 0, 21, 10, ""}}}}},
      {"a wide outline widens letters and the line", "<outline size=\"2\" track=\"wide\">ab", 100, 0,
       {{14, {{0, -1, 0, 0, 0, ""}, {31, 32, 0, 29, 10, ""}}}}},
      {"break pad adds to the line it ends", "a<br pad=\"5\">b", 100, 0,
       {{15, {{0, 0, 0, 11, 10, ""}}}, {10, {{13, 13, 0, 11, 10, ""}}}}},
  };
  for (const Case& c : cases) {
    TTextGraphic g = Make(c.text, c.width, c.flags);
    EXPECT_EQ(DescribeLines(Lines(g)), DescribeLines(c.lines)) << c.name;
  }
}

// In the metrics font "o" is drawn from 8 to 56 units and advances 40, "a"
// from 0 to 40. The line's lead is 4 quarter pixels minus the first glyph's
// left extent; a glyph reaching past its advance moves the line to its right
// extent and gives the difference back before the next glyph.
TEST_F(TextLayout, GlyphExtentsSetTheLeadAndTheOverhang) {
  const struct {
    const char* text;
    int xEnd;        // pixels
    float offsetX;   // pixels: lead / 4 + 0.5
  } cases[] = {
      {"o", 13, -0.5f},   // 4 - 8 + 56 = 52 quarter pixels
      {"oo", 23, -0.5f},  // 52 - 16 + 56 = 92
      {"oa", 19, -0.5f},  // 52 - 16 + 40 = 76
      {"ao", 25, 1.5f},   // 4 + 40 + 56 = 100
  };
  for (const auto& c : cases) {
    TTextGraphic g(c.text, 100, 100, 0, "fonts/metrics.mvec", 10, kBlack);
    ASSERT_EQ(g.GetLineCount(), 1) << c.text;
    const TTextLine& line = *g.GetLines()[0];
    ASSERT_EQ(line.mRuns.size(), 1u) << c.text;
    EXPECT_EQ(line.mRuns[0].mXEnd, c.xEnd) << c.text;
    EXPECT_FLOAT_EQ(line.mOffsetX, c.offsetX) << c.text;
  }
}

// Sizes in markup and the base size are held at the bound, with a Warning:
// a huge font must neither overflow the layout nor make the rasteriser
// allocate without limit when the text is drawn.
TEST_F(TextLayout, HugeSizesAreHeldAtTheBoundWithAWarning) {
  zvtest::DebugCapture capture;
  TTextGraphic markup = Make("<font size=\"10000000\">a</font><outline size=\"99999999\">b</outline>"
                             "<tab pos=\"2147483647\">c", 1000000, kNoWrap);
  TTextGraphic base("a", 100, 100, 0, "fonts/layout.mvec", 4000000000u, kBlack);
  std::vector<int> sizes;
  for (const TTextGraphic* g : {&markup, &base})
    for (const auto& line : g->GetLines())
      for (const TTextRun& r : line->mRuns)
        if (r.mSize > 0) sizes.push_back(r.mSize);
  EXPECT_EQ(sizes, (std::vector<int>{TTextState::kMaxSize, 10, 10, TTextState::kMaxSize}));
  for (const char* line : {"Warning: Text font size 10000000 is beyond 2048 pixels; 2048 is used",
                           "Warning: Text outline size 99999999 is beyond 2048 pixels; 2048 is used",
                           "Warning: Text tab position 2147483647 is beyond 2048 pixels; 2048 is used",
                           "Warning: Text line height 4000000000 is beyond 2048 pixels; 2048 is used"}) {
    EXPECT_EQ(capture.Count(line), 1u) << line << "\n" << capture.Text();
  }
  std::vector<TColor32> pixels(64 * 64);
  for (const TTextGraphic* g : {&markup, &base}) {
    TTextGraphic_DrawContext::Draw(*g, TVec2(0, 0), 64, 1, 1, TTextPixelTarget{pixels.data(), 64, 64, 64});
  }
  TZvMiniVecDraw::DestroyInstance();
}

TEST_F(TextLayout, AlignmentTagEndsItsLineAndAppliesFromTheNext) {
  TTextGraphic g = Make("<center>ab", 100);
  ASSERT_EQ(g.GetLineCount(), 2);
  const TTextLine& first = *g.GetLines()[0];
  const TTextLine& second = *g.GetLines()[1];
  EXPECT_EQ(first.mHeight, 0);
  EXPECT_EQ(first.mAnchorX, 0);
  EXPECT_FLOAT_EQ(first.mOffsetX, 0.5f);
  EXPECT_EQ(second.mAnchorX, 50);
  // -21 / 2 for centring, the lead of 4 quarter pixels and half a pixel.
  EXPECT_FLOAT_EQ(second.mOffsetX, -10.5f + 1 + 0.5f);

  TTextGraphic right = Make("ab", 100, kHAlignRight | kVAlignBottom);
  EXPECT_EQ(right.GetLines()[0]->mAnchorX, 99);
  EXPECT_FLOAT_EQ(right.GetLines()[0]->mOffsetX, -21 + 1 + 0.5f);
  EXPECT_EQ(right.GetVerticalOrigin(), 100);
  EXPECT_FLOAT_EQ(right.GetVerticalOffset(), -10);
}

TEST_F(TextLayout, FontTagReadsSizeEightDigitColourAndLinksTakeTheFontColour) {
  TTextGraphic g = Make("<font size=\"20\" color=\"#11223380\"><a id=\"Go\">a</a></font>", 100);
  ASSERT_EQ(g.GetLineCount(), 1);
  const TTextRun* run = nullptr;
  for (const TTextRun& r : g.GetLines()[0]->mRuns)
    if (r.mEnd >= r.mStart) run = &r;
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->mSize, 20);
  TColor expected;
  expected.Init(0x11, 0x22, 0x33, 0x80);
  EXPECT_EQ(run->mColor, expected);
  EXPECT_EQ(run->mLinkId, str("Go"));  // attribute values keep their case
  EXPECT_EQ(run->mLinkColor, expected);
  EXPECT_FLOAT_EQ(run->mScale, 2);
  EXPECT_EQ(run->mBaseline, 60);  // 2 x (ascent 24 + top leading 6)
}

TEST_F(TextLayout, NestingPastTheStacksStaysWithinThem) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<font size=\"" + std::to_string(11 + i) + "\"><center>";
  deep += "a";
  for (int i = 0; i < 40; ++i) deep += "</center></font>";
  deep += "b";
  TTextGraphic g = Make(deep.c_str(), 1000);
  std::vector<int> sizes;
  for (const auto& line : g.GetLines())
    for (const TTextRun& r : line->mRuns)
      if (r.mEnd >= r.mStart && r.mSize > 0) sizes.push_back(r.mSize);
  // The letters read the deepest stored font (level 31) and then the base.
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0], 11 + 30);
  EXPECT_EQ(sizes[1], 10);
  // The last line's alignment is the graphic's own again.
  EXPECT_EQ(g.GetLines().back()->mAnchorX, 0);
}

TEST_F(TextLayout, OverlongTagIsCutAndTheRestIsText) {
  const std::string text = "<font face=\"" + std::string(200, 'x') + "\">a";
  zvtest::DebugCapture capture;
  TTextGraphic g = Make(text.c_str(), 100000);
  ASSERT_EQ(g.GetLineCount(), 1);
  const auto& runs = g.GetLines()[0]->mRuns;
  EXPECT_EQ(runs.front().mEnd, -1);
  // 128 tag characters; the blank after "font" was dropped from the tag.
  EXPECT_EQ(runs.back().mStart, 129);
  EXPECT_EQ(runs.back().mEnd, int(text.size()) - 1);
}

TEST_F(TextLayout, ScrollBoundsAndLinks) {
  TTextGraphic g = Make("ab <a id=\"go\">cd</a>", 25);
  ASSERT_EQ(g.GetLineCount(), 2);
  EXPECT_EQ(g.Pick(TPoint(5, 15)), str("go"));
  EXPECT_EQ(g.Pick(TPoint(5, 5)), str(""));
  EXPECT_EQ(g.Pick(TPoint(50, 15)), str(""));
  EXPECT_TRUE(g.Rollover(nullptr) == false);
  const TPoint onLink(5, 15);
  EXPECT_TRUE(g.Rollover(&onLink));
  EXPECT_EQ(g.GetHoveredLink(), str("go"));
  EXPECT_FALSE(g.Rollover(&onLink));
  EXPECT_TRUE(g.Rollover(nullptr));
  EXPECT_FALSE(g.Rollover(nullptr));

  TRect bounds;
  EXPECT_EQ(g.GetTextBounds(&bounds, 1), 0);
  EXPECT_EQ(bounds.left, 1);    // anchor 0 + x 0 + offset 1.5, truncated
  EXPECT_EQ(bounds.right, 22);  // anchor 0 + x end 21 + offset 1.5
  EXPECT_EQ(bounds.bottom, 20);

  EXPECT_EQ(g.GetMaxScroll(1), 0);
  TTextGraphic tall = TTextGraphic("a<font size=\"50\">b", 100, 20, 0, "fonts/layout.mvec", 10, kBlack);
  EXPECT_EQ(tall.GetMaxScroll(1), tall.GetLineCount());
}

TEST_F(TextLayout, SettersLayOutAgainOnlyOnChangeAndRotationSnaps) {
  TTextGraphic g = Make("ab cd", 100);
  EXPECT_EQ(g.GetLineCount(), 1);
  g.SetTextRect(25, 100);
  EXPECT_EQ(g.GetLineCount(), 2);
  g.SetFlags(kNoWrap);
  EXPECT_EQ(g.GetLineCount(), 1);
  g.SetText("a<br>b<br>c");
  EXPECT_EQ(g.GetLineCount(), 3);
  g.SetRotation(360, 0, 0);
  EXPECT_EQ(g.GetAngleOfRotation(), 0);
  g.SetRotation(90, 5, 5);
  EXPECT_NEAR(g.GetAngleOfRotation(), 1.5707963, 1e-6);
  g.SetFont("");
  EXPECT_EQ(g.GetFont(), str("__DEFAULT"));
  EXPECT_TRUE(g.IsCodePointPrintable(0x416, false));  // the built-in font has Cyrillic
  g.SetFont("fonts/layout.mvec");
  EXPECT_FALSE(g.IsCodePointPrintable(0x416, false));
  EXPECT_FALSE(g.IsCodePointPrintable(0x416, true));
  EXPECT_TRUE(g.IsCodePointPrintable('q', false));
}

}  // namespace text_layout_test
