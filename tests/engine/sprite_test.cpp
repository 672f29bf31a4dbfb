// The sprite tree: children kept by layer and moved between parents, draw
// order and depth, combined draw records (recorded, measured by GetRect and
// read back as pixels), hit tests on turned and mirrored sprites, creation by
// class id and the live-sprite count in the configuration.
#include <cmath>
#include <string>
#include <vector>

#include "texture_fixture.h"
#include "zv/animated_sprite.h"
#include "zv/platform.h"
#include "zv/sprite.h"

using QL51::TDrawSpec;
using QL51::TRect;
using QL51::TSprite;

namespace {

// A texture of a fixed size that records the records it is drawn with.
class RecordingTexture : public QL51::TTexture {
 public:
  // The log is borrowed, so it must outlive every draw of the texture. The label names the texture
  // in the log.
  RecordingTexture(unsigned w, unsigned h, std::vector<std::pair<std::string, TDrawSpec>>* log, const char* label)
      : mW(w), mH(h), mLog(log), mLabel(label) {}
  using TTexture::DrawSprite;
  // The record is copied into the log, so it can be examined after the draw has returned.
  void DrawSprite(const TDrawSpec& spec) override { mLog->push_back({mLabel, spec}); }
  void CopyPixels(int, int, const QL51::TRect*, boost::shared_ptr<TTexture>) override {}
  bool Lock(QL51::TColor32**, unsigned*, ELockModes) override { return false; }
  void Unlock() override {}
  unsigned GetWidth() const override { return mW; }
  unsigned GetHeight() const override { return mH; }
  QL51::str GetName() const override { return mLabel.c_str(); }
  bool IsSlow() const override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() const override { return false; }
  void Clear() override {}
  bool Save(const QL51::str&, float) override { return false; }
  bool GetUV(float*, bool*) override { return false; }

 private:
  unsigned mW, mH;
  std::vector<std::pair<std::string, TDrawSpec>>* mLog;
  std::string mLabel;
};

class SpriteTest : public zvtest::TextureTest {
 protected:
  // All textures made here write to the same mDraws, which is what makes the order between sprites
  // visible. The default size of 20 x 10 is the one the expected bounds and hit points are worked
  // out from.
  TSprite::TSpritePtr Make(const char* label, int layer, unsigned w = 20, unsigned h = 10) {
    return TSprite::Create(layer, boost::shared_ptr<QL51::TTexture>(new RecordingTexture(w, h, &mDraws, label)));
  }
  // Gives the labels in the order drawn, separated by spaces. The log is cleared first, so
  // afterwards mDraws holds the records of this one draw, and references into it from an earlier
  // draw are no longer valid. Depth 0 draws the root alone, 1 adds its direct children and -1 sets
  // no limit.
  std::string DrawOrder(const TSprite::TSpritePtr& root, int depth) {
    mDraws.clear();
    root->Draw(TDrawSpec(), depth);
    std::string order;
    for (const auto& d : mDraws) order += (order.empty() ? "" : " ") + d.first;
    return order;
  }
  // Sets just the translation row, so a scale or turn already in the matrix stays.
  static void Place(const TSprite::TSpritePtr& s, float x, float y) {
    s->GetDrawSpec().mTransform(2, 0) = x;
    s->GetDrawSpec().mTransform(2, 1) = y;
  }
  // An opaque image of one colour, loaded as a texture.
  boost::shared_ptr<QL51::TTexture> Solid(const std::string& name, int w, int h, uint32_t colour) {
    // Colours are alpha, red, green, blue from the top byte down: 0xFFFF0000 is opaque red.
    Save(name, w, h, std::vector<uint32_t>(size_t(w) * h, colour));
    return QL51::TSurfaceTexture::Get(("user:" + name).c_str(), true);
  }

