// The renderer's 3D block and static meshes drawn in it, on an offscreen GL
// context with the pixels read back: lighting worked out by hand, the depth
// test, vertex colours, a mesh larger than the draw cache's buffer, a mesh
// refused for an index it cannot hold, and 2D drawing after a 3D block.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/model/mesh_impl.h"
#include "render_fixture.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TMat4;
using QL51::TRenderer;
using QL51::TVec3;

using zvtest::Hex;
using zvtest::Near;

const TColor32 kOpaqueBlack(0, 0, 0, 255);

class Renderer3dTest : public zvtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    for (const char* name : {"chair.p3d", "room.p3d", "grid.p3d", "broken_index.p3d"}) {
      std::ifstream in(std::string(ZV_P3D_SAMPLES_DIR) + "/" + name, std::ios::binary);
      files.Add(std::string("models/") + name,
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }

  boost::shared_ptr<QL51::TMesh> Mesh(const char* file, const char* name) {
    const boost::shared_ptr<QL51::TContainerFile> container = QL51::TContainerFile::Get(file, true);
    containers.push_back(container);
    return container ? container->GetMesh(name) : boost::shared_ptr<QL51::TMesh>();
  }

  // A lit effect of one diffuse colour, one white directional light and the
  // 3D defaults (depth test and writes, clockwise front faces).
  static boost::shared_ptr<QL51::T3dEffect> LitEffect(const TColor& diffuse) {
    boost::shared_ptr<QL51::T3dEffect> effect = QL51::T3dEffect::Create();
    QL51::TMaterial material;
    material.diffuse = diffuse;
    effect->SetMaterial(material);
    QL51::TLight light;
    light.type = QL51::TLight::kDirectional;
    light.direction = TVec3(0, 0.6f, -0.8f);
    effect->SetLight(0, light);
    return effect;
  }

  QL51::TAssetManager assets;
  zvtest::MemoryFiles files;
  std::vector<boost::shared_ptr<QL51::TContainerFile>> containers;
};

// The seat faces the origin (its normals completed to (0, 0, -1)) and the
// light comes from (0, 0.6, -0.8): N.L = 0.8 of the red diffuse, 204. The
// square spans pixels 112 to 208 across and 192 to 288 down. The nearer
// green triangle, drawn first, covers the seat's left part at z = 4.
TEST_F(Renderer3dTest, AMeshIsLitUnderAPerspectiveAndANearerTriangleHidesIt) {
  const auto seat = Mesh("models/chair.p3d", "seat");
  const auto near = Mesh("models/room.p3d", "near");
  ASSERT_TRUE(seat && near);
  Begin3dFrame();
  renderer->SetEffect(LitEffect(TColor(0, 1, 0, 1)));
  near->Draw();
  renderer->SetEffect(LitEffect(TColor(1, 0, 0, 1)));
  seat->Draw();
  End3dFrame();
  const TColor32 red(204, 0, 0, 255), green(0, 204, 0, 255);
  EXPECT_PIXEL(190, 240, red);
  EXPECT_PIXEL(205, 195, red);
  EXPECT_PIXEL(205, 285, red);
  EXPECT_PIXEL(130, 240, green);  // in front of the seat
  EXPECT_PIXEL(100, 240, green);  // beside it
  EXPECT_PIXEL(212, 240, kOpaqueBlack);
  EXPECT_PIXEL(160, 186, kOpaqueBlack);
  EXPECT_PIXEL(160, 150, kOpaqueBlack);
}

