// The texture interface without pixels: the corners and coordinates of a
// draw record for every flip and registration case, proxies that turn their
// rectangle, and the null texture's answers.
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_services.h"
#include "zv/platform.h"
#include "zv/proxy_texture.h"
#include "zv/texture.h"

using QL51::TDrawSpec;
using QL51::TTexture;
using QL51::TVec2;

namespace {

// A 100 x 50 texture: a proxy of that rectangle of the null texture.
boost::shared_ptr<TTexture> Image() {
  // The null texture behind it has width 0, so the 100 and 50 that the tests centre and divide by
  // come from this rectangle alone.
  return QL51::TProxyTexture::Create("image", QL51::TRect(0, 0, 100, 50), QL51::GetInvalidTexture(), false);
}

TEST(TextureCorners, FlipsAndRegistrationPoint) {
  const boost::shared_ptr<TTexture> image = Image();
  // Corners run top-left, top-right, bottom-right, bottom-left of the unflipped picture. Without
  // kUseCenter the quad is centred on the position, so a flip about the middle and a flip in place
  // agree. With the registration point at the top-left, kFlipH alone mirrors about that point and
  // x 0..100 becomes 0..-100, while kFlipInPlace keeps the quad where it was and only swaps its
  // ends, 100..0.
  const struct {
    uint32_t flags;
    TVec2 corners[4];
  } cases[] = {
      {0, {{-50, -25}, {50, -25}, {50, 25}, {-50, 25}}},
      {TDrawSpec::kFlipH, {{50, -25}, {-50, -25}, {-50, 25}, {50, 25}}},
      {TDrawSpec::kFlipH | TDrawSpec::kFlipInPlace, {{50, -25}, {-50, -25}, {-50, 25}, {50, 25}}},
      {TDrawSpec::kFlipV, {{-50, 25}, {50, 25}, {50, -25}, {-50, -25}}},
      {TDrawSpec::kUseCenter | TDrawSpec::kFlipH, {{0, 0}, {-100, 0}, {-100, 50}, {0, 50}}},
      {TDrawSpec::kUseCenter | TDrawSpec::kFlipH | TDrawSpec::kFlipInPlace, {{100, 0}, {0, 0}, {0, 50}, {100, 50}}},
      {TDrawSpec::kUseCenter | TDrawSpec::kFlipV | TDrawSpec::kFlipInPlace, {{0, 50}, {100, 50}, {100, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    TDrawSpec spec(TVec2(0, 0), 1, 1, c.flags);
    // Set for the rows without kUseCenter as well: their corners still run from -50 to 50, so the
    // point counts only with the flag.
    spec.mCenter = TVec2(0, 0);
    TVec2 corners[4];
    TVec2 uv[2];
    image->GetRenderVerts(spec, corners, uv);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(corners[i].x, c.corners[i].x) << "flags " << c.flags << " corner " << i;
      EXPECT_EQ(corners[i].y, c.corners[i].y) << "flags " << c.flags << " corner " << i;
    }
    // The first u stays 0 and the last v stays 1 under every set of flags, so the mirroring is
    // carried by the corners and not by swapped coordinates.
    EXPECT_EQ(uv[0].x, 0);
    EXPECT_EQ(uv[1].y, 1);
  }
}

// "noflipcenter" at start-up makes every flip mirror the picture inside its
// own quad, as flag 16 does for one draw.
TEST(TextureCorners, TheLegacyFlipFromStartUpMirrorsInPlace) {
  const boost::shared_ptr<TTexture> image = Image();
  // Flattens the four corners into x, y pairs so that one comparison covers the whole quad. The
  // coordinates are not wanted, and a null pointer for them is accepted.
  auto corners = [&](uint32_t flags) {
    TDrawSpec draw(TVec2(0, 0), 1, 1, flags);
    draw.mCenter = TVec2(0, 0);
    TVec2 out[4];
    image->GetRenderVerts(draw, out, nullptr);
    return std::vector<float>{out[0].x, out[0].y, out[1].x, out[1].y, out[2].x, out[2].y, out[3].x, out[3].y};
  };
  const uint32_t flipH = TDrawSpec::kUseCenter | TDrawSpec::kFlipH;
  const uint32_t flipV = TDrawSpec::kUseCenter | TDrawSpec::kFlipV;
  // The option has to be in place before the services start and the flag is first asked for.
  QL51::TPlatform::SetConfig("noflipcenter", "1");
  {
    zvtest::EngineServices services;
    EXPECT_TRUE(TTexture::IsLegacyFlip());
    EXPECT_EQ(corners(flipH), (std::vector<float>{100, 0, 0, 0, 0, 50, 100, 50}));
    EXPECT_EQ(corners(flipV), (std::vector<float>{0, 50, 100, 50, 100, 0, 0, 0}));
  }
  // Both steps are needed: the option is put back, and then the remembered flag is dropped so that
  // it is worked out anew. Otherwise later flips in this process would still mirror in place.
  QL51::TPlatform::SetConfig("noflipcenter", "0");
  TTexture::ForgetLegacyFlip();
  EXPECT_EQ(corners(flipH), (std::vector<float>{0, 0, -100, 0, -100, 50, 0, 50}));
}

TEST(TextureCorners, SourceRectangleTransformAndRotation) {
  const boost::shared_ptr<TTexture> image = Image();
  TDrawSpec spec(TVec2(200, 100), 1, 2, TDrawSpec::kUseSourceRect);
  spec.mSrcLeft = 25;
  spec.mSrcTop = 10;
  spec.mSrcRight = 75;
  spec.mSrcBottom = 30;
  TVec2 corners[4];
  TVec2 uv[2];
  image->GetRenderVerts(spec, corners, uv);
  // 50 x 20 centred, scaled by 2, moved to (200, 100).
  EXPECT_EQ(corners[0].x, 150);
  // Half of the height of 20, times the scale of 2, is 20, so the top is 100 - 20 = 80 and the
  // bottom 120.
  EXPECT_EQ(corners[0].y, 80);
  EXPECT_EQ(corners[2].x, 250);
  EXPECT_EQ(corners[2].y, 120);
  // Coordinates are the source rectangle over the full 100 x 50 picture: 25 / 100, 10 / 50, 75 /
  // 100 and 30 / 50. The draw's scale does not enter into them.
  EXPECT_EQ(uv[0].x, 0.25f);
  EXPECT_EQ(uv[0].y, 0.2f);
  EXPECT_EQ(uv[1].x, 0.75f);
  EXPECT_EQ(uv[1].y, 0.6f);
  // A rotated source swaps the drawn sides and starts at the top-right.
  spec = TDrawSpec(TVec2(0, 0), 1, 1, TDrawSpec::kUseSourceRect | TDrawSpec::kRotatedSource);
  // Left and top keep their defaults, which the expected corners take as 0. The 40 x 10 source is
  // then drawn 10 wide and 40 high, with half sides of 5 and 20.
  spec.mSrcRight = 40;
  spec.mSrcBottom = 10;
  image->GetRenderVerts(spec, corners, nullptr);
  EXPECT_EQ(corners[0].x, 5);
  EXPECT_EQ(corners[0].y, -20);
  EXPECT_EQ(corners[3].x, -5);
  EXPECT_EQ(corners[3].y, -20);
}

TEST(ProxyTexture, RotatedRectanglesTurnTheirSides) {
  // The rectangle is given by its edges: 40 - 10 = 30 wide and 100 - 20 = 80 high. Turned, the
  // proxy reports 80 x 30.
  const boost::shared_ptr<QL51::TProxyTexture> proxy = QL51::TProxyTexture::Create(
      "turned?norotate", QL51::TRect(10, 20, 40, 100), QL51::GetInvalidTexture(), true);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->GetWidth(), 80u);
  EXPECT_EQ(proxy->GetHeight(), 30u);
  EXPECT_TRUE(proxy->IsRotated());
  EXPECT_TRUE(proxy->IsNoRotate());
  EXPECT_TRUE(proxy->IsProxyTexture());
  bool rotated = false;
  // The null texture itself answers false here, so the true is the proxy's own. The coordinates
  // may be left out while the rotation is still reported.
  EXPECT_TRUE(proxy->GetUV(nullptr, &rotated));
  EXPECT_TRUE(rotated);
  // A proxy needs a texture behind it: the null texture will do, an empty pointer gives no proxy.
  EXPECT_FALSE(QL51::TProxyTexture::Create("none", QL51::TRect(0, 0, 1, 1), boost::shared_ptr<TTexture>(), false));
  QL51::TColor32* pixels = nullptr;
  unsigned pitch = 0;
  // The null texture has no pixels to pass on, so locking and saving report failure.
  EXPECT_FALSE(proxy->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
  EXPECT_FALSE(proxy->Save("x.png", 1));
}

TEST(NullTexture, AnswersNothing) {
  const boost::shared_ptr<TTexture> none = QL51::GetInvalidTexture();
  // Compares pointers: there is one shared null texture, not a new one for each call.
  EXPECT_EQ(none, QL51::GetInvalidTexture());
  EXPECT_EQ(none->GetTypeName(), "TNullTexture");
  EXPECT_TRUE(none->IsKindOf(TTexture::ClassId()));
  EXPECT_EQ(none->GetWidth(), 0u);
  EXPECT_TRUE(none->IsNoRotate());
  EXPECT_FALSE(none->HasAlpha());
  EXPECT_FALSE(none->GetUV(nullptr, nullptr));
  EXPECT_EQ(none->GetName(), "");
  // No renderer, no 2D block: nothing happens.
  none->DrawSprite(1, 2, 1, 1, 0, 0);
}

}  // namespace