  std::vector<std::pair<std::string, TDrawSpec>> mDraws;
};

std::string Str(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(SpriteTest, ChildrenAreKeptByLayerAndMovedBetweenParents) {
  TSprite::TSpritePtr a = Make("a", 0), b = Make("b", 0);
  TSprite::TSpritePtr over = Make("over", 2), under = Make("under", -1), mid = Make("mid", 0);
  a->AddChild(over);
  a->AddChild(under);
  a->AddChild(mid);
  // Adding a child that is already there must not list it twice, hence three children and not
  // four.
  a->AddChild(mid);
  EXPECT_EQ(a->GetChildren().size(), 3u);
  // Children on negative layers are drawn before their parent, those on layer 0 and up after it,
  // lowest layer first.
  EXPECT_EQ(DrawOrder(a, -1), "under a mid over");
  // The new layer takes effect without adding the child again: -5 now sorts ahead of -1.
  over->SetLayer(-5);
  EXPECT_EQ(DrawOrder(a, -1), "over under a mid");
  // Adding to a second parent takes the child out of the first, so a sprite has one parent at a
  // time and the later RemoveChild on the old one finds nothing.
  b->AddChild(over);
  EXPECT_EQ(over->GetParent(), b.get());
  EXPECT_EQ(DrawOrder(a, -1), "under a mid");
  EXPECT_FALSE(a->RemoveChild(over));
  EXPECT_EQ(a->GetChildren().size(), 2u);

  mid->SetName("mid");
  mid->AddChild(Make("deep", 0));
  mid->GetChildren()[0]->SetName("deep");
  // A depth of 1 searches direct children alone, and "deep" is a grandchild.
  EXPECT_EQ(a->GetChildSprite("deep", 1), nullptr);
  EXPECT_EQ(a->GetChildSprite("deep", -1), mid->GetChildren()[0]);
  EXPECT_EQ(DrawOrder(a, 0), "a");
  EXPECT_EQ(DrawOrder(a, 1), "under a mid");
  EXPECT_EQ(DrawOrder(a, -1), "under a mid deep");
  // Hiding a sprite hides what is below it too: "deep" is visible itself but goes with its parent.
  mid->SetVisible(false);
  EXPECT_EQ(DrawOrder(a, -1), "under a");

  // A destroyed parent leaves children held elsewhere detached.
  a.reset();
  EXPECT_EQ(mid->GetParent(), nullptr);
}

TEST_F(SpriteTest, RecordsCombineAlongTheTree) {
  TSprite::TSpritePtr parent = Make("p", 0), child = Make("c", 0);
  parent->AddChild(child);
  Place(parent, 100, 0);
  parent->GetDrawSpec().mTransform.Scale(0.5f);
  parent->GetDrawSpec().mAlpha = 0.5f;
  parent->GetDrawSpec().mFlags = TDrawSpec::kFlipH | TDrawSpec::kUseCenter;
  parent->GetDrawSpec().mTint = QL51::TColor(1, 0, 0, 1);
  Place(child, 50, 40);
  child->GetDrawSpec().mAlpha = 0.5f;
  child->GetDrawSpec().mFlags = TDrawSpec::kFlipH | TDrawSpec::kFlipV;
  DrawOrder(parent, -1);
  ASSERT_EQ(mDraws.size(), 2u);
  // The parent sits on layer 0 before its child, so its record comes first and the child's second.
  const TDrawSpec& c = mDraws[1].second;
  // The child's place is scaled and then moved by the parent: 50 * 0.5 + 100 = 125 and 40 * 0.5 +
  // 0 = 20. Alpha multiplies, 0.5 * 0.5 = 0.25.
  EXPECT_EQ(c.mTransform(2, 0), 125.0f);
  EXPECT_EQ(c.mTransform(2, 1), 20.0f);
  EXPECT_EQ(c.mAlpha, 0.25f);
  // Only the mirror bits pass down, and mirroring twice cancels.
  EXPECT_EQ(c.mFlags, uint32_t(TDrawSpec::kFlipV));
  // The parent's red tint, with no green, stays with the parent; the child keeps its own full
  // green.
  EXPECT_EQ(c.mTint.g, 1.0f);
}

TEST_F(SpriteTest, BoundsFollowTheCombinedRecord) {
  struct Case {
    const char* what;
    float scale, rotate;
    uint32_t flags;
    QL51::TVec2 centre;
    TRect source;
    std::string rect;
  };
  const float kQuarter = 1.5707964f;
  // Rectangles are for a 20 x 10 texture placed at 50,40. Without kUseCenter the quad is centred
  // there: 40 to 60 by 35 to 45. With a registration point of 5,5 it spans 45 to 65; mirroring
  // about that point gives 35 to 55, while kFlipInPlace leaves the bounds at 45 to 65. The source
  // rectangle 2,2,8,6 measures 6 x 4, and a turned one swaps that to 4 x 6.
  const std::vector<Case> cases = {
      {"centred", 1, 0, 0, {}, {}, "40,35,60,45"},
      {"scaled", 2, 0, 0, {}, {}, "30,30,70,50"},
      {"turned a quarter", 1, kQuarter, 0, {}, {}, "45,30,55,50"},
      {"registration point at the corner", 1, 0, TDrawSpec::kUseCenter, {0, 0}, {}, "50,40,70,50"},
      {"mirrored about the registration point", 1, 0, TDrawSpec::kUseCenter | TDrawSpec::kFlipH, {5, 5}, {},
       "35,35,55,45"},
      {"mirrored in place", 1, 0, TDrawSpec::kUseCenter | TDrawSpec::kFlipH | TDrawSpec::kFlipInPlace, {5, 5}, {},
       "45,35,65,45"},
      {"source rectangle", 1, 0, TDrawSpec::kUseSourceRect, {}, {2, 2, 8, 6}, "47,38,53,42"},
      {"turned source rectangle", 1, 0, TDrawSpec::kUseSourceRect | TDrawSpec::kRotatedSource, {}, {2, 2, 8, 6},
       "48,37,52,43"},
  };
  for (const Case& c : cases) {
    TSprite::TSpritePtr s = Make("s", 0);
    TDrawSpec& spec = s->GetDrawSpec();
    // Scale and turn go in while the translation is still zero, so Place alone decides the
    // position.
    if (c.scale != 1) spec.mTransform.Scale(c.scale);
    if (c.rotate != 0) spec.mTransform.Rotate(c.rotate);
    Place(s, 50, 40);
    spec.mFlags = c.flags;
    spec.mCenter = c.centre;
    spec.mSrcLeft = c.source.left;
    spec.mSrcTop = c.source.top;
    spec.mSrcRight = c.source.right;
    spec.mSrcBottom = c.source.bottom;
    TRect r = s->GetRect(TDrawSpec(), -1);
    // A turned case is compared with the bounds written in this branch, not with its rect text, so
    // a further turned case with other bounds needs its own values here.
    if (c.rotate != 0) {
      // Turned corners land a rounding error off the whole pixel.
      const TRect want(45, 30, 55, 50);
      EXPECT_NEAR(r.left, want.left, 1) << c.what;
      EXPECT_NEAR(r.top, want.top, 1) << c.what;
      EXPECT_NEAR(r.right, want.right, 1) << c.what;
      EXPECT_NEAR(r.bottom, want.bottom, 1) << c.what;
    } else {
      EXPECT_EQ(Str(r), c.rect) << c.what;
    }
  }
  // A parent's record places its children; children widen the bounds.
  TSprite::TSpritePtr parent = TSprite::Create(0), child = Make("c", 0);
  // With no texture and no children there is nothing to measure, and the result is an inverted
  // rectangle with left beyond right. Callers have to expect it for an empty tree.
  EXPECT_EQ(Str(parent->GetRect(TDrawSpec(), -1)), "10000000,10000000,-10000000,-10000000");
  EXPECT_FALSE(parent->HitTest(QL51::TPoint(0, 0), TDrawSpec(), 0, -1));
  parent->AddChild(child);
  Place(parent, 100, 0);
  parent->GetDrawSpec().mTransform.Scale(0.5f);
  Place(child, 50, 40);
  // The child lands at 100 + 50 * 0.5 = 125 and 40 * 0.5 = 20 with a size of 10 x 5. That is 17.5
  // to 22.5 down, and the fractions are dropped to give 17 and 22.
  EXPECT_EQ(Str(parent->GetRect(TDrawSpec(), -1)), "120,17,130,22");
  // Depth 0 leaves the child out, and the parent has no texture of its own.
  EXPECT_EQ(Str(parent->GetRect(TDrawSpec(), 0)), "10000000,10000000,-10000000,-10000000");
}

TEST_F(SpriteTest, HitTestsFollowTurnsAndMirrors) {
  TSprite::TSpritePtr turned = Make("t", 0);
  turned->GetDrawSpec().mTransform.Rotate(1.5707964f);
  Place(turned, 50, 50);
  // After the quarter turn the quad is 10 wide and 20 high, 45 to 55 by 40 to 60. Both points
  // would swap their answers on the unturned quad.
  EXPECT_TRUE(turned->HitTest(QL51::TPoint(50, 58), TDrawSpec(), 0, -1));
  EXPECT_FALSE(turned->HitTest(QL51::TPoint(58, 50), TDrawSpec(), 0, -1));

  TSprite::TSpritePtr mirrored = Make("m", 0);
  mirrored->GetDrawSpec().mFlags = TDrawSpec::kUseCenter | TDrawSpec::kFlipH;
  Place(mirrored, 50, 50);
  // The registration point is the top left corner, so the quad would span 50 to 70; mirrored about
  // x = 50 it spans 30 to 50.
  EXPECT_TRUE(mirrored->HitTest(QL51::TPoint(45, 52), TDrawSpec(), 0, -1));
  EXPECT_FALSE(mirrored->HitTest(QL51::TPoint(55, 52), TDrawSpec(), 0, -1));
  // A mirrored parent mirrors the child's quad about the child's own
  // registration point (its position stays): 40..60 rather than 60..80.
  TSprite::TSpritePtr parent = TSprite::Create(0), child = Make("c", 0);
  parent->AddChild(child);
  child->GetDrawSpec().mFlags = TDrawSpec::kUseCenter;
  Place(child, 10, 0);
  parent->GetDrawSpec().mFlags = TDrawSpec::kFlipH;
  Place(parent, 50, 50);
  EXPECT_TRUE(parent->HitTest(QL51::TPoint(42, 52), TDrawSpec(), 0, -1));
  EXPECT_FALSE(parent->HitTest(QL51::TPoint(65, 52), TDrawSpec(), 0, -1));

  mirrored->SetVisible(false);
  // An invisible sprite cannot be hit, yet GetRect still measures it.
  EXPECT_FALSE(mirrored->HitTest(QL51::TPoint(45, 52), TDrawSpec(), 0, -1));
  EXPECT_EQ(Str(mirrored->GetRect(TDrawSpec(), -1)), "30,50,50,60");
}

TEST_F(SpriteTest, TreesDrawTheirPixelsWhereTheRecordsSay) {
  boost::shared_ptr<QL51::TTexture> red = Solid("red.png", 16, 16, 0xFFFF0000u);
  // Left half green, right half blue.
  std::vector<uint32_t> halves;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) halves.push_back(x < 8 ? 0xFF00FF00u : 0xFF0000FFu);
  }
  Save("halves.png", 16, 8, halves);
  boost::shared_ptr<QL51::TTexture> twoTone = QL51::TSurfaceTexture::Get("user:halves.png", true);
  ASSERT_TRUE(red && twoTone);

