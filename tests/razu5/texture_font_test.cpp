// The texture font: a line rasterised from an MVC4 font into its own
// texture, read back through a lock. Small fonts built here in whole font
// units (16 units tall, so that at 16 pixels one unit is one pixel) pin the
// supersampled coverage, the alignments and pen rounding, even-odd holes and
// the curve whose control point lies midway; the bundle's font draws
// "Take 1". Damaged files give a diagnostic line and draw nothing, and no
// text or font height writes outside the texture.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/texture_fixture.h"
#include "razu5/display/swt_refresh_listener.h"
#include "razu5/display/swt_texture_font.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"
#include "support/mvec_fixture.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace texture_font_test {

using zvtest::Put16;
using zvtest::Put32;

using Glyph = zvtest::MvecRecord;

// A glyph of the test fonts' cell: 10 units wide, from 12 above the
// baseline to 4 below.
Glyph CellGlyph(uint32_t code, int advance, std::vector<uint8_t> commands) {
  return Glyph{code, 0, 10, -12, 4, advance, std::move(commands)};
}

std::vector<uint8_t> Point(uint8_t op, int x, int y) {
  std::vector<uint8_t> c = {op};
  Put16(c, x);
  Put16(c, y);
  return c;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Curve(int cx, int cy, int x, int y) {
  std::vector<uint8_t> c = {6};
  for (int v : {cx, cy, x, y}) Put16(c, v);
  return c;
}

// A closed box contour from (x0, y0) to (x1, y1), in font units.
std::vector<uint8_t> Box(int x0, int y0, int x1, int y1) {
  return Join({Point(4, x0, y0), Point(5, x1, y0), Point(5, x1, y1), Point(5, x0, y1), Point(5, x0, y0)});
}

std::string Font(const std::vector<Glyph>& glyphs, int forcedCount = -1) {
  const std::vector<uint8_t> bytes = zvtest::BuildMvecRecords(glyphs, forcedCount);
  return std::string(bytes.begin(), bytes.end());
}

// "X" is a box 10 units wide and 16 tall, advancing 33.
Glyph BoxGlyph(uint32_t code = 'X') { return CellGlyph(code, 33, Join({{2, 1}, Box(0, -12, 10, 4), {8}})); }

const QL51::TColor32 kFill(255, 200, 0, 255);
const QL51::TColor32 kOutline(0, 0, 255, 255);

class TextureFontTest : public zvtest::TextureTest {
 protected:
  // The texture's whole storage, pitch included, as 0xAARRGGBB words.
  struct Storage {
    std::vector<uint32_t> pixels;
    unsigned pitch = 0, rows = 0;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * pitch + size_t(x)]; }
    uint8_t alpha(int x, int y) const { return uint8_t(at(x, y) >> 24); }
  };
  static Storage Read(swtTextureFont& font) {
    Storage s;
    QL51::TTexture& texture = *font.getTexture();
    QL51::TColor32* pixels = nullptr;
    if (!texture.Lock(&pixels, &s.pitch, QL51::TTexture::kLockReadOnly)) return s;
    s.rows = QL51::TSurfaceTexture::FromTexture(&texture)->GetInternalSize().y;
    for (size_t i = 0; i < size_t(s.pitch) * s.rows; ++i) s.pixels.push_back(pixels[i].value);
    texture.Unlock();
    return s;
  }
  // Nothing but transparent black outside the first width x height pixels.
  static bool CleanOutside(const Storage& s, int width, int height) {
    for (unsigned y = 0; y < s.rows; ++y) {
      for (unsigned x = 0; x < s.pitch; ++x) {
        if ((int(x) >= width || int(y) >= height) && s.at(int(x), int(y)) != 0) return false;
      }
    }
    return true;
  }
  static bool Blank(const Storage& s) {
    return std::all_of(s.pixels.begin(), s.pixels.end(), [](uint32_t p) { return p == 0; });
  }

  zvtest::MemoryFiles files;
};

