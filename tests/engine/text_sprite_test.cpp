// Text sprites: where the anchor puts the text box, how a parent's rotation,
// scale and alpha carry over to the text, and the sprite's rectangle. Drawn
// on an offscreen GL context and read back.
#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"
#include "zv/cached_text_graphic.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"
#include "zv/text_graphic.h"
#include "zv/text_sprite.h"

using QL51::TColor;
using QL51::TColor32;
using QL51::TDrawSpec;
using QL51::TTextSprite;
using QL51::TVec2;

namespace {

const TColor kSpriteRed(1, 0, 0, 1);

// The red channel of the whole screen, row 0 at the top.
struct Screen {
  std::vector<uint8_t> red;
  int Red(int x, int y) const { return red[size_t(y) * 320 + size_t(x)]; }
  // Smallest box holding every inked pixel; left > right when none.
  QL51::TRect Ink() const {
    QL51::TRect box(320, 480, -1, -1);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 320; ++x)
        if (Red(x, y)) box.Union(box, QL51::TRect(x, y, x + 1, y + 1));
    return box;
  }
  int Peak() const {
    int peak = 0;
    for (uint8_t r : red) peak = std::max(peak, int(r));
    return peak;
  }
};

}  // namespace

class TextSpriteTest : public zvtest::RenderFixture {
 protected:
  void TearDown() override {
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFontData::DestroyInstance();
    zvtest::RenderFixture::TearDown();
  }

  template <class F>
  Screen DrawFrame(F draw) {
    // Clear forgets the state cache: GL must forget the last frame's texture too.
    Clear(TColor32(0, 0, 0, 255));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    EXPECT_TRUE(renderer->BeginDraw());
    EXPECT_TRUE(renderer->Begin2d());
    draw();
    renderer->End2d();
    renderer->EndDraw(false);
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Screen screen;
    screen.red.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen.red[size_t(y) * kWidth + x] = rgba[(size_t(kHeight - 1 - y) * kWidth + x) * 4];
    return screen;
  }

  static boost::shared_ptr<TTextSprite> Sprite(uint32_t width, uint32_t height, uint32_t flags, const char* text) {
    boost::shared_ptr<TTextSprite> sprite = TTextSprite::Create(width, height, flags, "", 20, kSpriteRed, 0);
    sprite->SetText(text);
    return sprite;
  }
};

TEST_F(TextSpriteTest, TheAnchorPlacesTheBoxAsTheAlignmentSays) {
  struct Case {
    uint32_t flags;
    uint32_t width, height;
    TVec2 position;
    TVec2 boxTopLeft;
  };
  const Case cases[] = {
      {QL51::kHAlignCenter | QL51::kVAlignCenter, 200, 50, TVec2(100, 100), TVec2(0, 75)},
      {0, 200, 50, TVec2(20, 30), TVec2(20, 30)},
      {QL51::kHAlignRight | QL51::kVAlignBottom, 200, 50, TVec2(250, 200), TVec2(50, 150)},
      {QL51::kHAlignCenter | QL51::kVAlignBottom, 120, 40, TVec2(160, 300), TVec2(100, 260)},
  };
  for (const Case& c : cases) {
    const boost::shared_ptr<TTextSprite> sprite = Sprite(c.width, c.height, c.flags, "Anchored");
    sprite->GetDrawSpec() = TDrawSpec(c.position, 1, 1, 0);
    const Screen drawn = DrawFrame([&] { sprite->Draw(TDrawSpec(), -1); });

    QL51::TCachedTextGraphic reference("Anchored", c.width, c.height, c.flags, "", 20, kSpriteRed);
    const Screen expected = DrawFrame([&] { reference.Draw(c.boxTopLeft, c.height, 1, 1, {}); });
    ASSERT_GT(expected.Ink().right, expected.Ink().left) << c.flags;
    EXPECT_EQ(drawn.red, expected.red) << "flags " << c.flags;
  }
}

TEST_F(TextSpriteTest, ANewBoxMovesTheAnchorWithIt) {
  const boost::shared_ptr<TTextSprite> sprite = Sprite(200, 50, QL51::kHAlignCenter | QL51::kVAlignCenter, "x");
  EXPECT_EQ(sprite->GetAnchor().x, 100);
  EXPECT_EQ(sprite->GetAnchor().y, 25);
  sprite->SetTextRect(80, 30);
  EXPECT_EQ(sprite->GetAnchor().x, 40);
  EXPECT_EQ(sprite->GetAnchor().y, 15);
  sprite->SetFlags(QL51::kHAlignRight | QL51::kVAlignBottom);
  sprite->SetTextRect(60, 20);
  EXPECT_EQ(sprite->GetAnchor().x, 60);
  EXPECT_EQ(sprite->GetAnchor().y, 20);
  sprite->SetFlags(0);
  EXPECT_EQ(sprite->GetAnchor().x, 0);
  EXPECT_EQ(sprite->GetAnchor().y, 0);
}