// The seat drawn after another mesh in the same block is lit by its own
// effect's light under the view alone (N.L = 0.8, 204): not also by a second
// light of the effect before, straight onto it, which would brighten it to
// 255; nor through the half turn of the mesh before (which puts that mesh
// behind the eye), which would turn the light away from the seat.
TEST_F(Renderer3dTest, AMeshIsLitByItsOwnEffectUnderTheViewWhateverWasDrawnBefore) {
  const auto seat = Mesh("models/chair.p3d", "seat");
  const auto near = Mesh("models/room.p3d", "near");
  ASSERT_TRUE(seat && near);
  const auto twoLights = LitEffect(TColor(0, 1, 0, 1));
  QL51::TLight straight;
  straight.type = QL51::TLight::kDirectional;
  straight.direction = TVec3(0, 0, -1);
  twoLights->SetLight(1, straight);
  TMat4 halfTurn;
  halfTurn.m[0][0] = halfTurn.m[2][2] = -1;
  const struct {
    const char* name;
    boost::shared_ptr<QL51::T3dEffect> before;
    TMat4 world;
  } cases[] = {
      {"an effect of two lights before", twoLights, TMat4()},
      {"a half-turned mesh before", LitEffect(TColor(0, 1, 0, 1)), halfTurn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin3dFrame();
    renderer->SetWorldMatrix(c.world);
    renderer->SetEffect(c.before);
    near->Draw();
    renderer->SetWorldMatrix(TMat4());
    renderer->SetEffect(LitEffect(TColor(1, 0, 0, 1)));
    seat->Draw();
    End3dFrame();
    EXPECT_PIXEL(190, 240, TColor32(204, 0, 0, 255));
  }
}

TEST_F(Renderer3dTest, ColouredVerticesShowTheirColours) {
  const auto painted = Mesh("models/room.p3d", "painted");
  ASSERT_TRUE(painted);
  Begin3dFrame();
  renderer->SetEffect(LitEffect(TColor(1, 0, 0, 1)));
  painted->Draw();
  End3dFrame();
  EXPECT_PIXEL(104, 240, TColor32(255, 255, 0, 255));
  EXPECT_PIXEL(216, 240, TColor32(0, 255, 255, 255));
  EXPECT_PIXEL(160, 240, kOpaqueBlack);
}

// 2,000 coloured vertices, beyond the 1,194 the draw cache batches: one
// draw call over the mesh's own arrays, every corner of the square filled.
TEST_F(Renderer3dTest, AMeshLargerThanTheDrawCacheIsDrawnWhole) {
  const auto grid = Mesh("models/grid.p3d", "grid");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->GetNumVerts(), 2000u);
  zvtest::GlCallCounter gl;
  Begin3dFrame();
  renderer->SetEffect(LitEffect(TColor(1, 0, 0, 1)));
  grid->Draw();
  End3dFrame();
  EXPECT_EQ(gl.DrawList(), (std::vector<std::pair<int, int>>{{GL_TRIANGLES, 39 * 49 * 6}}));
  ASSERT_FALSE(gl.LastIndices().empty());
  EXPECT_LT(*std::max_element(gl.LastIndices().begin(), gl.LastIndices().end()), 2000);
  const TColor32 blue(0, 0, 255, 255);
  for (int x : {114, 160, 206}) {
    for (int y : {194, 240, 286}) EXPECT_PIXEL(x, y, blue);
  }
  EXPECT_PIXEL(110, 240, kOpaqueBlack);
}

// A mesh whose index names a vertex it lacks is refused when it is read,
// and one made directly over too short an array draws nothing.
TEST_F(Renderer3dTest, AMeshWithAnIndexBeyondItsVerticesIsRefused) {
  zvtest::DebugCapture capture;
  const auto file = QL51::TContainerFile::Get("models/broken_index.p3d", true);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->GetMesh("bad"));
  EXPECT_EQ(capture.Count("ERROR: TMeshImpl : mesh bad refused: its index 3 names a vertex beyond its 3 vertices"), 1u);

  QL51::TLitVert* verts = new QL51::TLitVert[3];
  QL51::TMeshImpl direct("direct", verts, 3, {0, 1, 60000}, TRenderer::kTriangleList);
  EXPECT_EQ(capture.Count("mesh direct refused"), 1u);
  zvtest::GlCallCounter gl;
  Begin3dFrame();
  renderer->SetEffect(LitEffect(TColor(1, 0, 0, 1)));
  direct.Draw();
  End3dFrame();
  EXPECT_EQ(gl.Draws(), 0);
}

