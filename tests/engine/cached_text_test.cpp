// Cached text images: when the picture is rasterised again and when the
// kept texture is drawn instead.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "render_fixture.h"
#include "support/debug_capture.h"
#include "zv/cached_text_graphic.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"

using QL51::TCachedTextGraphic;
using QL51::TColor;
using QL51::TTexture;
using QL51::TVec2;

// Each test draws through the engine's glyph drawer and font data, which are single shared
// instances.
class CachedTextTest : public zvtest::RenderFixture {
 protected:
  // Both shared instances are dropped while the base fixture is still up, so a test does not begin
  // with scan counts or fonts left by the one before.
  void TearDown() override {
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFontData::DestroyInstance();
    zvtest::RenderFixture::TearDown();
  }
  // The defaults are the plain case: a clip height of 100, no scaling, and an empty pointer for no
  // target texture. A test passes only what it wants to differ.
  static void Draw(TCachedTextGraphic& g, unsigned clip = 100, float scale = 1,
                   boost::shared_ptr<TTexture> target = boost::shared_ptr<TTexture>()) {
    g.Draw(TVec2(0, 0), clip, scale, 1, target);
  }
  // Red ink in a rectangle of the screen: how many pixels show red, how
  // many distinct shades, and whether any pixel shows another colour.
  struct Ink {
    int covered = 0;
    std::set<int> shades;
    bool otherColour = false;
  };
  // Right and bottom are exclusive, so a box at (40, 100) of 200x40 is read as 40, 100, 240, 140
  // and neighbouring rectangles can share an edge without counting a pixel twice.
  static Ink ReadInk(int left, int top, int right, int bottom) {
    Ink ink;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const QL51::TColor32 p = Pixel(x, y);
        // Ink in pure red leaves green and blue at 0 even on its graded edges, so any value there
        // did not come from the text or the black background.
        if (p.Green() || p.Blue()) ink.otherColour = true;
        if (p.Red()) ++ink.covered, ink.shades.insert(p.Red());
      }
    }
    return ink;
  }
};

