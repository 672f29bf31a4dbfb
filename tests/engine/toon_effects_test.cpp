// Silhouettes, toon shading and inking: where the surface turns away from
// the eye, the bands drawn along it, the shared arrays' growth and colours,
// and a fixture mesh shaded and inked on the headless screen.
#include <cmath>

#include "core/render/renderer_data.h"
#include "render_fixture.h"
#include "zv/renderer_impl.h"
#include "zv/silhouette.h"
#include "zv/toon_effects.h"
#include "zv/vertex_set.h"

using QL51::TSilhouette;
using QL51::TTransformedLitVert;
using QL51::TVec3;
using QL51::TVert;

namespace {

// A vertex whose facing value (seen from the origin) is `facing`.
TVert Facing(const TVec3& position, float facing) {
  TVert v;
  v.mPos = position;
  TVec3 n = position;
  n.Normalize();
  v.mNormal = n * facing;
  return v;
}

class SilhouetteTest : public zvtest::RenderFixture {
 protected:
  void TearDown() override {
    TSilhouette::ReleaseStaticBuffers();
    zvtest::RenderFixture::TearDown();
  }
  // Identity matrices: the eye at the origin, positions already in clip
  // space; the viewport is the 320 x 480 screen.
  static QL51::TVec2 Screen(const TVec3& p) {
    return QL51::TVec2((p.x + 1) * 0.5f * kWidth, (1 - p.y) * 0.5f * kHeight);
  }
};

TEST_F(SilhouetteTest, OneSegmentWhereTheFacingChangesSign) {
  TVert same[3] = {Facing(TVec3(0, 0, 1), 1), Facing(TVec3(0.5f, 0, 1), 0.5f), Facing(TVec3(0, 0.5f, 1), 0.2f)};
  TSilhouette silhouette(4, QL51::TColor(1, 0, 0, 1));
  unsigned int count = 99;
  silhouette.Build(same, 3, nullptr, 0, &count);
  EXPECT_EQ(count, 0u);
  for (TVert& v : same) v.mNormal = v.mNormal * -1;
  silhouette.Build(same, 3, nullptr, 0, &count);
  EXPECT_EQ(count, 0u);
  // Facing 0.5 and -1.5 cross a quarter of the way from the first end.
  TVert mixed[3] = {Facing(TVec3(-0.5f, 0, 1), 0.5f), Facing(TVec3(0.5f, 0, 1), -1.5f),
                    Facing(TVec3(0.5f, 0.5f, 1), 0.5f)};
  const TTransformedLitVert* band = silhouette.Build(mixed, 3, nullptr, 0, &count);
  ASSERT_EQ(count, 6u);
  const QL51::TVec2 a = Screen(TVec3(-0.25f, 0, 1));
  EXPECT_NEAR((band[0].mPos.x + band[1].mPos.x) / 2, a.x, 1e-3);
  EXPECT_NEAR((band[0].mPos.y + band[1].mPos.y) / 2, a.y, 1e-3);
  // The band is the line width across.
  const float across = std::hypot(band[1].mPos.x - band[0].mPos.x, band[1].mPos.y - band[0].mPos.y);
  EXPECT_NEAR(across, 4, 1e-3);
  // Indexed triangles read their corners through the indices.
  const unsigned short indices[3] = {2, 1, 0};
  silhouette.Build(mixed, 3, indices, 3, &count);
  EXPECT_EQ(count, 6u);
}

TEST_F(SilhouetteTest, SharedArrayGrowsByHalfAgainAndTakesEachColour) {
  std::vector<TVert> mesh;
  for (int i = 0; i < 9; ++i) {
    const float x = -0.9f + 0.2f * float(i);
    mesh.push_back(Facing(TVec3(x, 0, 1), 1));
    mesh.push_back(Facing(TVec3(x + 0.1f, 0, 1), -1));
    mesh.push_back(Facing(TVec3(x, 0.1f, 1), 1));
  }
  unsigned int count = 0;
  TSilhouette red(2, QL51::TColor(1, 0, 0, 1));
  red.Build(mesh.data(), unsigned(mesh.size()), nullptr, 0, &count);
  EXPECT_EQ(count, 54u);
  EXPECT_EQ(TSilhouette::GetVertexCapacity(), 81u);
  TSilhouette blue(2, QL51::TColor(0, 0, 1, 1));
  const TTransformedLitVert* band = blue.Build(mesh.data(), unsigned(mesh.size()), nullptr, 0, &count);
  for (unsigned int i = 0; i < count; ++i) ASSERT_EQ(band[i].mColor, QL51::TColor32(0, 0, 255, 255)) << i;
}

TEST_F(SilhouetteTest, AVertexAtTheEyeIsNoDivisionByZero) {
  TVert mesh[3] = {Facing(TVec3(0.5f, 0, 1), 1), Facing(TVec3(0.5f, 0, 1), -1), Facing(TVec3(0, 0.5f, 1), 1)};
  mesh[0].mPos = TVec3(0, 0, 0);
  unsigned int count = 0;
  const TTransformedLitVert* band = TSilhouette(2, QL51::TColor(0, 0, 0, 1)).Build(mesh, 3, nullptr, 0, &count);
  for (unsigned int i = 0; i < count; ++i) {
    ASSERT_TRUE(std::isfinite(band[i].mPos.x) && std::isfinite(band[i].mPos.y)) << i;
  }
  TSilhouette(2, QL51::TColor()).Build(mesh, 0, nullptr, 0, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(SilhouetteTest, InkingEffectDefaultsAndClones) {
  boost::shared_ptr<QL51::TInkingEffect> ink = QL51::TInkingEffect::Create();
  EXPECT_EQ(ink->GetOutlineWidth(), 3.0f);
  EXPECT_EQ(ink->GetOutlineColor(), QL51::TColor(0, 0, 0, 1));
  EXPECT_EQ(ink->GetTypeName(), "TInkingEffect");
  EXPECT_TRUE(ink->IsKindOf(QL51::T3dEffect::ClassId()));
  ink->SetOutlineWidth(5);
  ink->SetOutlineColor(QL51::TColor(1, 0, 0, 1));
  boost::shared_ptr<QL51::TEffect> copy = ink->Clone();
  EXPECT_EQ(copy->GetCast<QL51::TInkingEffect>()->GetOutlineWidth(), 5.0f);
  EXPECT_EQ(copy->GetCast<QL51::TInkingEffect>()->GetOutlineColor(), QL51::TColor(1, 0, 0, 1));
  boost::shared_ptr<QL51::TToonShadingEffect> toon = QL51::TToonShadingEffect::Create();
  EXPECT_EQ(toon->GetTypeName(), "TToonShadingEffect");
  EXPECT_EQ(toon->GetCullMode(), QL51::TEffect::kCullCwFront);
  EXPECT_TRUE(toon->GetZBufferTest());
  EXPECT_FALSE(toon->HasOwnAmbient());
}

TEST_F(SilhouetteTest, ToonLightsOwnFirstThenTheRenderersAndAmbientOnlyWhenOwn) {
  QL51::TRendererData* data = renderer->GetData();
  auto lightOf = [](float shade) {
    QL51::TLight light;
    light.enabled = true;
    light.diffuse = QL51::TColor(shade, shade, shade, 1);
    return light;
  };
  for (float shade : {0.5f, 0.6f, 0.7f}) data->mRenderState.lights.push_back(lightOf(shade));
  boost::shared_ptr<QL51::TToonShadingEffect> toon = QL51::TToonShadingEffect::Create();
  toon->GetLight(0) = lightOf(0.1f);
  toon->GetLight(2) = lightOf(0.2f);
  // An effect with its own ambient colour goes first.
  boost::shared_ptr<QL51::T3dEffect> before = QL51::T3dEffect::Create();
  before->SetAmbientColor(QL51::TColor(0.25f, 0.25f, 0.25f, 1));
  before->Commit(renderer->GetImpl(), data);
  toon->Commit(renderer->GetImpl(), data);
  GLfloat diffuse[4];
  const float expected[3] = {0.1f, 0.2f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], expected[i]) << "light " << i;
  }
  GLfloat ambient[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.25f);
  toon->SetAmbientColor(QL51::TColor(0.75f, 0.75f, 0.75f, 1));
  toon->Commit(renderer->GetImpl(), data);
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.75f);
}

