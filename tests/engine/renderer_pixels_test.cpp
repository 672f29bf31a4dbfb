// What the renderer puts on the screen and into render targets, read back
// from an offscreen GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_fixture.h"
#include "zv/draw_spec.h"
#include "zv/platform.h"
#include "zv/proxy_texture.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TEffect;
using QL51::TRect;
using QL51::TRenderer;
using QL51::TURect;

using zvtest::Hex;
using zvtest::Near;

class RendererPixelsTest : public zvtest::RenderFixture {};

// A sprite of colour (R 255, G 128, B 0, alpha 128) over a background of
// (R 0, G 100, B 200, alpha 255), once per blend mode.
TEST_F(RendererPixelsTest, SevenBlendModesOverAKnownBackground) {
  const TColor32 background(0, 100, 200, 255);
  const TColor32 sprite(255, 128, 0, 128);
  struct Case {
    TEffect::EBlendMode mode;
    TColor32 expected;
  };
  const Case cases[] = {
      // source alpha, one minus source alpha: 0.502 of the sprite
      {TEffect::kBlendAlpha, TColor32(128, 114, 100, 191)},
      // no blending: the sprite as it is
      {TEffect::kBlendNone, TColor32(255, 128, 0, 128)},
      // source alpha, one: the sprite's half added
      {TEffect::kBlendAdditive, TColor32(128, 164, 200, 255)},
      // zero, one minus source colour
      {TEffect::kBlendSubtractColor, TColor32(0, 50, 200, 127)},
      // zero, source colour: multiplied
      {TEffect::kBlendMultiply, TColor32(0, 50, 0, 128)},
      // one, zero: copied
      {TEffect::kBlendCopy, TColor32(255, 128, 0, 128)},
      // one, one: added and saturated
      {TEffect::kBlendOneOne, TColor32(255, 228, 200, 255)},
  };
  const boost::shared_ptr<QL51::TTexture> texture = SolidTexture(4, sprite);
  for (const Case& c : cases) {
    Clear(background);
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    Effect2d()->SetTexture(texture);
    Effect2d()->SetBlendMode(c.mode);
    DrawQuad(10, 10, 30, 30);
    renderer->End2d();
    renderer->EndDraw(false);
    const TColor32 got = Pixel(20, 20);
    EXPECT_TRUE(Near(got, c.expected)) << "mode " << c.mode << ": " << Hex(got) << " expected " << Hex(c.expected);
    EXPECT_EQ(Pixel(5, 5), background) << "mode " << c.mode << " drew outside its quad";
  }
}

// A picture drawn texel for pixel is read unfiltered, with every pixel as
// filtering gives; an opaque one is also copied (blending off), a
// translucent one still blended over what lies under it. Drawn scaled, or
// from half a pixel, it is blended and filtered as ever.
TEST_F(RendererPixelsTest, APictureDrawnTexelForPixelIsReadUnfilteredWithTheSamePixels) {
  const unsigned side = 16;
  const TColor32 background(0, 100, 200, 255);
  for (const uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
    const boost::shared_ptr<QL51::TTexture> texture =
        QL51::TTexture::Create(side, side, alpha < 255, QL51::TTexture::kNormal, alpha < 255 ? "translucent_gradient" : "opaque_gradient");
    std::vector<TColor32> texels(side * side);
    for (unsigned i = 0; i < texels.size(); ++i) {
      texels[i] = TColor32(uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), alpha);
    }
    QL51::TSurfaceTexture::FromTexture(texture)->SetPixels(texels.data());
    struct Case {
      float x, scale;
      bool texelForPixel;
    };
    // Blending on and filtering first, so that the texel for pixel draw
    // changes them.
    for (const Case& c : {Case{20, 2, false}, Case{20, 1, true}, Case{20.5f, 1, false}}) {
      const std::string name = "alpha " + std::to_string(alpha) + " x " + std::to_string(c.x) + " scale " +
                               std::to_string(c.scale);
      Clear(background);
      zvtest::GlCallCounter gl;
      ASSERT_TRUE(renderer->BeginDraw());
      ASSERT_TRUE(renderer->Begin2d());
      texture->DrawSprite(QL51::TDrawSpec(QL51::TVec2(c.x, 30), 1.0f, c.scale, QL51::TDrawSpec::kUseCenter));
      renderer->End2d();
      renderer->EndDraw(false);
      const std::string unfiltered = "TexParameteri:" + std::to_string(GL_TEXTURE_MIN_FILTER) + ":" +
                                     std::to_string(GL_NEAREST);
      EXPECT_EQ(gl[unfiltered] > 0, c.texelForPixel) << name;
      EXPECT_EQ(gl["Disable:" + std::to_string(GL_BLEND)] > 0, c.texelForPixel && alpha == 255) << name;
      if (!c.texelForPixel) continue;
      for (unsigned y = 0; y < side; ++y) {
        for (unsigned x = 0; x < side; ++x) {
          const TColor32 t = texels[y * side + x];
          const auto over = [&](int s, int d) { return uint8_t((s * alpha + d * (255 - alpha) + 127) / 255); };
          const TColor32 expected(over(t.Red(), background.Red()), over(t.Green(), background.Green()),
                                  over(t.Blue(), background.Blue()), alpha == 255 ? 255 : over(alpha, 255));
          const TColor32 got = Pixel(20 + int(x), 30 + int(y));
          ASSERT_TRUE(alpha == 255 ? got == expected : Near(got, expected)) << name << " texel " << x << "," << y << ": " << Hex(got) << " expected "
                                           << Hex(expected);
        }
      }
    }
  }
}

