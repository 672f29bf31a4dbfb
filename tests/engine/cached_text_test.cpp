// Cached text images: when the picture is rasterised again and when the
// kept texture is drawn instead.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "render_fixture.h"
#include "support/debug_capture.h"
#include "zv/cached_text_graphic.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"

using QL51::TCachedTextGraphic;
using QL51::TColor;
using QL51::TTexture;
using QL51::TVec2;

class CachedTextTest : public zvtest::RenderFixture {
 protected:
  void TearDown() override {
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFontData::DestroyInstance();
    zvtest::RenderFixture::TearDown();
  }
  static void Draw(TCachedTextGraphic& g, unsigned clip = 100, float scale = 1,
                   boost::shared_ptr<TTexture> target = boost::shared_ptr<TTexture>()) {
    g.Draw(TVec2(0, 0), clip, scale, 1, target);
  }
};

TEST_F(CachedTextTest, SecondDrawUsesTheCacheUntilTheKeyChanges) {
  TCachedTextGraphic g("Score 100", 100, 30, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(g);
  ASSERT_TRUE(g.GetCache());
  EXPECT_EQ(g.GetCache()->GetWidth(), 128u);
  EXPECT_EQ(g.GetCache()->GetHeight(), 32u);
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
  unsigned renders = 1;
  for (const Change& c : changes) {
    c.apply();
    Draw(g, c.clip, c.scale);
    EXPECT_EQ(g.GetCacheRenderCount(), ++renders) << c.name;
    Draw(g, c.clip, c.scale);
    EXPECT_EQ(g.GetCacheRenderCount(), renders) << c.name << " again";
  }
}

TEST_F(CachedTextTest, ReleaseCachesForcesANewPicture) {
  TCachedTextGraphic a("One", 1, 1, 0, "", 16, TColor(1, 1, 1, 1));
  TCachedTextGraphic b("Two", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(a);
  Draw(b);
  EXPECT_EQ(a.GetCache()->GetWidth(), 2u);
  EXPECT_EQ(a.GetCache()->GetHeight(), 2u);
  const unsigned calls = TCachedTextGraphic::GetReleaseCount();
  TCachedTextGraphic::ReleaseCaches();
  EXPECT_EQ(TCachedTextGraphic::GetReleaseCount(), calls + 1);
  EXPECT_FALSE(a.GetCache());
  EXPECT_FALSE(b.GetCache());
  Draw(b);
  EXPECT_TRUE(b.GetCache());
  EXPECT_EQ(b.GetCacheRenderCount(), 2u);
}

TEST_F(CachedTextTest, RotatedTargetedAndOversizedTextIsNotCached) {
  TCachedTextGraphic rotated("Turn", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  rotated.SetRotation(30, 0, 0);
  Draw(rotated);
  Draw(rotated);
  EXPECT_EQ(rotated.GetCacheRenderCount(), 2u);

  TCachedTextGraphic targeted("Into", 64, 16, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(targeted, 100, 1, SolidTexture(64, QL51::TColor32(0, 0, 0, 0)));
  EXPECT_FALSE(targeted.GetCache());

  zvtest::DebugCapture capture;
  TCachedTextGraphic huge("Wide", 100000, 16, 0, "", 16, TColor(1, 1, 1, 1));
  Draw(huge);
  EXPECT_FALSE(huge.GetCache());
  EXPECT_EQ(capture.Count("TCachedTextGraphic needs a larger cache (131072x16) than device can create."), 1u)
      << capture.Text();
}
