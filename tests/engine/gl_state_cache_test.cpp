// The GL state cache and the small GL primitives on top of it.
#include <gtest/gtest.h>

#include <vector>

#include "iphone/render/gl_state_cache.h"
#include "iphone/render/gl_utils.h"
#include "render_fixture.h"
#include "zv/vbo.h"
#include "zv/renderer_impl.h"

namespace {

using QL51::TGlStateCache;

class GlStateCacheTest : public zvtest::RenderFixture {};

// Factors changed while blending is off wait, and go out when it comes on.
TEST_F(GlStateCacheTest, BlendFactorsWaitForBlendingToBeSwitchedOn) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->SetEnabled(TGlStateCache::kBlend, false);
  cache->SynchronizeQlAndGlStates();
  zvtest::GlCallCounter gl;
  cache->mWantedBlendSrc = GL_ONE;
  cache->mWantedBlendDst = GL_ONE;
  cache->SynchronizeQlAndGlStates();
  EXPECT_EQ(gl["BlendFunc"], 0);
  cache->SetEnabled(TGlStateCache::kBlend, true);
  cache->SynchronizeQlAndGlStates();
  cache->SynchronizeQlAndGlStates();
  EXPECT_EQ(gl["BlendFunc"], 1);
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE);
}

TEST_F(GlStateCacheTest, ReadIntoANarrowerRectangleKeepsTheRestOfEachRow) {
  std::vector<unsigned char> image(16 * 4 * 2, 0xEE);
  QL51::GL::ReadPixelsIntoSubImage(0, 0, 10, 2, 16, 2, image.data());
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 64; ++i) {
      const unsigned char byte = image[row * 64 + i];
      // The fixture clears to opaque black: blue, green, red 0 and alpha 255.
      const unsigned char expected = i >= 40 ? 0xEE : (i % 4 == 3 ? 255 : 0);
      ASSERT_EQ(byte, expected) << "row " << row << " byte " << i;
    }
  }
}

TEST_F(GlStateCacheTest, DrawRectCoversItsCornersInTheCurrentProjection) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->SetOrtho(0, kWidth, 0, kHeight, -1, 1);
  cache->mViewport.back() = QL51::TRect(0, 0, kWidth, kHeight);
  cache->mWantedColor = QL51::TColor32(255, 255, 255, 255);
  QL51::GL::DrawRect(0, 0, 10, 10);
  // GL's rows: y 0 is the bottom.
  EXPECT_EQ(Pixel(9, kHeight - 1 - 9), QL51::TColor32(255, 255, 255, 255));
  EXPECT_EQ(Pixel(10, kHeight - 1 - 9), QL51::TColor32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(9, kHeight - 1 - 10), QL51::TColor32(0, 0, 0, 255));
}

// The renderer's unit quad lives in a vertex buffer of 64 bytes: four
// vertices in the buffer's one colour, whose order covers the square as a fan.
TEST_F(GlStateCacheTest, UnitQuadFromAVertexBufferDraws) {
  QL51::TVertexSet* quad = renderer->GetImpl()->GetUnitTextureVertexSet();
  ASSERT_EQ(quad->GetCount(), 4u);
  ASSERT_NE(quad->GetVbo()->GetName(), 0u);
  renderer->SetOption("width", "1");  // one pixel of the screen is the whole unit quad
  renderer->SetOption("height", "1");
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  renderer->DrawVertices(QL51::TRenderer::kTriangleFan, *quad);
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(Pixel(0, kHeight - 1), QL51::TColor32(255, 255, 255, 255));
}

TEST(VertexSetTest, QuadFromRectClampsAlphaAndSpreadsTheTextureCorners) {
  struct Case {
    float alpha;
    uint8_t stored;
  };
  for (const Case& c : {Case{1.5f, 255}, Case{-0.2f, 0}, Case{0.5f, 127}}) {
    QL51::TVec2 corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    const QL51::TVec2 uv[2] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
    QL51::TTransformedLitVert out[4];
    QL51::CreateVertsFromRect(out, corners, uv, c.alpha, QL51::TColor(1, 0.5f, 0, 0.9f));
    EXPECT_EQ(out[0].mColor, QL51::TColor32(255, 127, 0, c.stored)) << c.alpha;
    EXPECT_EQ(out[2].mPos, QL51::TVec3(10, 20, 0.1f));
    EXPECT_EQ(out[1].mUV.x, 0.75f);
    EXPECT_EQ(out[1].mUV.y, 0.5f);
    EXPECT_EQ(out[3].mUV.x, 0.25f);
    EXPECT_EQ(out[3].mUV.y, 1.0f);
  }
}

}  // namespace
