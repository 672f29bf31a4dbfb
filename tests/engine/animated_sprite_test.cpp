// Animated textures and sprites on the headless GL, on a platform time the test sets:
// the walking figure's frames as registered frame textures, playback shown
// as pixels (a looping walk, a Lua hold, timeline switches within and across
// textures), sprites sharing one texture at their own frames, and an
// animation whose image is missing.
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "apple/platform_time.h"
#include "core/texture/texture_tracker.h"
#include "support/debug_capture.h"
#include "texture_fixture.h"
#include "zv/animated_sprite.h"
#include "zv/animated_texture.h"
#include "zv/animation_instance_2d.h"
#include "zv/asset_manager.h"
#include "zv/tile_atlas.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::TAnimatedSprite;
using QL51::TAnimatedTexture;
using QL51::TDrawSpec;

namespace {

const uint32_t kBlackPixel = 0xFF000000u;

// The platform time the test sets.
unsigned gSpriteNow = 0;
unsigned FakeSpriteNow() { return gSpriteNow; }

class AnimatedSpriteTest : public zvtest::TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    gSpriteNow = 0;
    QL51::zvSetMsSinceStartSource(&FakeSpriteNow);
    // Lua keyframes run in the UI's script.
    mWindows.reset(new QL51::TWindowManager());
    mScript.reset(new QL51::TWindowScript(nullptr));
    mWindows->AttachWindowScript(mScript.get());
    int w = 0, h = 0;
    const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
    mkdir(UserPath("anims").c_str(), 0755);
    Save("anims/walk.png", w, h, sheet);
    zvanim::AnimModel model = zvanim::WalkModel("walk.png");
    Put("anims/walk.xml", zvanim::WriteXml(model));
    // The same frames with timelines for the cases below.
    model.timelines.clear();
    model.timelines.push_back(Timeline("hold", {Show(0, 100), Lua("thisAnim.delay=500"), Show(2, 100)}));
    model.timelines.push_back(Timeline("a", {Show(0, 100), Switch("b")}));
    model.timelines.push_back(Timeline("b", {Show(3, 100)}));
    model.timelines.push_back(Timeline("away", {Show(0, 100), Switch("user:anims/walk.xml<walk>")}));
    Put("anims/cases.xml", zvanim::WriteXml(model));
    model.image = "gone.png";
    Put("anims/noimage.xml", zvanim::WriteXml(model));
  }
  void TearDown() override {
    QL51::zvSetMsSinceStartSource(nullptr);
    mScript.reset();
    mWindows.reset();
    TextureTest::TearDown();
  }

  static QL51::T2dKeyFrame Show(int frame, int time) {
    return QL51::T2dKeyFrame(time, frame, QL51::T2dKeyFrame::kShowFrame);
  }
  static QL51::T2dKeyFrame Lua(const char* text) {
    return QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, 0, QL51::T2dKeyFrame::kLua, "", text);
  }
  static QL51::T2dKeyFrame Switch(const char* target) {
    return QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, 0, QL51::T2dKeyFrame::kSwitchTimeline, "", target);
  }
  static zvanim::TimelineModel Timeline(const char* name, std::vector<QL51::T2dKeyFrame> keyframes) {
    zvanim::TimelineModel t;
    t.name = name;
    t.frameTime = 100;
    t.keyframes = std::move(keyframes);
    return t;
  }

  static void AdvanceTo(unsigned ms) { gSpriteNow = ms; }
  // A sprite of the texture at (x, 100), registered at the figure's feet.
  boost::shared_ptr<TAnimatedSprite> Figure(const char* name, float x) {
    boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get(name, true));
    sprite->GetDrawSpec().mTransform(2, 0) = x;
    sprite->GetDrawSpec().mTransform(2, 1) = 100;
    return sprite;
  }
  // The head colour of a figure drawn at (x, 100): its frame on screen.
  static uint32_t Head(const std::vector<uint32_t>& screen, int x) { return At(screen, x, 60); }
  // Head colours of draws every `step` ms from `from` to `to`.
  std::vector<uint32_t> Heads(const boost::shared_ptr<TAnimatedSprite>& sprite, unsigned from, unsigned to,
                              unsigned step) {
    std::vector<uint32_t> heads;
    for (unsigned t = from; t <= to; t += step) heads.push_back(HeadAt(sprite, t));
    return heads;
  }
  // Head colours of the frames given as digits.
  static std::vector<uint32_t> Frames(const std::string& digits) {
    std::vector<uint32_t> heads;
    for (char c : digits) heads.push_back(zvanim::WalkHeadColour(c - '0'));
    return heads;
  }
  uint32_t HeadAt(const boost::shared_ptr<TAnimatedSprite>& sprite, unsigned ms) {
    AdvanceTo(ms);
    return Head(DrawAndRead([&] { sprite->Draw(TDrawSpec(), -1); }), 32);
  }

  std::unique_ptr<QL51::TWindowManager> mWindows;
  std::unique_ptr<QL51::TWindowScript> mScript;
};

