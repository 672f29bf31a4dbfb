// Render-state effects: dirty tracking along a chain, the blend-mode rules,
// clones, the 3D effect's lights, and modes outside the table.
#include <gtest/gtest.h>

#include "core/render/renderer_data.h"
#include "render_fixture.h"

namespace {

using QL51::T2dEffect;
using QL51::T3dEffect;
using QL51::TBasicEffect;
using QL51::TColor;
using QL51::TColor32;
using QL51::TEffect;

TEST(EffectTest, CheckDirtyClearsOneEffectOfTheChainAtATime) {
  auto first = T2dEffect::Create();
  auto second = T2dEffect::Create();
  first->SetNextEffect(second);
  second->SetCullMode(TEffect::kCullCwFront);
  EXPECT_TRUE(first->CheckDirty());
  EXPECT_FALSE(first->IsDirty());
  EXPECT_TRUE(first->CheckDirty());
  EXPECT_FALSE(first->CheckDirty());
  // Setting a value the effect already has changes nothing.
  second->SetCullMode(TEffect::kCullCwFront);
  EXPECT_FALSE(first->CheckDirty());
}

TEST(EffectTest, BlendingOffOrCopyingSwitchesTheAlphaTestOff) {
  auto effect = T2dEffect::Create();
  effect->SetAlphaTest(128);
  effect->CheckDirty();
  effect->SetBlendMode(TEffect::kBlendNone);
  EXPECT_EQ(effect->GetAlphaTest(), 0);
  EXPECT_TRUE(effect->CheckDirty());
  effect->SetBlendMode(TEffect::kBlendCopy);
  EXPECT_TRUE(effect->CheckDirty());
  effect->SetBlendMode(TEffect::kBlendCopy);
  EXPECT_FALSE(effect->CheckDirty());
}

TEST(EffectTest, CloneIsTheSameKindSharingTextureAndNextEffect) {
  auto effect = T3dEffect::Create();
  auto next = T2dEffect::Create();
  effect->SetNextEffect(next);
  effect->SetTexture(QL51::TTexture::Create(0, 0, false, QL51::TTexture::kSlow, "t"));
  effect->SetAmbientColor(TColor(0.5f, 0, 0, 1));
  auto copy = effect->Clone();
  EXPECT_EQ(copy->GetTypeName(), "T3dEffect");
  EXPECT_TRUE(copy->IsKindOf(TBasicEffect::ClassId()));
  EXPECT_FALSE(copy->IsKindOf(T2dEffect::ClassId()));
  EXPECT_EQ(copy->GetNextEffect(), next);
  EXPECT_EQ(copy->GetTexture(), effect->GetTexture());
  EXPECT_TRUE(copy->IsDirty());
  EXPECT_TRUE(copy->GetCast<T3dEffect>()->HasOwnAmbient());
  // A 3D effect starts with 3D defaults: depth on, clockwise fronts culled.
  EXPECT_TRUE(copy->GetZBufferTest());
  EXPECT_EQ(copy->GetCullMode(), TEffect::kCullCwFront);
  EXPECT_EQ(copy->GetCast<T3dEffect>()->GetTextureMapModeU(), TBasicEffect::kMapRepeat);
}

class EffectGlTest : public zvtest::RenderFixture {};

// The effect's own enabled lights come first, then the renderer's, four in
// all.
TEST_F(EffectGlTest, ThreeDimensionalCommitSetsAtMostFourLightsOwnFirst) {
  auto effect = T3dEffect::Create();
  QL51::TLight own;
  own.diffuse = TColor(1, 0, 0, 1);
  effect->SetLight(1, own);
  effect->SetLight(3, own);
  QL51::TLight shared;
  shared.diffuse = TColor(0, 1, 0, 1);
  std::vector<QL51::TLight>& lights = renderer->GetData()->mRenderState.lights;
  lights.assign(5, shared);
  lights[0].enabled = false;
  zvtest::GlCallCounter gl;
  effect->Commit(renderer->GetImpl(), renderer->GetData());
  for (int i = 0; i < 4; ++i) {
    GLfloat diffuse[4] = {0, 0, 0, 0};
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[0], i < 2 ? 1.0f : 0.0f) << "light " << i;
    EXPECT_EQ(diffuse[1], i < 2 ? 0.0f : 1.0f) << "light " << i;
    EXPECT_EQ(gl.Enables(GL_LIGHT0 + i), 1) << "light " << i;
  }
  EXPECT_EQ(gl.Enables(GL_LIGHT0 + 4), 0);
}

// A blend mode outside the table (a damaged or unknown value, such as the
// -1 an effect file can hold) draws with the blend state already set.
TEST_F(EffectGlTest, BlendModesOutsideTheTableKeepTheLastState) {
  const auto texture = SolidTexture(4, TColor32(255, 0, 0, 128));
  for (int mode : {-1, 7, 1000}) {
    Clear(TColor32(0, 0, 255, 255));
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    Effect2d()->SetTexture(texture);
    Effect2d()->SetBlendMode(TEffect::kBlendAdditive);
    DrawQuad(0, 0, 10, 10);
    Effect2d()->SetBlendMode(static_cast<TEffect::EBlendMode>(mode));
    DrawQuad(20, 0, 30, 10);
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Pixel(25, 5), Pixel(5, 5)) << "mode " << mode;
  }
}

}  // namespace