TEST_F(RendererPixelsTest, ClippingRectangleReachesGlScissorFromTheBottom) {
  zvtest::GlCallCounter gl;
  renderer->PushClippingRectangle(TURect(0, 0, 100, 50));
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  DrawQuad(0, 0, 320, 480, TColor32(255, 0, 0, 255));
  renderer->End2d();
  renderer->EndDraw(false);
  ASSERT_FALSE(gl.Scissors().empty());
  EXPECT_EQ(gl.Scissors().back(), (std::vector<int>{0, 430, 100, 50}));
  EXPECT_EQ(Pixel(99, 49), TColor32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(100, 49), TColor32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(99, 50), TColor32(0, 0, 0, 255));
}

// Edges included: the fill of (10, 20, 29, 39) covers columns 10..29 and
// rows 20..39, and not one pixel more, on the screen and in a target.
TEST_F(RendererPixelsTest, FillRectFillsExactlyItsRectangleEdgesIncluded) {
  const TColor32 fill(0, 255, 0, 255);
  auto check = [&](const char* where, int height) {
    for (int y : {19, 20, 39, 40}) {
      for (int x : {9, 10, 29, 30}) {
        const bool inside = x >= 10 && x <= 29 && y >= 20 && y <= 39;
        EXPECT_EQ(Pixel(x, y, height) == fill, inside) << where << " pixel " << x << "," << y;
      }
    }
  };
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->FillRect(TURect(10, 20, 29, 39), TColor(0, 1, 0, 1));
  renderer->EndDraw(false);
  check("screen", kHeight);

  const boost::shared_ptr<QL51::TTexture> target =
      QL51::TTexture::Create(64, 64, true, QL51::TTexture::kRenderTarget, "target");
  ASSERT_TRUE(renderer->BeginRenderTarget(target));
  renderer->FillRect(TURect(10, 20, 29, 39), TColor(0, 1, 0, 1));
  // Read the target while it is bound; its rows are the engine's rows.
  for (int y : {19, 20, 39, 40}) {
    for (int x : {9, 10, 29, 30}) {
      const bool inside = x >= 10 && x <= 29 && y >= 20 && y <= 39;
      EXPECT_EQ(Pixel(x, 63 - y, 64) == fill, inside) << "target pixel " << x << "," << y;
    }
  }
  renderer->EndRenderTarget();
}

// Inside a pushed viewport a fill is moved by the viewport's corner and
// stops at its last column and row.
TEST_F(RendererPixelsTest, FillRectStaysInsideAPushedViewport) {
  const TColor32 fill(0, 255, 0, 255), black(0, 0, 0, 255);
  renderer->PushViewport(TRect(100, 100, 200, 200));
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->FillRect(TURect(50, 50, 150, 150), TColor(0, 1, 0, 1));
  renderer->EndDraw(false);
  renderer->PopViewport();
  EXPECT_EQ(Pixel(150, 150), fill);
  EXPECT_EQ(Pixel(199, 199), fill);
  EXPECT_EQ(Pixel(149, 149), black);
  EXPECT_EQ(Pixel(200, 199), black);
  EXPECT_EQ(Pixel(199, 200), black);
}