TEST_F(AnimatedSpriteTest, FramesBecomeNamedFrameTexturesOfOneImage) {
  boost::shared_ptr<TAnimatedTexture> walk = TAnimatedTexture::Get("user:anims/Walk", true);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->GetName(), "user:anims/walk.xml");
  EXPECT_EQ(walk, TAnimatedTexture::Get("user:anims/walk.xml", false));
  EXPECT_EQ(walk->GetNumFrames(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(QL51::TAssetManager::GetInstance()->GetAsset(QL51::str::getFormatted("user:anims/walk.xml[%d]", i)))
        << i;
  }
  walk->SetCurrentFrame(2);
  EXPECT_EQ(walk->GetWidth(), 32u);
  walk->SetCurrentFrame(4);
  EXPECT_EQ(walk->GetCurrentFrame(), 2);
  EXPECT_EQ(Head(DrawAndRead([&] { walk->DrawSprite(64, 100, 1, 1, 0, 0); }), 64), zvanim::WalkHeadColour(2));
  walk->SetCurrentFrame(-1);
  EXPECT_EQ(Head(DrawAndRead([&] { walk->DrawSprite(64, 100, 1, 1, 0, 0); }), 64), kBlackPixel);
  EXPECT_FALSE(TAnimatedTexture::Get("user:anims/none", true));
}

// A frame's own transform applies before the draw's (here a doubled width
// about the registration point, then the move to (64, 100)), and its alpha
// multiplies the draw's.
TEST_F(AnimatedSpriteTest, AFrameDrawsWithItsOwnTransformAndAlpha) {
  zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  const float wide[6] = {2, 0, 0, 1, 0, 0};
  std::copy(wide, wide + 6, model.frames[1].mTransform);
  model.frames[1].mAlpha = 0.5f;
  Put("anims/framed.xml", zvanim::WriteXml(model));
  boost::shared_ptr<TAnimatedTexture> framed = TAnimatedTexture::Get("user:anims/framed.xml", true);
  ASSERT_TRUE(framed);
  framed->SetCurrentFrame(1);
  const std::vector<uint32_t> screen = DrawAndRead([&] { framed->DrawSprite(64, 100, 1, 1, 0, 0); });
  // The head spans columns 58 to 69 unscaled, 52 to 75 at double width.
  const QL51::TColor32 head(zvanim::WalkHeadColour(1));
  for (int x : {53, 64, 74}) {
    const QL51::TColor32 got(At(screen, x, 60));
    EXPECT_NEAR(got.Red(), head.Red() / 2, 2) << x;
    EXPECT_NEAR(got.Green(), head.Green() / 2, 2) << x;
    EXPECT_NEAR(got.Blue(), head.Blue() / 2, 2) << x;
  }
  EXPECT_EQ(At(screen, 50, 60), kBlackPixel);
}

TEST_F(AnimatedSpriteTest, TheTextureTrackerCountsTheImageBehindTheShownFrame) {
  boost::shared_ptr<TAnimatedTexture> walk = TAnimatedTexture::Get("user:anims/Walk", true);
  ASSERT_TRUE(walk);
  walk->SetCurrentFrame(1);
  const boost::shared_ptr<QL51::TTexture> backing = TTextureTracker::GetBackingTexture(walk);
  ASSERT_TRUE(backing);
  EXPECT_EQ(backing, walk->GetData().mSourceTexture);
  EXPECT_GT(TTextureTracker::GetTextureSize(backing), 0);
  walk->SetCurrentFrame(-1);
  EXPECT_FALSE(TTextureTracker::GetBackingTexture(walk));
}

