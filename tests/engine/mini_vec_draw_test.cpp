#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/mvec_fixture.h"
#include "support/mvec_outline.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace mini_vec_draw_test {

using namespace QL51;

// A small image the rasteriser draws into; pixels start transparent black.
struct Canvas {
  static const int kSize = 48;
  std::vector<TColor32> pixels = std::vector<TColor32>(kSize * kSize);
  TColor32 At(int x, int y) const { return pixels[y * kSize + x]; }
  int Covered() const {
    int n = 0;
    for (const TColor32& p : pixels) n += p.Alpha() > 0;
    return n;
  }
};

void Cmd(std::vector<uint8_t>& out, int op, int x, int y) {
  out.push_back(uint8_t(op));
  zvtest::Put16(out, x * 128);
  zvtest::Put16(out, y * 128);
}

// A closed axis-parallel rectangle contour, font units.
void Rect(std::vector<uint8_t>& out, int x0, int y0, int x1, int y1) {
  Cmd(out, 4, x0, y0);
  Cmd(out, 5, x1, y0);
  Cmd(out, 5, x1, y1);
  Cmd(out, 5, x0, y1);
  Cmd(out, 5, x0, y0);
}

class Rasteriser : public ::testing::Test {
 protected:
  void SetUp() override {
    TZvMiniVecDraw::DestroyInstance();
    r = TZvMiniVecDraw::GetInstance();
    r->mCopyPixels = true;
    r->SetColor(1, TColor(1, 0, 0, 1), 1);
  }
  void TearDown() override { TZvMiniVecDraw::DestroyInstance(); }
  void DrawAt(const std::vector<uint8_t>& cmds, float x, float y, int penX = 0, int penY = 0) {
    r->Start(x, y, canvas.pixels.data(), Canvas::kSize, Canvas::kSize, Canvas::kSize);
    r->Draw(cmds.data(), penX, penY);
    r->Stop();
  }

  TZvMiniVecDraw* r = nullptr;
  Canvas canvas;
};

TEST_F(Rasteriser, PixelAlignedSquareFillsOnePixelFully) {
  std::vector<uint8_t> cmds = {2, 1};
  Rect(cmds, 0, 0, 4, 4);
  cmds.push_back(8);
  DrawAt(cmds, 10, 10);
  EXPECT_EQ(canvas.At(10, 10), TColor32(255, 0, 0, 255));
  EXPECT_EQ(canvas.At(10, 9).Alpha(), 0);
  EXPECT_EQ(canvas.At(10, 11).Alpha(), 0);
  EXPECT_EQ(canvas.At(9, 10).Alpha(), 0);
  EXPECT_EQ(canvas.At(11, 10).Alpha(), 0);
}

// A shape that runs past the bottom-right corner of a pixel target covers its
// last column and row; nothing is written beyond them.
TEST_F(Rasteriser, APixelTargetIsWrittenUpToItsLastColumnAndRow) {
  std::vector<uint8_t> cmds = {2, 1};
  Rect(cmds, 0, 0, 48, 48);
  cmds.push_back(8);
  const int last = Canvas::kSize - 1;
  DrawAt(cmds, float(last - 7), float(last - 7));
  for (int i = last - 7; i <= last; ++i) {
    EXPECT_EQ(canvas.At(last, i), TColor32(255, 0, 0, 255)) << "row " << i;
    EXPECT_EQ(canvas.At(i, last), TColor32(255, 0, 0, 255)) << "column " << i;
  }
  EXPECT_EQ(canvas.At(last - 8, last).Alpha(), 0);
  EXPECT_EQ(canvas.Covered(), 8 * 8);
}