// A dome seen from the front: a centre and an inner ring facing the eye, an
// outer ring turned away, so that the silhouette runs half-way between the
// rings (radius 0.45 of the clip space).
struct Dome {
  std::vector<TVert> vertices;
  std::vector<unsigned short> indices;
  Dome() {
    const int n = 24;
    vertices.push_back(Facing(TVec3(0, 0, 0.5f), -1));
    for (float radius : {0.3f, 0.6f}) {
      for (int i = 0; i < n; ++i) {
        const float angle = 6.2831853f * float(i) / n;
        vertices.push_back(Facing(TVec3(radius * std::cos(angle), radius * std::sin(angle), 0.5f),
                                  radius < 0.5f ? -1.0f : 1.0f));
      }
    }
    for (int i = 0; i < n; ++i) {
      const unsigned short a = 1 + i, b = 1 + (i + 1) % n, c = 1 + n + i, d = 1 + n + (i + 1) % n;
      for (unsigned short v : {0, int(a), int(b), int(a), int(c), int(b), int(b), int(c), int(d)}) {
        indices.push_back(v);
      }
    }
  }
};

TEST_F(SilhouetteTest, ToonShadedDomeInkedAlongItsSilhouette) {
  Clear(QL51::TColor32(0, 0, 255, 255));
  Dome dome;
  boost::shared_ptr<QL51::TToonShadingEffect> toon = QL51::TToonShadingEffect::Create();
  toon->SetCullMode(QL51::TEffect::kCullNone);
  toon->SetZBufferTest(false);
  // Lit by its material alone: white.
  QL51::TMaterial white;
  white.diffuse = white.emissive = QL51::TColor(1, 1, 1, 1);
  toon->SetMaterial(white);
  boost::shared_ptr<QL51::TInkingEffect> ink = QL51::TInkingEffect::Create();
  ink->SetOutlineWidth(6);
  ink->SetZBufferTest(false);
  toon->SetNextEffect(ink);
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  renderer->SetWorldMatrix(QL51::TMat4());
  renderer->SetViewMatrix(QL51::TMat4());
  renderer->SetProjectionMatrix(QL51::TMat4());
  // 2D blocks draw unlit; a mesh's shading needs GL's lighting.
  QL51::TGlStateCache::GetInstance()->SetEnabled(QL51::TGlStateCache::kLighting, true);
  // The renderer's pass loop over the chain: shading, then inking.
  QL51::TRendererData* data = renderer->GetData();
  const QL51::TVertexSet mesh(dome.vertices.data(), unsigned(dome.vertices.size()));
  for (boost::shared_ptr<QL51::TEffect> pass = toon; pass; pass = pass->GetNextEffect()) {
    renderer->GetImpl()->SetTexture(data->SetTexture(pass->GetTexture()));
    if (pass->Commit(renderer->GetImpl(), data)) {
      pass->Draw(data, QL51::TRenderer::kTriangleList, mesh, dome.indices.data(), unsigned(dome.indices.size()));
    }
    data->Flush();
  }
  renderer->End2d();
  renderer->EndDraw(false);
  const int cx = kWidth / 2, cy = kHeight / 2;
  const int rx = int(0.45f * kWidth / 2), ry = int(0.45f * kHeight / 2);
  EXPECT_EQ(Pixel(cx, cy), QL51::TColor32::WHITE);            // shaded
  EXPECT_EQ(Pixel(cx + rx, cy), QL51::TColor32::BLACK);       // inked rim, right
  EXPECT_EQ(Pixel(cx, cy - ry), QL51::TColor32::BLACK);       // and top
  EXPECT_EQ(Pixel(cx + rx - 10, cy), QL51::TColor32::WHITE);  // inside the band
  EXPECT_EQ(Pixel(cx + rx + 15, cy), QL51::TColor32::WHITE);  // the turned-away ring is shaded too
  EXPECT_EQ(Pixel(cx + 120, cy), QL51::TColor32(0, 0, 255, 255));
}

}  // namespace