TEST_F(TextSpriteTest, AParentsRotationScaleAndAlphaCarryToTheText) {
  const boost::shared_ptr<TTextSprite> sprite = Sprite(200, 40, 0, "IIIIIIIIII");
  const TVec2 at(160, 100);
  const Screen plain = DrawFrame([&] { sprite->Draw(TDrawSpec(at, 1, 1, 0), -1); });
  const QL51::TRect flat = plain.Ink();
  ASSERT_GT(flat.right - flat.left, 2 * (flat.bottom - flat.top));  // a wide, low row of bars
  EXPECT_GE(flat.left, 160);
  EXPECT_GE(flat.top, 100);
  EXPECT_EQ(plain.Peak(), 255);

  // A quarter turn: the text runs down from the anchor, its tops to the right.
  TDrawSpec turned(at, 1, 1, 0);
  turned.mTransform.Rotate(float(M_PI) / 2);
  ASSERT_NEAR(turned.mTransform(0, 1), 1, 1e-6);
  const QL51::TRect up = DrawFrame([&] { sprite->Draw(turned, -1); }).Ink();
  EXPECT_NEAR(up.bottom - up.top, flat.right - flat.left, 2);
  EXPECT_NEAR(up.right - up.left, flat.bottom - flat.top, 2);
  EXPECT_LE(up.right, 161);
  EXPECT_NEAR(up.right, 160 - (flat.top - 100), 2);
  EXPECT_NEAR(up.top, 100 + (flat.left - 160), 2);

  const QL51::TRect doubled = DrawFrame([&] { sprite->Draw(TDrawSpec(at, 1, 2, 0), -1); }).Ink();
  EXPECT_NEAR(doubled.right - doubled.left, 2 * (flat.right - flat.left), 3);
  EXPECT_NEAR(doubled.bottom - doubled.top, 2 * (flat.bottom - flat.top), 3);

  const Screen faded = DrawFrame([&] { sprite->Draw(TDrawSpec(at, 0.5f, 1, 0), -1); });
  EXPECT_NEAR(faded.Peak(), 128, 3);
  EXPECT_EQ(faded.Ink().left, flat.left);

  sprite->SetVisible(false);
  EXPECT_EQ(DrawFrame([&] { sprite->Draw(TDrawSpec(at, 1, 1, 0), -1); }).Peak(), 0);
}

TEST_F(TextSpriteTest, OnlyItsTextureAndChildrenGiveItARectangle) {
  const boost::shared_ptr<TTextSprite> sprite = Sprite(200, 50, 0, "Not hit");
  EXPECT_EQ(sprite->GetTypeName(), "TTextSprite");
  EXPECT_TRUE(sprite->IsKindOf(QL51::TSprite::ClassId()));
  EXPECT_TRUE(sprite->IsKindOf(TTextSprite::ClassId()));
  sprite->GetDrawSpec() = TDrawSpec(TVec2(50, 50), 1, 1, 0);
  const QL51::TRect empty = sprite->GetRect(TDrawSpec(), -1);
  EXPECT_EQ(empty.left, 10000000);
  EXPECT_EQ(empty.right, -10000000);
  for (const TVec2& p : {TVec2(50, 50), TVec2(60, 60), TVec2(0, 0)})
    EXPECT_FALSE(sprite->HitTest(QL51::TPoint(int(p.x), int(p.y)), TDrawSpec(), 0, -1));

  sprite->SetTexture(SolidTexture(32, TColor32(255, 255, 255, 255), "text_sprite_back"));
  sprite->SetVisible(false);  // hit testing does not look at visibility
  const QL51::TRect box = sprite->GetRect(TDrawSpec(), -1);
  EXPECT_EQ(box.left, 34);
  EXPECT_EQ(box.top, 34);
  EXPECT_EQ(box.right, 66);
  EXPECT_EQ(box.bottom, 66);
  EXPECT_TRUE(sprite->HitTest(QL51::TPoint(50, 50), TDrawSpec(), 0, -1));
  EXPECT_FALSE(sprite->HitTest(QL51::TPoint(66, 50), TDrawSpec(), 0, -1));

  const boost::shared_ptr<QL51::TSprite> child = QL51::TSprite::Create(1, SolidTexture(8, TColor32(), "child"));
  child->GetDrawSpec() = TDrawSpec(TVec2(100, 0), 1, 1, 0);
  sprite->AddChild(child);
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), -1).right, 154);
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0).right, 66);
}