// A texture drawn into through a pass and then drawn on the screen keeps its
// orientation: what was drawn at its top shows at the top, under a clipping
// rectangle that takes the same rows in the target as on the screen.
TEST_F(RendererPixelsTest, RenderTargetKeepsItsOrientationOnTheScreen) {
  const boost::shared_ptr<QL51::TTexture> target =
      QL51::TTexture::Create(64, 64, true, QL51::TTexture::kRenderTarget, "target");
  const TColor32 red(255, 0, 0, 255), blue(0, 0, 255, 255), clear(0, 0, 0, 0);
  ASSERT_TRUE(renderer->BeginRenderTarget(target));
  EXPECT_FALSE(renderer->RenderTargetIsScreen());
  EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, 64, 64));
  ASSERT_TRUE(renderer->Begin2d());
  Effect2d()->SetBlendMode(TEffect::kBlendNone);
  DrawQuad(0, 0, 64, 16, red);  // the top band
  renderer->PushClippingRectangle(TURect(0, 48, 32, 64));
  DrawQuad(0, 32, 64, 64, blue);  // only the bottom-left quarter passes the clip
  renderer->PopClippingRectangle();
  renderer->End2d();
  renderer->EndRenderTarget();
  EXPECT_TRUE(renderer->RenderTargetIsScreen());
  EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));

  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  Effect2d()->SetTexture(target);
  Effect2d()->SetBlendMode(TEffect::kBlendNone);
  Effect2d()->SetFilteringMode(QL51::TBasicEffect::kFilterNearest);
  DrawQuad(100, 100, 164, 164);
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(Pixel(120, 104), red);
  EXPECT_EQ(Pixel(120, 130), clear);
  EXPECT_EQ(Pixel(110, 160), blue);
  EXPECT_EQ(Pixel(150, 160), clear);
}

TEST_F(RendererPixelsTest, PassesInsideAFillRestoreTheOuterTargetAndViewport) {
  const boost::shared_ptr<QL51::TTexture> target =
      QL51::TTexture::Create(32, 32, true, QL51::TTexture::kRenderTarget, "target");
  renderer->PushViewport(TRect(10, 10, 200, 300));
  const size_t clips = renderer->GetClippingDepth();
  // A fill into a render target runs its own pass between frames.
  renderer->FillRect(TURect(0, 0, 31, 31), TColor(1, 1, 0, 1), target);
  EXPECT_EQ(renderer->GetViewport(), TRect(10, 10, 200, 300));
  EXPECT_EQ(renderer->GetClippingDepth(), clips);
  EXPECT_TRUE(renderer->RenderTargetIsScreen());
  EXPECT_FALSE(renderer->InDraw());
  renderer->PopViewport();

  // The screen drawn afterwards is the display again, not the texture.
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->FillRect(TURect(0, 0, 9, 9), TColor(0, 0, 1, 1));
  renderer->EndDraw(false);
  EXPECT_EQ(Pixel(5, 5), TColor32(0, 0, 255, 255));

  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  Effect2d()->SetTexture(target);
  Effect2d()->SetBlendMode(TEffect::kBlendNone);
  DrawQuad(50, 50, 82, 82);
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(Pixel(66, 66), TColor32(255, 255, 0, 255));
}

TEST_F(RendererPixelsTest, AtlasRectanglesDrawTheirOwnPartOfTheBackingTexture) {
  // Left half red, right half green.
  boost::shared_ptr<QL51::TTexture> atlas =
      QL51::TTexture::Create(8, 8, true, QL51::TTexture::kNormal, "atlas");
  std::vector<TColor32> pixels(64);
  for (int i = 0; i < 64; ++i) pixels[i] = (i % 8) < 4 ? TColor32(255, 0, 0, 255) : TColor32(0, 255, 0, 255);
  QL51::TSurfaceTexture::FromTexture(atlas)->SetPixels(pixels.data());
  auto left = QL51::TProxyTexture::Create("left", TRect(0, 0, 4, 8), atlas, false);
  auto right = QL51::TProxyTexture::Create("right", TRect(4, 0, 8, 8), atlas, false);

  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  Effect2d()->SetFilteringMode(QL51::TBasicEffect::kFilterNearest);
  Effect2d()->SetTexture(left);
  DrawQuad(0, 0, 40, 40);
  Effect2d()->SetTexture(right);
  DrawQuad(40, 0, 80, 40);
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_EQ(Pixel(35, 20), TColor32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(45, 20), TColor32(0, 255, 0, 255));
}

