// Silhouettes, toon shading and inking: where the surface turns away from
// the eye, the bands drawn along it, the shared arrays' growth and colours,
// and a fixture mesh shaded and inked on the headless screen.
#include <cmath>

#include "render_fixture.h"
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

}  // namespace
