// Models drawn in the renderer's 3D block on an offscreen GL context, with
// the pixels read back: the arm sample at its bind pose and bent, the mesh
// hung from its child bone, an entry without effect, the world matrix put
// back, and models that share a skeleton or have none.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <boost/make_shared.hpp>

#include "core/model/skeletal_animation.h"
#include "core/model/skeleton.h"
#include "core/model/skinned_model.h"
#include "render_fixture.h"
#include "support/math_near.h"
#include "support/memory_files.h"
#include "zv/animation_3d.h"
#include "zv/asset_manager.h"
#include "zv/clock.h"
#include "zv/container_file.h"
#include "zv/link_list.h"

namespace {

using QL51::TColor32;
using QL51::TMat4;
using QL51::TSkinnedModel;
using QL51::TVec3;

const TColor32 kClearBlack(0, 0, 0, 255), kArmRed(255, 0, 0, 255), kHandGreen(0, 255, 0, 255);

class SkinnedModelRenderTest : public zvtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    std::ifstream in(std::string(ZV_P3D_SAMPLES_DIR) + "/arm.p3d", std::ios::binary);
    files.Add("models/arm.p3d", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    container = QL51::TContainerFile::Get("models/arm.p3d", true);
    ASSERT_TRUE(container);
    arm = container->GetModel("arm")->GetSharedCast<TSkinnedModel>();
    bend = container->GetAnimation("bend");
    ASSERT_TRUE(arm && bend);
  }

  // The bend played at `ms`.
  TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>>& Bend(unsigned ms) {
    const boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
    instances.RemoveAll();
    instances.Add(boost::make_shared<QL51::T3dAnimationInstance>(bend, clock));
    clock->SetTime(ms);
    return instances;
  }

  // The model moved by (-1, -0.5, 5): a model point (x, y) lands on the
  // pixel (160 + 48 (x - 1), 240 - 48 (y - 0.5)).
  static TMat4 World() { return TMat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -0.5f, 5, 1); }

  // A fresh frame, cleared to black.
  void BeginClearFrame() {
    Clear(kClearBlack);
    Begin3dFrame();
  }

  QL51::TAssetManager assets;
  zvtest::MemoryFiles files;
  boost::shared_ptr<QL51::TContainerFile> container;
  boost::shared_ptr<TSkinnedModel> arm;
  boost::shared_ptr<QL51::TAnimation> bend;
  TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> instances;
};

// At its bind pose the arm lies along x from pixel 112 to 208 at rows 252
// to 276, the hand beyond it; at t = 0.75 the upper arm has risen by 0.25,
// the forearm stands upright over the elbow and the hand has gone up with
// it. The ghost (pixels 16 to 64, rows 264 to 312) has no effect and is
// never drawn.
TEST_F(SkinnedModelRenderTest, TheArmIsDrawnAtItsBindPoseAndBent) {
  zvtest::GlCallCounter gl;
  BeginClearFrame();
  arm->Draw(arm->GetMeshDataList(), Bend(0), World());
  End3dFrame();
  EXPECT_EQ(gl.Draws(), 2);
  EXPECT_PIXEL(130, 264, kArmRed);      // the upper arm
  EXPECT_PIXEL(200, 264, kArmRed);      // the forearm
  EXPECT_PIXEL(220, 264, kHandGreen);   // the hand
  EXPECT_PIXEL(160, 240, kClearBlack);  // above the elbow
  EXPECT_PIXEL(160, 209, kClearBlack);
  EXPECT_PIXEL(160, 180, kClearBlack);
  EXPECT_PIXEL(40, 290, kClearBlack);  // the ghost

  gl.Reset();
  BeginClearFrame();
  arm->Draw(arm->GetMeshDataList(), Bend(750), World());
  End3dFrame();
  EXPECT_EQ(gl.Draws(), 2);
  EXPECT_PIXEL(124, 252, kArmRed);      // the upper arm, risen
  EXPECT_PIXEL(160, 209, kArmRed);      // the forearm, upright
  EXPECT_PIXEL(160, 180, kHandGreen);   // the hand above it
  EXPECT_PIXEL(184, 209, kClearBlack);  // beside the forearm
  EXPECT_PIXEL(196, 264, kClearBlack);  // where the forearm lay
  EXPECT_PIXEL(220, 264, kClearBlack);  // where the hand was
  EXPECT_PIXEL(40, 290, kClearBlack);
}