TEST_F(AnimatedSpriteTest, NamesResolveToTheXmlFormFirstAndKeepTheirOptions) {
  Put("anims/only.ani", zvanim::WriteAni(zvanim::WalkModel("walk.png")));
  Put("anims/old.anm", zvanim::WriteAnm(zvanim::WalkModel("walk.png"), 2));
  struct Case {
    const char* name;
    const char* resolved;
  };
  const Case cases[] = {
      {"user:anims/Walk", "user:anims/walk.xml"},
      {"user:anims/walk.xml?norotate", "user:anims/walk.xml?norotate"},
      {"user:anims/only", "user:anims/only.ani"},
      {"user:anims/only.xml", "user:anims/only.ani"},
      {"user:anims/old.anm", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TAnimatedTexture::Find(c.name), c.resolved) << c.name;

  // A mask that cannot be found makes and registers nothing.
  const size_t before = QL51::TAssetManager::GetInstance()->GetRegistrySize();
  EXPECT_FALSE(TAnimatedTexture::Get("user:anims/walk.xml?mask=nomask.png", true));
  EXPECT_EQ(QL51::TAssetManager::GetInstance()->GetRegistrySize(), before);

  boost::shared_ptr<TAnimatedTexture> rotated = TAnimatedTexture::Get("user:anims/walk.xml?norotate", true);
  ASSERT_TRUE(rotated);
  EXPECT_TRUE(rotated->IsNoRotate());
  // A record that brings its own registration point keeps it: the frame's
  // top-left corner lands on the position.
  rotated->SetCurrentFrame(0);
  TDrawSpec own(QL51::TVec2(64, 40), 1, 1, TDrawSpec::kUseCenter);
  const std::vector<uint32_t> screen = DrawAndRead([&] { rotated->DrawSprite(own); });
  EXPECT_EQ(At(screen, 64 + 16, 40 + 8), zvanim::WalkHeadColour(0));
}

TEST_F(AnimatedSpriteTest, AWalkThatLoopsShowsItsFramesOnTime) {
  boost::shared_ptr<TAnimatedSprite> figure = Figure("user:anims/walk.xml", 32);
  figure->Play("walk");
  // 125 ms a frame, then the jump back to the first: frame 2 at 250 ms.
  EXPECT_EQ(Heads(figure, 0, 550, 50), Frames("000112223300"));
  EXPECT_EQ(figure->GetCurrentFrame(), 0);
}

TEST_F(AnimatedSpriteTest, ALuaDelayHoldsTheFrame) {
  boost::shared_ptr<TAnimatedSprite> figure = Figure("user:anims/cases.xml", 32);
  figure->Play("hold");
  // Frame 0 for 100 ms, held 500 ms more by the Lua keyframe, then frame 2.
  EXPECT_EQ(Heads(figure, 0, 650, 50), Frames("00000000000022"));
}

TEST_F(AnimatedSpriteTest, TimelinesSwitchOnTimeAndAcrossTextures) {
  boost::shared_ptr<TAnimatedSprite> figure = Figure("user:anims/cases.xml", 32);
  figure->Play("a");
  EXPECT_EQ(Heads(figure, 0, 150, 50), Frames("0033"));

  figure->Play("away");
  // Started at 150; the switch at 250 restarts on the other texture's walk,
  // whose first keyframe (125 ms) counts from the update before the switch.
  EXPECT_EQ(Heads(figure, 150, 400, 50), Frames("000011"));
  EXPECT_EQ(figure->GetTexture()->GetName(), "user:anims/walk.xml");
}

TEST_F(AnimatedSpriteTest, SpritesShareATextureAtTheirOwnFrames) {
  boost::shared_ptr<TAnimatedSprite> left = Figure("user:anims/walk.xml", 32), right = Figure("user:anims/walk", 96);
  EXPECT_EQ(left->GetTexture(), right->GetTexture());
  left->SetCurrentFrame(1);
  right->SetCurrentFrame(3);
  std::vector<uint32_t> screen = DrawAndRead([&] {
    left->Draw(TDrawSpec(), -1);
    right->Draw(TDrawSpec(), -1);
  });
  EXPECT_EQ(Head(screen, 32), zvanim::WalkHeadColour(1));
  EXPECT_EQ(Head(screen, 96), zvanim::WalkHeadColour(3));
  // Past the frame count only the sprite's own frame changes.
  right->SetCurrentFrame(9);
  EXPECT_EQ(right->GetCurrentFrame(), 9);
  screen = DrawAndRead([&] {
    left->Draw(TDrawSpec(), -1);
    right->Draw(TDrawSpec(), -1);
  });
  EXPECT_EQ(Head(screen, 96), zvanim::WalkHeadColour(1));

  // Hit and bounds use the sprite's frame, registered at the feet.
  EXPECT_TRUE(left->HitTest(QL51::TPoint(32, 60), TDrawSpec(), 0, -1));
  EXPECT_FALSE(left->HitTest(QL51::TPoint(32, 101), TDrawSpec(), 0, -1));
  const QL51::TRect r = left->GetRect(TDrawSpec(), -1);
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({16, 53, 48, 101}));
}