TEST_F(Renderer3dTest, TheBlockOpensOnlyInsideAFrameOrPassAndNeverOverlapsA2dBlock) {
  zvtest::DebugCapture capture;
  EXPECT_FALSE(renderer->Begin3d());
  EXPECT_EQ(capture.Text(), "ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!\n");
  capture.Clear();

  const auto effect = LitEffect(TColor(1, 0, 0, 1));
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  EXPECT_FALSE(renderer->Begin3d());
  renderer->SetEffect(effect);  // ignored: 2D draws with its own
  EXPECT_EQ(renderer->GetEffect(), renderer->GetDefault2dEffect());
  renderer->End2d();
  ASSERT_TRUE(renderer->Begin3d());
  EXPECT_TRUE(renderer->In3d());
  EXPECT_FALSE(renderer->Begin2d());
  EXPECT_FALSE(renderer->Begin3d());
  renderer->SetEffect(effect);
  EXPECT_EQ(renderer->GetEffect(), effect);
  renderer->End3d();
  EXPECT_FALSE(renderer->In3d());
  renderer->End3d();
  // Outside both blocks a draw is refused with the renderer's own line.
  const auto seat = Mesh("models/chair.p3d", "seat");
  ASSERT_TRUE(seat);
  seat->Draw();
  renderer->EndDraw(false);
  EXPECT_EQ(capture.Text(),
            "Begin3d called inside a Begin2d block\n"
            "Begin2d called inside a Begin3d block\n"
            "Begin3d called when already in Begin3d state\n"
            "End3d called when not in Begin3d state\n"
            "DrawIndexedVertices called when not in Begin2d or Begin3d state\n");

  // An off-screen pass takes a block too.
  const auto target = QL51::TTexture::Create(64, 64, true, QL51::TTexture::kRenderTarget, "target");
  ASSERT_TRUE(renderer->BeginRenderTarget(target));
  EXPECT_TRUE(renderer->Begin3d());
  renderer->End3d();
  renderer->EndRenderTarget();
}

// A 2D quad whose corners have four colours, drawn in a frame of its own
// and then after a 3D block that shaded flat, culled and tested depth under
// its own matrices: the same pixels, and the matrices of before.
TEST_F(Renderer3dTest, A2dBlockAfterA3dBlockDrawsAsBefore) {
  auto quad = [&] {
    QL51::TTransformedLitVert verts[4];
    Quad(verts, 10, 10, 90, 90);
    const TColor32 corners[4] = {TColor32(255, 0, 0, 255), TColor32(0, 255, 0, 255), TColor32(0, 0, 255, 255),
                                 TColor32(255, 255, 255, 255)};
    for (int i = 0; i < 4; ++i) verts[i].mColor = corners[i];
    renderer->DrawVertices(TRenderer::kTriangleFan, QL51::TVertexSet(verts, 4));
  };
  const int probes[][2] = {{20, 20}, {80, 20}, {50, 50}, {20, 80}, {80, 80}, {70, 30}};
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  quad();
  renderer->End2d();
  renderer->EndDraw(false);
  std::vector<TColor32> before;
  for (const auto& p : probes) before.push_back(Pixel(p[0], p[1]));
  const TMat4 world = renderer->GetWorldMatrix(), view = renderer->GetViewMatrix();
  const TMat4 projection = renderer->GetProjectionMatrix();

  const auto seat = Mesh("models/chair.p3d", "seat");
  ASSERT_TRUE(seat);
  Clear(kOpaqueBlack);
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin3d());
  renderer->SetProjectionMatrix(Perspective());
  TMat4 moved;
  moved.Translate(TVec3(0, 0, 1));
  renderer->SetWorldMatrix(moved);
  const auto flat = LitEffect(TColor(1, 0, 0, 1));
  flat->SetShadeMode(QL51::T3dEffect::kShadeFlat);
  renderer->SetEffect(flat);
  seat->Draw();
  renderer->End3d();
  EXPECT_EQ(renderer->GetWorldMatrix(), world);
  EXPECT_EQ(renderer->GetViewMatrix(), view);
  EXPECT_EQ(renderer->GetProjectionMatrix(), projection);
  ASSERT_TRUE(renderer->Begin2d());
  quad();
  renderer->End2d();
  renderer->EndDraw(false);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_PIXEL(probes[i][0], probes[i][1], before[i]);
  EXPECT_FALSE(Near(before[2], before[5])) << "the quad's colours must vary for the shading to show";
  // The seat itself was drawn, one unit further away.
  EXPECT_PIXEL(165, 245, TColor32(204, 0, 0, 255));
}

}  // namespace