TEST_F(TextureFontTest, CoverageComesFromTwoByTwoSamplesAtThePenTheAlignmentsGive) {
  files.Add("fonts/box.mvec", Font({BoxGlyph()}));
  struct Case {
    int horizontal, vertical;
    int penX, penY;
  } cases[] = {
      {swtTextureFont::ALIGN_CENTER, swtTextureFont::ALIGN_NONE, 33, 0},
      {swtTextureFont::ALIGN_RIGHT, swtTextureFont::ALIGN_BOTTOM, 67, 24},
      {swtTextureFont::ALIGN_NONE, swtTextureFont::ALIGN_MIDDLE, 0, 12},
      {7, 2, 0, 0},
  };
  for (const Case& c : cases) {
    swtTextureFont font("fonts/box.mvec", 100, 40, kFill, 0, kOutline);
    font.setFontHeight(16);
    font.setHorizontalAlign(swtTextureFont::FONT_ALIGN(c.horizontal));
    font.setVerticalAlign(swtTextureFont::FONT_ALIGN(c.vertical));
    font.setText("X");
    EXPECT_EQ(font.getTextWidth("X"), 33);
    const Storage s = Read(font);
    const std::string where = "aligned " + std::to_string(c.horizontal) + "/" + std::to_string(c.vertical);
    // The top and left edges pass through samples: the first sample row
    // and column count an even number of crossings and stay empty. The
    // cell is as wide as the font's glyphs (10 pixels), so the samples on
    // the right edge are not taken.
    const struct {
      int dx, dy;
      int alpha;
    } probes[] = {{0, 0, 63}, {1, 0, 127}, {0, 1, 127}, {1, 1, 255}, {9, 15, 255}, {9, 5, 255},
                  {10, 5, 0}, {-1, 5, 0},  {5, 16, 0},  {5, -1, 0}};
    for (const auto& p : probes) {
      const int x = c.penX + p.dx, y = c.penY + p.dy;
      if (x < 0 || y < 0) continue;
      EXPECT_EQ(s.alpha(x, y), p.alpha) << where << " at (" << x << ", " << y << ")";
      if (p.alpha > 0) {
        EXPECT_EQ(s.at(x, y) & 0xFFFFFF, kFill.value & 0xFFFFFF) << where;
      }
    }
  }

  // The width rounds the summed advances once; the pen rounds each glyph.
  swtTextureFont half("fonts/box.mvec", 100, 40, kFill, 0, kOutline);
  half.setFontHeight(8);
  half.setText("XX");
  EXPECT_EQ(half.getTextWidth("XX"), 33);
  const Storage s = Read(half);
  EXPECT_EQ(s.alpha(17, 0), 63) << "the second glyph starts at 16.5 + 0.9 rounded down";
  EXPECT_EQ(s.alpha(16, 1), 0);
}

TEST_F(TextureFontTest, HolesAndMidwayCurvesFillByTheEvenOddCount) {
  files.Add("fonts/shapes.mvec",
            Font({
                // A ring: the inner box is a hole whatever its direction.
                CellGlyph('O', 12, Join({Box(0, -12, 10, 4), Box(3, -9, 7, 1), {8}})),
                // A curve whose control point lies midway in y (its c term is
                // 0), bulging to x = 5 at mid height, closed by a line.
                CellGlyph('D', 12, Join({Point(4, 0, -12), Curve(10, -4, 0, 4), Point(5, 0, -12), {8}})),
            }));
  swtTextureFont font("fonts/shapes.mvec", 32, 16, kFill, 0, kOutline);
  font.setFontHeight(16);
  font.setText("OD");
  const Storage s = Read(font);
  EXPECT_EQ(s.alpha(1, 8), 255) << "ring";
  EXPECT_EQ(s.alpha(5, 8), 0) << "hole";
  EXPECT_EQ(s.alpha(12 + 2, 8), 255) << "inside the curve";
  EXPECT_EQ(s.alpha(12 + 7, 8), 0) << "right of the curve's widest point";
  EXPECT_EQ(s.alpha(12 + 1, 3), 255) << "near its top end";
}

