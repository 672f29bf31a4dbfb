// Text drawn on the screen as the rasteriser's line lists, read back from an
// offscreen GL context.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "render_fixture.h"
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