  TSprite::TSpritePtr root = TSprite::Create(0, red);
  Place(root, 32, 32);
  TSprite::TSpritePtr turned = TSprite::Create(0, twoTone), mirrored = TSprite::Create(0, twoTone);
  // Both children are placed relative to the root at 32,32: the turned one is centred at 96,32 and
  // the mirrored one at 32,96. The points read lie 4 pixels either side of those centres, well
  // inside each half.
  root->AddChild(turned);
  root->AddChild(mirrored);
  turned->GetDrawSpec().mTransform.Rotate(1.5707964f);
  Place(turned, 64, 0);
  Place(mirrored, 0, 64);
  mirrored->GetDrawSpec().mFlags = TDrawSpec::kFlipH;
  const std::vector<uint32_t> screen = DrawAndRead([&] { root->Draw(TDrawSpec(), -1); });
  EXPECT_EQ(At(screen, 32, 32), 0xFFFF0000u);
  // Outside the sprites the screen is opaque black, not transparent.
  EXPECT_EQ(At(screen, 10, 10), 0xFF000000u);
  // Turned a quarter: the left half goes up.
  EXPECT_EQ(At(screen, 96, 28), 0xFF00FF00u);
  EXPECT_EQ(At(screen, 96, 36), 0xFF0000FFu);
  // Mirrored: the left half goes right.
  EXPECT_EQ(At(screen, 28, 96), 0xFF0000FFu);
  EXPECT_EQ(At(screen, 36, 96), 0xFF00FF00u);
}