TEST_F(TextureFontTest, AnOutlineMakesTheFillOpaqueAndOnlyItsEdgesSoft) {
  files.Add("fonts/box.mvec", Font({BoxGlyph()}));
  swtTextureFont font("fonts/box.mvec", 40, 20, kFill, 2, kOutline);
  font.setFontHeight(16);
  font.setVerticalAlign(swtTextureFont::ALIGN_MIDDLE);
  font.setText("X");
  const Storage s = Read(font);
  std::set<uint32_t> colours;
  for (unsigned y = 0; y < 20; ++y) {
    for (unsigned x = 0; x < 40; ++x) {
      const uint32_t p = s.at(int(x), int(y));
      const uint8_t a = uint8_t(p >> 24);
      if (a != 0 && a != 255) {
        EXPECT_EQ(p & 0xFFFFFF, kOutline.value & 0xFFFFFF) << x << ", " << y;
      }
      if (a == 255) colours.insert(p);
    }
  }
  EXPECT_TRUE(colours.count(kFill.value)) << "the inside keeps the fill";
  EXPECT_TRUE(colours.count(kOutline.value)) << "the edge is the outline";
  // Where the outline partly covers the fill the two are mixed half and half.
  const QL51::TColor32 mixed(127, 100, 127, 255);
  EXPECT_TRUE(colours.count(mixed.value)) << "the outline's inner edge mixed with the fill";
  EXPECT_EQ(colours, (std::set<uint32_t>{kFill.value, kOutline.value, mixed.value}));
  EXPECT_EQ(s.at(5, 2 + 8), kFill.value);
}

TEST_F(TextureFontTest, RedrawsTheSameLineOnEveryChangeAndOnRefresh) {
  files.Add("fonts/box.mvec", Font({BoxGlyph()}));
  swtTextureFont font("fonts/box.mvec", 64, 16, kFill, 0, kOutline);
  EXPECT_TRUE(font.hasFontData());
  EXPECT_EQ(font.getWidth(), 64);
  font.setText("XX");
  const Storage first = Read(font);
  EXPECT_FALSE(Blank(first));
  font.setText("XX");
  EXPECT_EQ(Read(font).pixels, first.pixels);

  // The platform's texture refresh reaches the font through a listener.
  font.getTexture()->Clear();
  EXPECT_TRUE(Blank(Read(font)));
  swtRefreshListener listener(&font);
  EXPECT_TRUE(listener.DoTask());
  EXPECT_EQ(Read(font).pixels, first.pixels) << "the refresh draws the line again";

  font.setText("");
  EXPECT_TRUE(Blank(Read(font)));
}

TEST_F(TextureFontTest, TextLargerThanTheTextureIsClippedToIt) {
  files.Add("fonts/box.mvec", Font({BoxGlyph()}));
  struct Case {
    const char* what;
    int horizontal, height;
    int inkX;
  } cases[] = {
      {"wider than the texture", swtTextureFont::ALIGN_NONE, 16, 36},
      {"centred, starting left of it", swtTextureFont::ALIGN_CENTER, 16, 25},
      {"taller than the texture", swtTextureFont::ALIGN_NONE, 64, 20},
  };
  for (const Case& c : cases) {
    swtTextureFont font("fonts/box.mvec", 40, 20, kFill, 3, kOutline);
    font.setFontHeight(c.height);
    font.setHorizontalAlign(swtTextureFont::FONT_ALIGN(c.horizontal));
    font.setText("XXXXXXXX");
    const Storage s = Read(font);
    EXPECT_TRUE(CleanOutside(s, 40, 20)) << c.what;
    EXPECT_EQ(s.alpha(c.inkX, 10), 255) << c.what;
  }
}

// A box too large for any texture (past the device's largest, and past
// what the engine keeps in memory) gets none: its text is left undrawn,
// with a line, and drawing it does nothing.
TEST_F(TextureFontTest, ABoxNoTextureCanHoldLeavesItsTextUndrawn) {
  files.Add("fonts/box.mvec", Font({BoxGlyph()}));
  const struct {
    int width, height;
  } boxes[] = {{100000, 100000}, {2147483647, 2147483647}, {2147483647, 1}};
  for (const auto& box : boxes) {
    zvtest::DebugCapture capture;
    swtTextureFont font("fonts/box.mvec", box.width, box.height, kFill, 0, kOutline);
    font.setFontHeight(16);
    font.setText("XX");
    EXPECT_FALSE(font.getTexture()) << box.width << " x " << box.height;
    EXPECT_EQ(capture.Count("ERROR: texture (unnamed) cannot be made: unusable image size "), 1u) << capture.Text();
    font.render();
  }
}