// Models made from one skeleton each own a copy: drawing one with the bend
// leaves the other, and the skeleton they came from, at the bind pose. The
// world matrix is the caller's again after every Draw.
TEST_F(SkinnedModelRenderTest, ModelsOfOneSkeletonPoseApartAndPutTheWorldMatrixBack) {
  const auto first = boost::make_shared<TSkinnedModel>("first", arm->GetSkeleton(), arm->GetMeshDataList(), TMat4());
  const auto second = boost::make_shared<TSkinnedModel>("second", arm->GetSkeleton(), arm->GetMeshDataList(), TMat4());
  ASSERT_NE(first->GetSkeleton(), arm->GetSkeleton());
  const TMat4 mine(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1);
  BeginClearFrame();
  renderer->SetWorldMatrix(mine);
  first->Draw(first->GetMeshDataList(), Bend(750), World());
  EXPECT_EQ(renderer->GetWorldMatrix(), mine);
  second->Draw(second->GetMeshDataList(), TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>>(), World());
  EXPECT_EQ(renderer->GetWorldMatrix(), mine);
  const auto bare = boost::make_shared<TSkinnedModel>("bare", boost::shared_ptr<QL51::TSkeleton>(),
                                                      arm->GetMeshDataList(), TMat4());
  bare->Draw(bare->GetMeshDataList(), Bend(750), World());
  EXPECT_EQ(renderer->GetWorldMatrix(), mine);
  End3dFrame();
  const QL51::TBone& bent = first->GetSkeleton()->GetBones()[1];
  EXPECT_TRUE(bent.IsAnimated());
  EXPECT_TRUE(zvtest::Near(bent.GetRotation(), QL51::TQuat(0, 0, -std::sqrt(0.5f), std::sqrt(0.5f))));
  EXPECT_FALSE(second->GetSkeleton()->GetBones()[1].IsAnimated());
  EXPECT_FALSE(arm->GetSkeleton()->GetBones()[1].IsAnimated());
  EXPECT_EQ(second->GetSkeleton()->GetBones()[1].GetBoneToSkinMatrix(), arm->GetSkeleton()->GetBones()[1].GetBoneToSkinMatrix());
}

// A skinned model without a skeleton draws as a rigid model: the bend is
// not applied, and the hand is drawn where its own vertices lie (x 1.1 to
// 1.4, not hung from the elbow).
TEST_F(SkinnedModelRenderTest, AModelWithoutSkeletonIgnoresItsAnimations) {
  const auto bare = boost::make_shared<TSkinnedModel>("bare", boost::shared_ptr<QL51::TSkeleton>(),
                                                      arm->GetMeshDataList(), TMat4());
  TZvLinkList<QL51::TModel::TModelMeshData> skin, hand;
  skin.Add(*arm->GetMeshData("armskin"));
  hand.Add(*arm->GetMeshData("hand"));
  BeginClearFrame();
  bare->Draw(skin, Bend(750), World());
  End3dFrame();
  EXPECT_PIXEL(130, 264, kArmRed);
  EXPECT_PIXEL(200, 264, kArmRed);
  EXPECT_PIXEL(160, 209, kClearBlack);
  BeginClearFrame();
  bare->Draw(hand, Bend(750), World());
  End3dFrame();
  EXPECT_PIXEL(172, 264, kHandGreen);
  EXPECT_PIXEL(220, 264, kClearBlack);
  EXPECT_PIXEL(160, 180, kClearBlack);
}

}  // namespace
