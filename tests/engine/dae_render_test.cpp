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

  // The bar drawn under an orthographic view of x from -0.5 to 2.5 and y
  // from -2.25 to 2.25 (107 pixels a unit, the origin at pixel (53, 240)),
  // playing its animation at `seconds`, or at its bind pose for none.
  void Draw(float seconds) {
    ASSERT_TRUE(container);
    const boost::shared_ptr<QL51::TModel> model = container->GetModel("Scene");
    ASSERT_TRUE(model);
    QL51::TModel::TAnimationInstanceList* instances = new QL51::TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>>();
    std::unique_ptr<QL51::TModel::TAnimationInstanceList> owned(instances);
    if (seconds >= 0) {
      const boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
      clock->SetTime(unsigned(seconds * 1000));
      instances->Add(boost::shared_ptr<QL51::T3dAnimationInstance>(
          new QL51::T3dAnimationInstance(container->GetAnimation("animation"), clock, 1)));
    }
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    renderer->SetProjectionMatrix(TMat4().Orthogonal(-0.5f, 2.5f, -2.25f, 2.25f, -1, 1));
    renderer->SetViewMatrix(TMat4());
    model->Draw(model->GetMeshDataList(), *instances, TMat4());
    renderer->End3d();
    renderer->EndDraw(false);
  }

  // Whether the bar covers the point (x, y) of the model's space.
  bool Covered(float x, float y) {
    const TColor32 pixel = Pixel(int((x + 0.5f) / 3 * kWidth), int((2.25f - y) / 4.5f * kHeight));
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