TEST_F(SpriteTest, SpritesAreMadeByClassIdAndCounted) {
  // Sprites may already be alive when the test starts, so the counts are compared with this one
  // and not with zero.
  const int before = TSprite::GetLiveCount();
  {
    // CreateFromId hands over a raw pointer that the caller owns. The block ends before the last
    // count so that both sprites are destroyed by then.
    std::unique_ptr<TSprite> plain(TSprite::CreateFromId(TSprite::ClassId()));
    std::unique_ptr<TSprite> animated(TSprite::CreateFromId(QL51::TAnimatedSprite::ClassId()));
    ASSERT_TRUE(plain && animated);
    EXPECT_EQ(plain->GetTypeName(), "TSprite");
    EXPECT_TRUE(animated->IsKindOf(TSprite::ClassId()));
    EXPECT_FALSE(plain->IsKindOf(QL51::TAnimatedSprite::ClassId()));
    // The id of a class that is no sprite gives null instead of an object of the wrong type.
    EXPECT_EQ(TSprite::CreateFromId(QL51::TTexture::ClassId()), nullptr);
    EXPECT_EQ(QL51::TPlatform::GetConfig("current_sprite_count", ""), std::to_string(before + 2).c_str());
  }
  EXPECT_EQ(QL51::TPlatform::GetConfig("current_sprite_count", ""), std::to_string(before).c_str());
}

}  // namespace
