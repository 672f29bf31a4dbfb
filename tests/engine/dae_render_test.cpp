// The skinned sample drawn through its model in the renderer's 3D block on
// an offscreen GL context, pixels read back: at its bind pose the bar lies
// along x; a second into its animation the arm has turned a quarter turn
// about its joint and the bar's right end points up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/model/skinned_model.h"
#include "render_fixture.h"
#include "support/memory_files.h"
#include "support/test_paths.h"
#include "zv/animation_3d.h"
#include "zv/asset_manager.h"
#include "zv/clock.h"
#include "zv/container_file.h"
#include "zv/link_list.h"

namespace {

using QL51::TColor32;
using QL51::TMat4;

class DaeRenderTest : public zvtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    std::ifstream in(zvtest::SourceDir() + "/tests/models/skinned.dae", std::ios::binary);
    files.Add("models/skinned.dae", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    container = QL51::TContainerFile::Get("models/skinned.dae", true);
  }

  // The bar drawn seen from the origin along +z, 90 degrees high, moved by
  // (-1, 0, 5): a model point (x, y) lands on the pixel (160 + 48 (x - 1),
  // 240 - 48 y). It plays its animation at `seconds`, or none when negative.
  void Draw(float seconds) {
    ASSERT_TRUE(container);
    const boost::shared_ptr<QL51::TModel> model = container->GetModel("Scene");
    ASSERT_TRUE(model);
    TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> instances;
    if (seconds >= 0) {
      const boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
      instances.Add(boost::shared_ptr<QL51::T3dAnimationInstance>(
          new QL51::T3dAnimationInstance(container->GetAnimation("animation"), clock, 1)));
      clock->SetTime(unsigned(seconds * 1000));
    }
    Clear(TColor32(0, 0, 0, 255));
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    const float n = 1, f = 100, xs = float(kHeight) / float(kWidth);
    renderer->SetProjectionMatrix(TMat4(xs, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0));
    renderer->SetViewMatrix(TMat4());
    renderer->SetWorldMatrix(TMat4());
    model->Draw(model->GetMeshDataList(), instances, TMat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 5, 1));
    renderer->End3d();
    renderer->EndDraw(false);
  }

  // Whether the bar covers the point (x, y) of the model's space.
  bool Covered(float x, float y) {
    const TColor32 pixel = Pixel(int(160 + 48 * (x - 1)), int(240 - 48 * y));
    return (pixel.value & 0xFFFFFF) != 0;
  }

  QL51::TAssetManager assets;
  zvtest::MemoryFiles files;
  boost::shared_ptr<QL51::TContainerFile> container;
};

TEST_F(DaeRenderTest, TheSkinnedBarLiesAlongXAtItsBindPose) {
  Draw(-1);
  EXPECT_TRUE(Covered(0.5f, 0));
  EXPECT_TRUE(Covered(1.5f, 0));
  EXPECT_TRUE(Covered(1.9f, 0.2f));
  EXPECT_FALSE(Covered(1.0f, 0.8f));
  EXPECT_FALSE(Covered(1.0f, -0.5f));
  EXPECT_FALSE(Covered(2.2f, 0));
}

TEST_F(DaeRenderTest, ASecondIntoItsAnimationTheArmPointsUp) {
  Draw(1.0f);
  EXPECT_TRUE(Covered(0.5f, 0));
  EXPECT_TRUE(Covered(1.0f, 0.6f));
  EXPECT_TRUE(Covered(1.0f, 0.9f));
  EXPECT_FALSE(Covered(1.5f, 0));
  EXPECT_FALSE(Covered(1.9f, 0.2f));
  EXPECT_FALSE(Covered(1.0f, 1.3f));
}

}  // namespace
