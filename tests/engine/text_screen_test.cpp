// Text drawn on the screen as the rasteriser's line lists, read back from an
// offscreen GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "render_fixture.h"
#include "support/debug_capture.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/text_graphic.h"

class TextScreenTest : public zvtest::RenderFixture {
 protected:
  void TearDown() override {
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFontData::DestroyInstance();
    zvtest::RenderFixture::TearDown();
  }
};

TEST_F(TextScreenTest, AntialiasedRedTextReadsBackRedWithGradedEdges) {
  std::unique_ptr<QL51::TTextGraphic> text(
      new QL51::TTextGraphic("Spindrell", 300, 60, 0, "", 24, QL51::TColor(1, 0, 0, 1)));
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  text->Draw(QL51::TVec2(10, 10), 480, 1, 1, boost::shared_ptr<QL51::TTexture>());
  renderer->End2d();
  renderer->EndDraw(false);

  std::set<int> reds;
  int covered = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 320; ++x) {
      const QL51::TColor32 p = Pixel(x, y);
      EXPECT_EQ(p.Green(), 0) << x << "," << y;
      EXPECT_EQ(p.Blue(), 0) << x << "," << y;
      if (p.Red()) {
        ++covered;
        reds.insert(p.Red());
      }
    }
  }
  EXPECT_GT(covered, 300);
  EXPECT_TRUE(reds.count(255));
  EXPECT_GT(reds.size(), 8u);  // graded edges over black
  EXPECT_EQ(Pixel(5, 5).Red(), 0);
}

TEST_F(TextScreenTest, TextDrawnIntoATextureBlendsOverItsPixelsAndKeepsItsAlpha) {
  const boost::shared_ptr<QL51::TTexture> target = SolidTexture(64, QL51::TColor32(0, 0, 255, 255), "text_target");
  QL51::TTextGraphic text("Hi", 64, 64, 0, "", 24, QL51::TColor(1, 0, 0, 1));
  text.Draw(QL51::TVec2(8, 8), 64, 1, 1, target);
  EXPECT_FALSE(target->IsLocked());

  QL51::TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch, QL51::TTexture::kLockReadOnly));
  int solid = 0, mixed = 0, untouchedOutside = 0, outside = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QL51::TColor32 p = pixels[y * pitch + x];
      EXPECT_EQ(p.Alpha(), 255) << x << "," << y;
      EXPECT_EQ(p.Green(), 0) << x << "," << y;
      EXPECT_LE(std::abs(p.Red() + p.Blue() - 255), 1) << x << "," << y;  // a blend of the two
      if (p.Red() == 255) ++solid;
      if (p.Red() > 0 && p.Blue() > 0) ++mixed;
      if (y < 8 || x < 8) ++outside, untouchedOutside += p.Blue() == 255;
    }
  }
  target->Unlock();
  EXPECT_GT(solid, 20);
  EXPECT_GT(mixed, 10);
  EXPECT_EQ(untouchedOutside, outside);
}

TEST_F(TextScreenTest, ATargetThatCannotBeLockedTakesNothingAndNothingReachesTheScreen) {
  const boost::shared_ptr<QL51::TTexture> target =
      QL51::TTexture::Create(64, 64, true, QL51::TTexture::kRenderTarget, "text_unlockable");
  QL51::TTextGraphic text("Hi", 64, 64, 0, "", 24, QL51::TColor(1, 0, 0, 1));
  Clear(QL51::TColor32(0, 0, 0, 255));
  zvtest::DebugCapture capture;
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  text.Draw(QL51::TVec2(8, 8), 64, 1, 1, target);
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(capture.Text(), "");
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(Pixel(x, y).Red(), 0) << x << "," << y;
}