TEST_F(AnimatedSpriteTest, PlaybackAdvancesOnlyWhenDrawnAndStopsForUnknownTimelines) {
  boost::shared_ptr<TAnimatedSprite> figure = Figure("user:anims/walk.xml", 32);
  figure->Play("walk");
  EXPECT_EQ(HeadAt(figure, 0), zvanim::WalkHeadColour(0));
  AdvanceTo(5000);
  EXPECT_EQ(figure->GetCurrentFrame(), 0);
  // A stall counts as 200 ms.
  EXPECT_EQ(HeadAt(figure, 5000), zvanim::WalkHeadColour(1));
  figure->Play("nosuch");
  EXPECT_FALSE(figure->GetInstance());
  EXPECT_EQ(HeadAt(figure, 6000), zvanim::WalkHeadColour(1));

  boost::shared_ptr<TAnimatedSprite> plain = TAnimatedSprite::Create(0);
  plain->SetTexture(QL51::TSurfaceTexture::Get("user:anims/walk.png", true));
  EXPECT_EQ(plain->GetNumFrames(), 1);
  EXPECT_FALSE(plain->GetAnimatedTexture());
}

TEST_F(AnimatedSpriteTest, FramesNamedForAtlasTilesUseTheTiles) {
  std::vector<boost::shared_ptr<QL51::TTileTexture>> tiles;
  for (int i = 1; i <= 4; ++i) tiles.push_back(QL51::TTileTexture::Create(QL51::str::getFormatted("walk%d", i)));
  zvtest::DebugCapture capture;
  // The image named by the file does not exist: the tiles stand for it.
  boost::shared_ptr<TAnimatedTexture> tiled = TAnimatedTexture::Get("user:anims/noimage.xml", true);
  ASSERT_TRUE(tiled);
  EXPECT_EQ(tiled->GetLoadState(), QL51::TAsset::kLoaded) << capture.Text();
  tiled->SetCurrentFrame(2);
  EXPECT_EQ(tiled->GetCurrentFrameTexture(), tiles[2]);
  EXPECT_TRUE(tiled->HasAlpha());
}

TEST_F(AnimatedSpriteTest, AnAnimationWhoseImageIsMissingSaysSoAndDrawsNothing) {
  zvtest::DebugCapture capture;
  boost::shared_ptr<TAnimatedTexture> broken = TAnimatedTexture::Get("user:anims/noimage.xml", true);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->GetLoadState(), QL51::TAsset::kFailed);
  EXPECT_TRUE(capture.Contains("ERROR: Animation user:anims/noimage.xml: its image")) << capture.Text();
  boost::shared_ptr<TAnimatedSprite> figure = TAnimatedSprite::Create(0);
  figure->SetTexture(broken);
  figure->Play("walk");
  EXPECT_EQ(HeadAt(figure, 0), kBlackPixel);
  EXPECT_EQ(HeadAt(figure, 300), kBlackPixel);
}

}  // namespace