// The box of 100x30 needs a texture of 128x32, the next power of two on each side.
TEST_F(CachedTextTest, SecondDrawUsesTheCacheUntilTheKeyChanges) {
  TCachedTextGraphic g("Score 100", 100, 30, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(g);
  ASSERT_TRUE(g.GetCache());
  EXPECT_EQ(g.GetCache()->GetWidth(), 128u);
  EXPECT_EQ(g.GetCache()->GetHeight(), 32u);
  // Taken after the first draw, so it already includes the scans of that picture. The second draw
  // must add none.
  const unsigned scans = QL51::TZvMiniVecDraw::GetInstance()->GetScanCount();
  const boost::shared_ptr<TTexture> kept = g.GetCache();
  Draw(g);
  EXPECT_EQ(g.GetCacheRenderCount(), 1u);
  EXPECT_EQ(QL51::TZvMiniVecDraw::GetInstance()->GetScanCount(), scans);
  EXPECT_EQ(g.GetCache(), kept);

  struct Change {
    const char* name;
    std::function<void()> apply;
    unsigned clip;
    float scale;
  };
  // The changes pile up on the same object, and each row differs from the state before it in one
  // thing. The scale row therefore keeps the clip height of 50 from the row above; going back to
  // 100 would change two parts of the key at once.
  const Change changes[] = {
      {"text", [&] { g.SetText("Score 200"); }, 100, 1},
      {"colour", [&] { g.SetColor(TColor(1, 0, 0, 1)); }, 100, 1},
      {"flags", [&] { g.SetFlags(QL51::kHAlignCenter); }, 100, 1},
      {"padding", [&] { g.SetLinePadding(2); }, 100, 1},
      {"scroll", [&] { g.SetScroll(0.5f); }, 100, 1},
      {"box", [&] { g.SetTextRect(90, 30); }, 100, 1},
      {"clip height", [] {}, 50, 1},
      {"scale", [] {}, 50, 1.5f},
  };
  // Starts at the one picture made above and rises by one a row, to 9 after the eight rows.
  unsigned renders = 1;
  for (const Change& c : changes) {
    c.apply();
    Draw(g, c.clip, c.scale);
    EXPECT_EQ(g.GetCacheRenderCount(), ++renders) << c.name;
    // The same arguments again: the new key must have been stored with the new picture, or this
    // draw would rasterise once more.
    Draw(g, c.clip, c.scale);
    EXPECT_EQ(g.GetCacheRenderCount(), renders) << c.name << " again";
  }
}

TEST_F(CachedTextTest, ReleaseCachesForcesANewPicture) {
  TCachedTextGraphic a("One", 1, 1, 0, "", 16, TColor(1, 1, 1, 1));
  TCachedTextGraphic b("Two", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(a);
  Draw(b);
  // A box of 1x1 gets a 2x2 texture, not 1x1.
  EXPECT_EQ(a.GetCache()->GetWidth(), 2u);
  EXPECT_EQ(a.GetCache()->GetHeight(), 2u);
  // The count belongs to the class and may hold calls from earlier tests, so only its difference
  // is checked.
  const unsigned calls = TCachedTextGraphic::GetReleaseCount();
  TCachedTextGraphic::ReleaseCaches();
  EXPECT_EQ(TCachedTextGraphic::GetReleaseCount(), calls + 1);
  EXPECT_FALSE(a.GetCache());
  EXPECT_FALSE(b.GetCache());
  Draw(b);
  EXPECT_TRUE(b.GetCache());
  // Releasing drops the texture but does not restart the object's own count: one picture before,
  // one after.
  EXPECT_EQ(b.GetCacheRenderCount(), 2u);
}

TEST_F(CachedTextTest, RotatedTargetedAndOversizedTextIsNotCached) {
  TCachedTextGraphic rotated("Turn", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  rotated.SetRotation(30, 0, 0);
  // Read before the draws. A higher count afterwards shows that the rotated text really was drawn
  // glyph by glyph, not merely skipped.
  const unsigned glyphs = QL51::TZvMiniVecDraw::GetInstance()->GetScanCount();
  Draw(rotated);
  Draw(rotated);
  EXPECT_EQ(rotated.GetCacheRenderCount(), 0u);
  EXPECT_FALSE(rotated.GetCache());
  EXPECT_GT(QL51::TZvMiniVecDraw::GetInstance()->GetScanCount(), glyphs);

  TCachedTextGraphic targeted("Into", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  // The text box alone would fit a cache, as its twin sizes above do; the target texture is what
  // rules it out.
  Draw(targeted, 100, 1, SolidTexture(64, QL51::TColor32(0, 0, 0, 0)));
  EXPECT_FALSE(targeted.GetCache());

  zvtest::DebugCapture capture;
  // A width of 100000 rounds up to 131072, while 16 is already a power of two. Those rounded sizes
  // are the ones the message names.
  TCachedTextGraphic huge("Wide", 100000, 16, 0, "", 16, TColor(1, 1, 1, 1));
  // Drawn every frame, refused every frame, said once.
  for (int frame = 0; frame < 3; ++frame) Draw(huge);
  EXPECT_FALSE(huge.GetCache());
  EXPECT_EQ(capture.Count("TCachedTextGraphic needs a larger cache (131072x16) than device can create."), 1u)
      << capture.Text();
  // No 32-bit power of two holds a box this wide: refused at once.
  TCachedTextGraphic beyond("Wide", 0x80000001u, 16, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(beyond);
  EXPECT_FALSE(beyond.GetCache());
  EXPECT_EQ(capture.Count("TCachedTextGraphic cannot cache a box of 2147483649x16 pixels."), 1u) << capture.Text();
}

TEST_F(CachedTextTest, CachedTextShowsOnScreenFromItsImage) {
  TCachedTextGraphic g("Spindrell", 200, 40, 0, "", 24, TColor(1, 0, 0, 1));
  // The first frame makes the picture and the second draws the kept one, and both must pass the
  // same pixel checks. The screen is cleared each time so that ink from frame 0 cannot satisfy
  // frame 1.
  for (int frame = 0; frame < 2; ++frame) {
    Clear(QL51::TColor32(0, 0, 0, 255));
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    g.Draw(TVec2(40, 100), 40, 1, 1, boost::shared_ptr<TTexture>());
    renderer->End2d();
    renderer->EndDraw(false);

    const Ink inside = ReadInk(40, 100, 240, 140);
    EXPECT_FALSE(inside.otherColour) << "frame " << frame;
    EXPECT_GT(inside.covered, 300) << "frame " << frame;
    EXPECT_TRUE(inside.shades.count(255)) << "frame " << frame;
    EXPECT_GT(inside.shades.size(), 8u) << "frame " << frame;  // graded edges
    // Nothing outside the box the image was placed at.
    EXPECT_EQ(ReadInk(0, 60, 320, 100).covered, 0) << "frame " << frame;
    EXPECT_EQ(ReadInk(0, 140, 320, 180).covered, 0) << "frame " << frame;
    EXPECT_EQ(ReadInk(0, 100, 40, 140).covered, 0) << "frame " << frame;
  }
  EXPECT_EQ(g.GetCacheRenderCount(), 1u);
}

TEST_F(CachedTextTest, AnEmptiedTextLeavesNoOldGlyphsInItsImage) {
  TCachedTextGraphic g("Old words", 64, 32, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(g);
  // Held here so that the texture can be compared after the text changes and then read directly.
  const boost::shared_ptr<TTexture> image = g.GetCache();
  g.SetText("");
  Draw(g);
  // The box has not changed, so the same texture is drawn over. This must hold before the pixels
  // are read, since a replaced texture would leave the old glyphs in the one held here.
  ASSERT_EQ(g.GetCache(), image);
  EXPECT_EQ(g.GetCacheRenderCount(), 2u);
  QL51::TColor32* pixels = nullptr;
  unsigned pitch = 0;
  // The pitch is used below as a count of pixels, not bytes, because it indexes an array of
  // colours.
  ASSERT_TRUE(image->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
  int inked = 0;
  for (unsigned y = 0; y < image->GetHeight(); ++y)
    for (unsigned x = 0; x < image->GetWidth(); ++x) inked += pixels[y * pitch + x].Alpha() != 0;
  image->Unlock();
  EXPECT_EQ(inked, 0);
}

// Where the platform reports no largest texture size (no renderer, as in the
// cutscene fuzz harness) the engine's own image bounds still refuse a cache
// for a box as wide as the largest int, which would ask for a texture of a
// terabyte; the text is drawn without one.
TEST(CachedTextWithoutRenderer, ABoxPastTheEnginesImageBoundsMakesNoCache) {
  zvtest::DebugCapture capture;
  // Sides are rounded up before they are judged: 5000 becomes 8192, and 16384 x 8192 x 4 bytes is
  // 512 MiB, although neither side is too long by itself.
  const struct {
    unsigned width, height;
    const char* line;
  } boxes[] = {
      {0x7FFFFFFFu, 16, "TCachedTextGraphic cannot cache a box of 2147483647x16 pixels."},
      {16, 40000, "TCachedTextGraphic cannot cache a box of 16x40000 pixels."},
      // Both sides allowed, but 16384 x 8192 four-byte pixels pass the bound.
      {16384, 5000, "TCachedTextGraphic cannot cache a box of 16384x5000 pixels."},
  };
  for (const auto& box : boxes) {
    TCachedTextGraphic text("Wide", box.width, box.height, 0, "", 16, TColor(1, 1, 1, 1));
    text.Draw(TVec2(0, 0), 100, 1, 1, boost::shared_ptr<TTexture>());
    EXPECT_FALSE(text.GetCache()) << box.line;
    // One capture serves all three rows. Each line carries its own box size, so the counts do not
    // mix.
    EXPECT_EQ(capture.Count(box.line), 1u) << capture.Text();
  }
  // There is no fixture here to drop the shared instances, so the test does it itself.
  QL51::TZvMiniVecDraw::DestroyInstance();
  QL51::TFontData::DestroyInstance();
}
