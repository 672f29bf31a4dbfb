// The renderer draws an animated texture as its current frame, and looks the
// frame up again on every draw of the animation.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "anim/anim_writers.h"
#include "core/render/renderer_data.h"
#include "texture_fixture.h"
#include "zv/animated_texture.h"
#include "zv/effect.h"
#include "zv/vertex_set.h"

namespace {

using QL51::TAnimatedTexture;
using QL51::TRenderer;

// Loads an animation from a sheet and an XML saved under the user path, then draws the same quad
// repeatedly while only the animation's frame number changes. After each draw, the texture the
// renderer recorded as current is compared with the one the animation gives for that frame.
class RendererAnimatedTextureTest : public zvtest::TextureTest {};

TEST_F(RendererAnimatedTextureTest, AnAnimationDrawsItsCurrentFrameAndNothingWithoutOne) {
  int w = 0, h = 0;
  const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
  mkdir(UserPath("anims").c_str(), 0755);
  Save("anims/walk.png", w, h, sheet);
  Put("anims/walk.xml", zvanim::WriteXml(zvanim::WalkModel("walk.png")));
  const boost::shared_ptr<TAnimatedTexture> walk = TAnimatedTexture::Get("user:anims/walk.xml", true);
  ASSERT_TRUE(walk);
  ASSERT_GT(walk->GetNumFrames(), 2);

  TRenderer* renderer = TRenderer::GetInstance();
  QL51::T2dEffect* effect = nullptr;
  QL51::TTransformedLitVert quad[4];
  for (auto& v : quad) v.mColor = QL51::TColor32::WHITE;
  // The effect gets the same animation object each time, so a renderer that compared only the
  // object set would keep the frame of an earlier draw and fail the later checks.
  auto draw = [&](int frame) {
    walk->SetCurrentFrame(frame);
    effect->SetTexture(walk);
    renderer->DrawVertices(TRenderer::kTriangleFan, QL51::TVertexSet(quad, 4));
    return renderer->GetData()->mCurrentTexture;
  };
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  effect = renderer->GetDefault2dEffect()->GetCast<QL51::T2dEffect>();
  walk->SetCurrentFrame(1);
  const boost::shared_ptr<QL51::TTexture> frame1 = walk->GetCurrentFrameTexture();
  walk->SetCurrentFrame(2);
  const boost::shared_ptr<QL51::TTexture> frame2 = walk->GetCurrentFrameTexture();
  // If the two frames shared a texture, a stale frame would pass unseen.
  ASSERT_TRUE(frame1 && frame2 && frame1 != frame2);
  EXPECT_EQ(draw(1), frame1);
  EXPECT_FALSE(draw(-1));  // no frame: drawn without a texture
  EXPECT_EQ(draw(2), frame2);
  EXPECT_EQ(draw(1), frame1);
  renderer->End2d();
  renderer->EndDraw(false);
}

}  // namespace
