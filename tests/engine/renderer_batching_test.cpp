// Batching and state caching, counted at the GL boundary.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "render_fixture.h"
#include "support/debug_capture.h"
#include "zv/proxy_texture.h"

namespace {

using QL51::TColor32;
using QL51::TEffect;
using QL51::TRect;
using QL51::TRenderer;
using QL51::TURect;
using QL51::TVertexSet;
using Draws = std::vector<std::pair<int, int>>;

// Checks how draws and state settings turn into GL calls, by counting the calls and not by reading
// pixels. Frame runs some drawing as one whole 2D block and answers pairs of primitive type and
// count, which are compared with the batches expected. The state test opens its block by hand, so
// that its counter can start later.
class RendererBatchingTest : public zvtest::RenderFixture {
 protected:
  // Runs `draw` inside a frame's 2D block and answers the GL draw calls made.
  Draws Frame(const std::function<void()>& draw) {
    zvtest::GlCallCounter gl;
    EXPECT_TRUE(renderer->BeginDraw());
    EXPECT_TRUE(renderer->Begin2d());
    draw();
    renderer->End2d();
    renderer->EndDraw(false);
    // Read only after the block and frame have closed, since quads still waiting in a batch would
    // be missing from an earlier reading.
    return gl.DrawList();
  }
};

TEST_F(RendererBatchingTest, HundredQuadsOfOneTextureAreOneDrawCall) {
  const auto texture = SolidTexture(8, TColor32::WHITE);
  const Draws draws = Frame([&] {
    Effect2d()->SetTexture(texture);
    for (int i = 0; i < 100; ++i) DrawQuad(float(i), 0, float(i) + 10, 10);
  });
  // A quad goes out as two triangles, 6 corners, so 100 quads make 600.
  EXPECT_EQ(draws, (Draws{{GL_TRIANGLES, 600}}));
}

TEST_F(RendererBatchingTest, AtlasRectanglesShareABatchAndAnotherTextureFlushes) {
  const auto atlas = SolidTexture(16, TColor32::WHITE, "atlas");
  const auto other = SolidTexture(16, TColor32::WHITE, "other");
  // Both textures are cut from one atlas, so setting b after a leaves the GL texture as it was and
  // the two quads join in one call of 12. A texture outside the atlas ends the batch, giving 6 and
  // 6.
  const auto a = QL51::TProxyTexture::Create("a", TRect(0, 0, 8, 8), atlas, false);
  const auto b = QL51::TProxyTexture::Create("b", TRect(8, 8, 16, 16), atlas, false);
  EXPECT_EQ(Frame([&] {
              Effect2d()->SetTexture(a);
              DrawQuad(0, 0, 10, 10);
              Effect2d()->SetTexture(b);
              DrawQuad(20, 0, 30, 10);
            }),
            (Draws{{GL_TRIANGLES, 12}}));
  EXPECT_EQ(Frame([&] {
              Effect2d()->SetTexture(a);
              DrawQuad(0, 0, 10, 10);
              Effect2d()->SetTexture(other);
              DrawQuad(20, 0, 30, 10);
            }),
            (Draws{{GL_TRIANGLES, 6}, {GL_TRIANGLES, 6}}));
}

// The draw cache's batching rules, each case a list of draws and the GL draw
// calls it must come to.
TEST_F(RendererBatchingTest, DrawCacheBatchesByTheRules) {
  static std::vector<QL51::TLitVert> lit(1300);
  static std::vector<QL51::TVert> plain(3);
  static QL51::TTransformedLitVert screen[5];
  for (int i = 0; i < 5; ++i) screen[i].mColor = TColor32::WHITE;
  const unsigned short tri[3] = {0, 1, 2};
  auto list = [&](unsigned count) { renderer->DrawVertices(TRenderer::kTriangleList, TVertexSet(lit.data(), count)); };
  auto indexed = [&] { renderer->DrawIndexedVertices(TRenderer::kTriangleList, TVertexSet(lit.data(), 3), tri, 3); };
  struct Case {
    const char* name;
    std::function<void()> draw;
    Draws expected;
  };
  // The list sizes turn on the 1,194 vertices the cache holds: 1,194 fits, 1,195 does not, and
  // 1,000 with 300 more would make 1,300, so the first batch must leave before the second is
  // added.
  const Case cases[] = {
      {"two lists of three", [&] { list(3), list(3); }, {{GL_TRIANGLES, 6}}},
      {"two indexed lists", [&] { indexed(), indexed(); }, {{GL_TRIANGLES, 6}}},
      {"a plain list after an indexed one", [&] { indexed(), list(3); }, {{GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}}},
      {"a list larger than the buffer is drawn whole at once", [&] { list(1195); }, {{GL_TRIANGLES, 1195}}},
      {"so is an indexed one",
       [&] {
         // All 1,296 indices name 1,294, the last of the 1,295 vertices, so they stay in range and
         // still make whole triangles, 432 of them.
         static std::vector<unsigned short> many(1296, 1294);
         renderer->DrawIndexedVertices(TRenderer::kTriangleList, TVertexSet(lit.data(), 1295), many.data(), 1296);
       },
       {{GL_TRIANGLES, 1296}}},
      {"the largest list that fits", [&] { list(1194); }, {{GL_TRIANGLES, 1194}}},
      {"a batch that would overflow is drawn first", [&] { list(1000), list(300); },
       {{GL_TRIANGLES, 1000}, {GL_TRIANGLES, 300}}},
      {"another vertex type flushes",
       [&] { list(3), renderer->DrawVertices(TRenderer::kTriangleList, TVertexSet(plain.data(), 3)); },
       {{GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}}},
      {"a fan of five is drawn at once",
       [&] { renderer->DrawVertices(TRenderer::kTriangleFan, TVertexSet(screen, 5)); }, {{GL_TRIANGLE_FAN, 5}}},
      {"a fan of four lit vertices is drawn at once",
       [&] { renderer->DrawVertices(TRenderer::kTriangleFan, TVertexSet(lit.data(), 4)); }, {{GL_TRIANGLE_FAN, 4}}},
      {"an empty set draws nothing", [&] { renderer->DrawVertices(TRenderer::kLines, TVertexSet(lit.data(), 0)); }, {}},
  };
  // Each case has a frame to itself, so vertices left waiting by one cannot join the next.
  for (const Case& c : cases) EXPECT_EQ(Frame(c.draw), c.expected) << c.name;
  zvtest::GlCallCounter gl;
  Frame([&] { indexed(), indexed(); });
  // The second list's 0, 1, 2 must have 3 added, because its vertices lie behind the first list's
  // three in the shared batch; unshifted, both triangles would use the first three vertices.
  EXPECT_EQ(gl.LastIndices(), (std::vector<unsigned short>{0, 1, 2, 3, 4, 5}));
}

// A renderer whose draw cache was never set up draws nothing textured, and
// says so once rather than on every draw (or never).
TEST_F(RendererBatchingTest, DrawingBeforeTheBuffersExistDropsTheVerticesAndSaysSoOnce) {
  // The new renderer is given a size but no initcache, and the fixture's pointer is fetched again
  // because ShutDown ends the old instance.
  TRenderer::ShutDown();
  renderer = TRenderer::GetInstance();
  renderer->SetOption("width", "320");
  renderer->SetOption("height", "480");
  zvtest::DebugCapture debug;
  EXPECT_EQ(Frame([&] { DrawQuad(0, 0, 10, 10); }), Draws{});
  EXPECT_EQ(Frame([&] { DrawQuad(0, 0, 10, 10), DrawQuad(20, 0, 30, 10); }), Draws{});
  EXPECT_EQ(debug.Count("before its draw cache is set up (option \"initcache\")"), 1u) << debug.Text();
  debug.Clear();
  // Setting the option on the same renderer is enough for the next frame to draw, with no further
  // message.
  renderer->SetOption("initcache", "1");
  EXPECT_EQ(Frame([&] { DrawQuad(0, 0, 10, 10); }), (Draws{{GL_TRIANGLES, 6}}));
  EXPECT_EQ(debug.Text(), "");
}

// Each piece of state goes to GL once however often the frame sets it; a
// matrix change between the draws forces the second one out on its own.
TEST_F(RendererBatchingTest, OnlyStateDifferencesReachGl) {
  const auto texture = SolidTexture(8, TColor32::WHITE);
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  // Started after Begin2d, so calls made while opening the frame and block are not counted.
  zvtest::GlCallCounter gl;
  for (int i = 0; i < 2; ++i) {
    Effect2d()->SetBlendMode(TEffect::kBlendAdditive);
    Effect2d()->SetTexture(texture);
    renderer->PushClippingRectangle(TURect(0, 0, 100, 100));
    DrawQuad(0, 0, 10, 10);
    renderer->SetWorldMatrix(QL51::TMat4());
    // The next round pushes the same rectangle again, yet one Scissor call is expected in all: the
    // pop and push cancel out before another draw needs the clip.
    renderer->PopClippingRectangle();
  }
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(gl.Draws(), 2);
  EXPECT_EQ(gl["BlendFunc"], 1);
  EXPECT_EQ(gl.Enables(GL_BLEND), 1);
  EXPECT_EQ(gl["BindTexture"], 1);
  EXPECT_EQ(gl["Scissor"], 1);
  EXPECT_EQ(gl.Enables(GL_SCISSOR_TEST), 1);
  EXPECT_LE(gl["Viewport"], 1);  // none when GL already has the screen's
  EXPECT_EQ(gl["LoadMatrixf"], 1);  // the pixel projection; the model-view stays GL's identity
}

}  // namespace