TEST_F(Rasteriser, EvenOddFillLeavesTheHoleAndShapesStack) {
  // An outer box with an inner box in the same shape: a ring.
  std::vector<uint8_t> ring = {2, 1};
  Rect(ring, 0, 0, 40, 40);
  Rect(ring, 12, 12, 28, 28);
  ring.push_back(8);
  DrawAt(ring, 4, 4);
  EXPECT_EQ(canvas.At(4 + 1, 4 + 1).Alpha(), 255);
  EXPECT_EQ(canvas.At(4 + 5, 4 + 5).Alpha(), 0);  // inside the hole

  // The same two boxes as separate shapes: the upper one covers the hole.
  Canvas second;
  canvas = second;
  std::vector<uint8_t> stacked = {2, 1};
  Rect(stacked, 0, 0, 40, 40);
  stacked.push_back(1);
  stacked.push_back(2);
  stacked.push_back(1);
  Rect(stacked, 12, 12, 28, 28);
  stacked.push_back(8);
  DrawAt(stacked, 4, 4);
  EXPECT_EQ(canvas.At(4 + 5, 4 + 5).Alpha(), 255);

  // Six nested squares a pixel apart in one shape: the rows through the
  // middle cross twelve edges, more than most glyphs' rows, and the rings
  // still alternate.
  std::vector<uint8_t> nested = {2, 1};
  for (int k = 0; k < 6; ++k) Rect(nested, 4 * k, 4 * k, 4 * (12 - k), 4 * (12 - k));
  nested.push_back(8);
  canvas = Canvas();
  DrawAt(nested, 4, 4);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int ring = std::min(std::min(x, y), std::min(11 - x, 11 - y));
      EXPECT_EQ(canvas.At(4 + x, 4 + y).Alpha(), ring % 2 == 0 ? 255 : 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(canvas.Covered(), 12 * 12 - 10 * 10 + 8 * 8 - 6 * 6 + 4 * 4 - 2 * 2);
}

TEST_F(Rasteriser, DamagedStreamsAreBounded) {
  struct Case {
    const char* name;
    std::vector<uint8_t> cmds;
    bool drawsSomething;
  };
  std::vector<uint8_t> box = {2, 1};
  Rect(box, 0, 0, 8, 8);
  std::vector<uint8_t> unknown = box;
  unknown.insert(unknown.end(), {0xEE, 5, 0, 0, 0, 0});  // an opcode without meaning ends the glyph
  std::vector<uint8_t> manyShapes;
  for (int i = 0; i < 300; ++i) {
    manyShapes.insert(manyShapes.end(), {1, 2, 1});
    Rect(manyShapes, i % 8, 0, i % 8 + 4, 4);
  }
  manyShapes.push_back(8);
  std::vector<uint8_t> far = {2, 1};
  Rect(far, -30000 / 128 * 100, 0, 30000 / 128 * 100, 4);  // far wider than the cell row
  far.push_back(8);
  std::vector<uint8_t> huge = {2, 1};
  Rect(huge, -250, -250, 250, 250);
  huge.push_back(8);
  box.push_back(8);
  const Case cases[] = {
      {"unknown opcode", unknown, true},
      {"300 shapes", manyShapes, true},
      {"wider than the cell row", far, true},
      {"higher than the row table", huge, true},
      {"nothing but the end", {8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas fresh;
    canvas = fresh;
    r->mScaleX = r->mScaleY = 1;
    r->mSin = 0;
    r->mCos = 1;
    if (std::string(c.name) == "higher than the row table") {
      // Rotated by 45 degrees at a scale whose table is just 1,024 rows.
      r->mScaleX = r->mScaleY = 4;
      r->mCos = r->mSin = 0.7071068f;
    }
    DrawAt(c.cmds, 24, 24);
    EXPECT_EQ(canvas.Covered() > 0, c.drawsSomething);
  }
}

TEST_F(Rasteriser, SpanCacheReplaysOnlyTheSameGlyphInTheSameState) {
  std::vector<uint8_t> cmds = {2, 1};
  Rect(cmds, 0, 0, 10, 10);
  cmds.push_back(8);
  DrawAt(cmds, 4, 4);
  const Canvas first = canvas;
  canvas = Canvas();
  DrawAt(cmds, 4, 4);
  EXPECT_EQ(r->GetScanCount(), 1u);
  EXPECT_EQ(r->GetReplayCount(), 1u);
  EXPECT_EQ(canvas.pixels, first.pixels);

  DrawAt(cmds, 4, 4, 1, 0);  // another quarter-pixel phase
  EXPECT_EQ(r->GetScanCount(), 2u);
  DrawAt(cmds, 4, 4, 4, 0);  // the same phase one pixel on
  EXPECT_EQ(r->GetScanCount(), 2u);

  // A new stream in the same buffer (a box built for a cursor, say) is not
  // mistaken for the old one.
  Rect(cmds, 0, 0, 10, 10);
  cmds[2 + 5 + 1] = uint8_t(20 * 128 & 0xFF);
  cmds[2 + 5 + 2] = uint8_t(20 * 128 >> 8);
  canvas = Canvas();
  DrawAt(cmds, 4, 4);
  EXPECT_EQ(r->GetScanCount(), 3u);
}

TEST_F(Rasteriser, StrokesWidenTheShapeAndPixelModesCombineAsSet) {
  std::vector<uint8_t> cmds = {2, 1};
  Rect(cmds, 0, 0, 16, 16);
  cmds.push_back(8);
  DrawAt(cmds, 8, 8);
  const int plain = canvas.Covered();
  for (float w : {1.5f, 3.0f, 5.0f}) {
    canvas = Canvas();
    r->mStrokeWidth[0] = w;
    r->SetColor(255, TColor(0, 0, 1, 1), 1);
    DrawAt(cmds, 8, 8);
    EXPECT_GT(canvas.Covered(), plain) << w;
    // The fill lies above the stroke.
    EXPECT_EQ(canvas.At(9, 9), TColor32(255, 0, 0, 255)) << w;
  }

  // A transparent fill above the stroke hides it inside the shape: only the
  // ring outside shows (the outline pass of text drawing).
  canvas = Canvas();
  r->mCopyPixels = false;
  r->mAlphaBlend = true;
  r->mStrokeWidth[0] = 2;
  r->SetColor(1, TColor(1, 0, 0, 1), 0);
  DrawAt(cmds, 8, 8);
  EXPECT_EQ(canvas.At(10, 10).Alpha(), 0);
  EXPECT_EQ(canvas.At(7, 10), TColor32(0, 0, 255, 255));
  r->mAlphaBlend = false;
  r->mCopyPixels = true;
  r->mStrokeWidth[0] = 0;

  // Plain mode blends the colour and keeps the destination's alpha.
  for (TColor32& p : canvas.pixels) p = TColor32(0, 0, 255, 77);
  r->mCopyPixels = false;
  r->SetColor(1, TColor(1, 0, 0, 0.5f), 1);
  r->Start(8, 8, canvas.pixels.data(), Canvas::kSize, Canvas::kSize, Canvas::kSize);
  r->Draw(cmds.data(), 0, 0);
  r->Stop();
  const TColor32 mixed = canvas.At(9, 9);
  EXPECT_EQ(mixed.Alpha(), 77);
  EXPECT_EQ(mixed.Red(), 127 * 255 / 255);
  EXPECT_EQ(mixed.Blue(), (128 * 255) / 255);

  // Clear-on-lock starts from a transparent image; alpha-blend adds alpha.
  r->mClearOnLock = true;
  r->mAlphaBlend = true;
  r->Start(8, 8, canvas.pixels.data(), Canvas::kSize, Canvas::kSize, Canvas::kSize);
  r->Stop();
  EXPECT_EQ(canvas.Covered(), 0);
}

TEST_F(Rasteriser, GlyphCoverageAt24PixelsMatchesFreeType) {
  TFontData fonts;
  TMvecFont* font = fonts.GetMvec("__DEFAULT");
  const float scale = 24 * font->GetLinePercent() * 4 / (font->GetAscent() + font->GetDescent());
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  r->mCopyPixels = true;
  r->SetColor(1, TColor(1, 0, 0, 1), 1);
  r->mScaleX = r->mScaleY = scale;
  for (uint32_t c : {uint32_t('a'), uint32_t('g'), uint32_t('W'), uint32_t('@'), uint32_t('&'), uint32_t('8'),
                     uint32_t(0x416), uint32_t(0xC5), uint32_t(0xC7), uint32_t(0x172)}) {
    // Ç and Ų have overlapping contours, stored as stacked shapes: the
    // reference fills non-zero, so a hole where they overlap would show.
    SCOPED_TRACE("U+" + std::to_string(c));
    const int index = font->GetGlyphIndex(c);
    ASSERT_GE(index, 0);
    canvas = Canvas();
    r->Start(8, 32, canvas.pixels.data(), Canvas::kSize, Canvas::kSize, Canvas::kSize);
    r->Draw(font->GetGlyphData(index), 0, 0);
    r->Stop();
    zvtest::MvecOutline outline(font->GetGlyphData(index), scale, 8, 32, Canvas::kSize);
    const std::vector<uint8_t> expected = outline.Render(library, Canvas::kSize, Canvas::kSize);
    int worst = 0;
    long total = 0, ink = 0, bias = 0;
    for (int y = 0; y < Canvas::kSize; ++y) {
      for (int x = 0; x < Canvas::kSize; ++x) {
        const int mine = canvas.At(x, y).Alpha(), theirs = expected[y * Canvas::kSize + x];
        worst = std::max(worst, std::abs(mine - theirs));
        total += std::abs(mine - theirs);
        bias += mine - theirs;
        ink += theirs;
      }
    }
    EXPECT_GT(ink, 255 * 20);
    // Sixteen coverage steps from 4 x 4 samples and curves drawn as three
    // chords, against exact areas: no pixel off by more than 72 of 255,
    // differences within 8 % of the ink, and no overall thickening or
    // thinning beyond 5 %.
    EXPECT_LE(worst, 72);
    EXPECT_LE(total, ink * 8 / 100);
    EXPECT_LE(std::labs(bias), ink * 5 / 100);
    // Antialiased red: full red inside, graded alpha at the edges.
    std::set<int> grades;
    for (const TColor32& p : canvas.pixels)
      if (p.Alpha()) {
        EXPECT_EQ(p.Red(), 255);
        grades.insert(p.Alpha());
      }
    EXPECT_GT(grades.size(), 4u);
  }
  FT_Done_FreeType(library);
}

// Every pixel of a line of the built-in font, drawn in each of the
// rasteriser's states and pixel modes (and drawn again from the span cache
// one line down), folded into one digest per state. The scan conversion and
// the pixel writes may be reworked for speed, but each state must keep
// drawing exactly these pixels; a change meant to alter them updates the
// digests.
TEST_F(Rasteriser, EveryStateDrawsExactlyThePixelsItDrewBefore) {
  TFontData fonts;
  TMvecFont* font = fonts.GetMvec("__DEFAULT");
  const float unit = 4 * font->GetLinePercent() / (font->GetAscent() + font->GetDescent());
  enum Mode { kCopy, kAlphaBlend, kBlend };
  struct Case {
    const char* name;
    float pixels;  // text height
    float stroke0, stroke1;
    bool italic;
    float degrees;
    Mode mode;
    float originX, originY;
    uint64_t digest;
  };
  const Case cases[] = {
      {"24 px", 24, 0, 0, false, 0, kCopy, 4, 24, 0x54f6a03faa3b4853},
      {"24 px at a quarter-pixel origin", 24, 0, 0, false, 0, kCopy, 4.25f, 24.75f, 0xb8fb646a52ba2283},
      {"9 px", 9, 0, 0, false, 0, kCopy, 4, 12, 0x4f4a0ba002eea163},
      {"40 px turned 20 degrees", 40, 0, 0, false, 20, kCopy, 20, 40, 0xc5c71661e2cc8f3a},
      {"italic", 24, 0, 0, true, 0, kCopy, 4, 24, 0xcc2dcd6b4058cb17},
      {"outlined 1.5 and 3, alpha blend", 24, 1.5f, 3, false, 0, kAlphaBlend, 6, 26, 0xa3b7a183c69e7878},
      {"outlined 5, blended over the image", 24, 5, 0, false, 0, kBlend, 8, 28, 0x7e5b044a1cc20090},
  };
  const char* const text = "Quartz glyphs @&8 jump, W!";
  const int kWidth = 400, kHeight = 96;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZvMiniVecDraw::DestroyInstance();
    r = TZvMiniVecDraw::GetInstance();
    r->mScaleX = r->mScaleY = c.pixels * unit;
    r->mStrokeWidth[0] = c.stroke0;
    r->mStrokeWidth[1] = c.stroke1;
    r->mItalic = c.italic;
    r->mCos = std::cos(c.degrees * 3.14159265f / 180);
    r->mSin = std::sin(c.degrees * 3.14159265f / 180);
    r->mCopyPixels = c.mode == kCopy;
    r->mAlphaBlend = c.mode == kAlphaBlend;
    r->SetColor(1, TColor(1, 0.5f, 0, 1), 1);
    r->SetColor(254, TColor(0, 0.25f, 1, 0.75f), 1);
    r->SetColor(255, TColor(0, 0, 0, 1), 0.8f);
    // A background with every channel varying, for the modes that blend.
    std::vector<TColor32> pixels(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = TColor32(uint8_t(i * 7), uint8_t(i / kWidth * 3), uint8_t(i * 13 >> 4), uint8_t(i % 5 * 40));
    }
    r->Start(c.originX, c.originY, pixels.data(), kWidth, kHeight, kWidth);
    for (int line = 0; line < 2; ++line) {
      float pen = 0;
      for (const char* p = text; *p; ++p) {
        const int index = font->GetGlyphIndex(uint8_t(*p));
        r->Draw(font->GetGlyphData(index), int(std::lround(pen)), line * 48 * 4);
        pen += font->GetGlyphAdvance(index) * r->mScaleX;
      }
    }
    r->Stop();
    EXPECT_GT(r->GetReplayCount(), 0u);
    uint64_t digest = 1469598103934665603ull;
    for (const TColor32& p : pixels) digest = (digest ^ p.value) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
  }
}

}  // namespace mini_vec_draw_test