TEST_F(TextureFontTest, TheBundleFontDrawsTake1WithFourCoverageLevels) {
  files.Add("fonts/bundle.mvec", zvtest::ReadFile(zvtest::BinaryDir() + "/bundle/assets/fonts/default.mvec"));
  auto draw = [](const char* text) {
    swtTextureFont font("fonts/bundle.mvec", 160, 48, kFill, 0, kOutline);
    font.setFontHeight(40);
    font.setText(text);
    return Read(font);
  };
  swtTextureFont measure("fonts/bundle.mvec", 160, 48, kFill, 0, kOutline);
  ASSERT_TRUE(measure.hasFontData());
  measure.setFontHeight(40);
  const Storage take1 = draw("Take 1");

  std::set<int> levels;
  int rightmost = -1;
  for (unsigned y = 0; y < 48; ++y) {
    for (unsigned x = 0; x < 160; ++x) {
      const uint8_t a = take1.alpha(int(x), int(y));
      levels.insert(a);
      if (a) {
        EXPECT_EQ(take1.at(int(x), int(y)) & 0xFFFFFF, kFill.value & 0xFFFFFF);
        rightmost = std::max(rightmost, int(x));
      }
    }
  }
  EXPECT_EQ(levels, (std::set<int>{0, 63, 127, 191, 255}));
  const int width = measure.getTextWidth("Take 1");
  EXPECT_GT(rightmost, width / 2);
  EXPECT_LE(rightmost, width + 2);

  // Each glyph is drawn on its own at the pen, which moves by each glyph's
  // rounded advance: "1" lands where the widths of "T", "a", "k", "e" and
  // the blank put it, over what "Take" drew.
  int pen = 0;
  for (const char* c : {"T", "a", "k", "e", " "}) pen += measure.getTextWidth(c);
  const Storage take = draw("Take"), one = draw("1");
  int differences = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 160; ++x) {
      const uint32_t fromOne = x >= pen ? one.at(x - pen, y) : 0;
      differences += take1.at(x, y) != (fromOne ? fromOne : take.at(x, y));
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(TextureFontTest, DamagedFontsGiveADiagnosticAndDrawNothing) {
  const Glyph good = BoxGlyph('A');
  Glyph outside = BoxGlyph('B');
  outside.offset = 100000;
  Glyph cut = BoxGlyph('C');
  cut.commands.pop_back();  // no end command: it runs past the file
  Glyph flat = BoxGlyph('F');
  flat.top = flat.bottom = 0;
  struct Case {
    const char* what;
    std::string bytes;  // empty: no such file
    std::string line;
    bool drawsA;
  } cases[] = {
      {"no file", "", "cannot be opened", false},
      {"not MVC4", "MVC3" + Font({good}).substr(4), "not a readable MVC4 font", false},
      {"glyph count lies", Font({good}, 40), "holds 40 glyph records", false},
      {"offset past the end", Font({good, outside}), "1 glyphs whose commands do not lie in the file", true},
      {"commands cut short", Font({good, cut}), "1 glyphs whose commands do not lie in the file", true},
      {"no height", Font({flat}), "no glyph of any height", false},
  };
  for (const Case& c : cases) {
    zvtest::MemoryFiles damaged;
    if (!c.bytes.empty()) damaged.Add("fonts/damaged.mvec", c.bytes);
    zvtest::DebugCapture capture;
    swtTextureFont font("fonts/damaged.mvec", 64, 16, kFill, 2, kOutline);
    font.setFontHeight(16);
    font.setText("BCFA");
    EXPECT_EQ(capture.Count(c.line), 1u) << c.what << "\n" << capture.Text();
    const Storage s = Read(font);
    if (c.drawsA) {
      // "B" and "C" advance but draw nothing; "A" is drawn after them.
      EXPECT_EQ(s.alpha(5, 8), 0) << c.what;
      EXPECT_EQ(s.alpha(33 + 5, 8), 255) << c.what;
    } else {
      EXPECT_TRUE(Blank(s)) << c.what;
      EXPECT_FALSE(font.hasFontData()) << c.what;
    }
  }
}

// Every pixel of a line of the bundle's font at several heights, with and
// without an outline, folded into one digest per case. The rasteriser may
// be reworked for speed, but each case must keep drawing exactly these
// pixels; a change meant to alter them updates the digests.
TEST_F(TextureFontTest, EveryCaseDrawsExactlyThePixelsItDrewBefore) {
  files.Add("fonts/bundle.mvec", zvtest::ReadFile(zvtest::BinaryDir() + "/bundle/assets/fonts/default.mvec"));
  struct Case {
    const char* text;
    int height;
    float outline;
    swtTextureFont::FONT_ALIGN horizontal, vertical;
    uint64_t digest;
  };
  const char* const line = "Quartz glyphs @&8 jump, W! Take 1";
  const Case cases[] = {
      {line, 24, 0, swtTextureFont::ALIGN_NONE, swtTextureFont::ALIGN_NONE, 0x80aca611b10fa383},
      {line, 13, 0, swtTextureFont::ALIGN_CENTER, swtTextureFont::ALIGN_MIDDLE, 0x8841bfaee2735383},
      {line, 40, 0, swtTextureFont::ALIGN_RIGHT, swtTextureFont::ALIGN_BOTTOM, 0x672109fa28e13383},
      {"Qg@&8 W!", 24, 2, swtTextureFont::ALIGN_CENTER, swtTextureFont::ALIGN_MIDDLE, 0x928d2a901254a3ca},
      {"Qg@&8 W!", 31, 3.5f, swtTextureFont::ALIGN_NONE, swtTextureFont::ALIGN_NONE, 0xe1fbd9214b523291},
      // Letters met again, outlined; and a line wider than the texture, so
      // that the same letters are drawn cut at its left edge and whole.
      {"Take 1, take 2: all takes!", 24, 2, swtTextureFont::ALIGN_NONE, swtTextureFont::ALIGN_NONE,
       0xbd5f1dd9789a69cd},
      {line, 40, 2, swtTextureFont::ALIGN_RIGHT, swtTextureFont::ALIGN_MIDDLE, 0x54524ed282e14cd2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    swtTextureFont font("fonts/bundle.mvec", 420, 48, kFill, c.outline, kOutline);
    ASSERT_TRUE(font.hasFontData());
    font.setFontHeight(c.height);
    font.setHorizontalAlign(c.horizontal);
    font.setVerticalAlign(c.vertical);
    font.setText(c.text);
    const Storage s = Read(font);
    EXPECT_FALSE(Blank(s));
    uint64_t digest = 1469598103934665603ull;
    for (uint32_t p : s.pixels) digest = (digest ^ p) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
  }
}

// A line drawn at one height and then at another draws what a font made at
// the second height draws: nothing sampled at the first is reused.
TEST_F(TextureFontTest, AnotherHeightDrawsAsAFreshFontOfThatHeight) {
  files.Add("fonts/bundle.mvec", zvtest::ReadFile(zvtest::BinaryDir() + "/bundle/assets/fonts/default.mvec"));
  for (float outline : {0.0f, 2.0f}) {
    SCOPED_TRACE(outline);
    swtTextureFont changed("fonts/bundle.mvec", 300, 40, kFill, outline, kOutline);
    changed.setText("Take 1, take 2");
    changed.setFontHeight(30);
    changed.setFontHeight(17);
    swtTextureFont fresh("fonts/bundle.mvec", 300, 40, kFill, outline, kOutline);
    fresh.setFontHeight(17);
    fresh.setText("Take 1, take 2");
    const Storage a = Read(changed), b = Read(fresh);
    EXPECT_FALSE(Blank(a));
    EXPECT_EQ(a.pixels, b.pixels);
  }
}

}  // namespace texture_font_test