// The alpha test passes fragments whose alpha is at least the reference.
TEST_F(RendererPixelsTest, AlphaTestKeepsAlphaEqualToTheReference) {
  const struct {
    uint8_t alpha;
    bool drawn;
  } cases[] = {{127, false}, {128, true}, {129, true}};
  for (const auto& c : cases) {
    const boost::shared_ptr<QL51::TTexture> texture = SolidTexture(4, TColor32(255, 0, 0, c.alpha));
    Clear(TColor32(0, 0, 0, 255));
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    Effect2d()->SetTexture(texture);
    Effect2d()->SetAlphaTest(128);
    DrawQuad(10, 10, 30, 30);
    Effect2d()->SetAlphaTest(0);
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Pixel(20, 20).Red() > 0, c.drawn) << "alpha " << int(c.alpha) << ": " << Hex(Pixel(20, 20));
  }
}

// A cull mode chooses which winding faces the viewer: counter-clockwise on
// the screen for 2, clockwise for 3; the other side is not drawn.
TEST_F(RendererPixelsTest, CullModeChoosesTheFrontFace) {
  const TColor32 red(255, 0, 0, 255), black(0, 0, 0, 255);
  const struct {
    TEffect::ECullMode mode;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
  } cases[] = {
      {TEffect::kCullNone, true, true},
      {TEffect::kCullCcwFront, false, true},
      {TEffect::kCullCwFront, true, false},
  };
  for (const auto& c : cases) {
    Clear(black);
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    Effect2d()->SetCullMode(c.mode);
    QL51::TTransformedLitVert clockwise[4], counterClockwise[4];
    Quad(clockwise, 10, 10, 30, 30, red);  // top left, top right, bottom right, bottom left
    Quad(counterClockwise, 50, 10, 70, 30, red);
    std::swap(counterClockwise[1], counterClockwise[3]);
    renderer->DrawVertices(TRenderer::kTriangleFan, QL51::TVertexSet(clockwise, 4));
    renderer->DrawVertices(TRenderer::kTriangleFan, QL51::TVertexSet(counterClockwise, 4));
    Effect2d()->SetCullMode(TEffect::kCullNone);
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Pixel(20, 20) == red, c.clockwiseDrawn) << "mode " << c.mode;
    EXPECT_EQ(Pixel(60, 20) == red, c.counterClockwiseDrawn) << "mode " << c.mode;
  }
}

// With "softwaretextureculling" (the game turns it on) a sprite wholly
// outside the clipping rectangle is not handed to GL; one that touches it is.
// Without the switch every sprite is drawn and GL's scissor cuts it.
TEST_F(RendererPixelsTest, SoftwareCullingDropsOnlySpritesOutsideTheClip) {
  const boost::shared_ptr<QL51::TTexture> texture = SolidTexture(4, TColor32(255, 0, 0, 255));
  const struct {
    const char* name;
    float x, y;  // the 20 x 20 sprite's centre
    bool outside;
  } cases[] = {
      {"inside", 150, 150, false}, {"over the left edge", 95, 150, false}, {"left", 80, 150, true},
      {"right", 220, 150, true},   {"above", 150, 80, true},             {"below", 150, 220, true},
  };
  for (bool culling : {true, false}) {
    QL51::TPlatform::SetConfig(QL51::TPlatform::kSoftwareTextureCulling, culling ? "1" : "0");
    QL51::TSurfaceTexture::ForgetSoftwareCulling();
    for (const auto& c : cases) {
      zvtest::GlCallCounter gl;
      renderer->PushClippingRectangle(TURect(100, 100, 200, 200));
      ASSERT_TRUE(renderer->BeginDraw());
      ASSERT_TRUE(renderer->Begin2d());
      texture->DrawSprite(c.x, c.y, 1, 5, 0, 0);
      renderer->End2d();
      renderer->EndDraw(false);
      renderer->PopClippingRectangle();
      EXPECT_EQ(gl.Draws(), culling && c.outside ? 0 : 1) << c.name << (culling ? " culled" : " not culled");
    }
  }
  QL51::TPlatform::SetConfig(QL51::TPlatform::kSoftwareTextureCulling, "0");
  QL51::TSurfaceTexture::ForgetSoftwareCulling();
}

}  // namespace
