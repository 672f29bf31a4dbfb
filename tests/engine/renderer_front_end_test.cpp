// The renderer's frame and 2D-block rules, its stacks, and the frame
// statistics with their overlay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apple/platform_time.h"
#include "core/render/renderer_data.h"
#include "render_fixture.h"
#include "support/debug_capture.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/text_graphic.h"
#include "zv/window_manager.h"

namespace {

using QL51::TColor;
using QL51::TRect;
using QL51::TRenderer;
using QL51::TURect;

class RendererFrontEndTest : public zvtest::RenderFixture {
 protected:
  // Smallest box of the screen's top-left 320 x 40 holding pixels with red
  // in them (left > right when none); `pure` turns false on any green or blue.
  static TRect HudInk(bool* pure = nullptr) {
    TRect box(320, 40, -1, -1);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 320; ++x) {
        const QL51::TColor32 p = Pixel(x, y);
        if (pure && (p.Green() || p.Blue())) *pure = false;
        if (p.Red()) box.Union(box, TRect(x, y, x + 1, y + 1));
      }
    }
    return box;
  }
};

// Each case runs against a fresh frame-less renderer and names the line it
// must write ("" for none) and what must hold afterwards.
TEST_F(RendererFrontEndTest, FrameAndBlockRules) {
  struct Case {
    const char* name;
    std::function<void(TRenderer*)> run;
    const char* line;
    std::function<bool(TRenderer*)> holds;
  };
  const boost::shared_ptr<QL51::TEffect> custom = QL51::T2dEffect::Create();
  const Case cases[] = {
      {"two Begin2d in a row keep the block open",
       [](TRenderer* r) { r->BeginDraw(), r->Begin2d(), r->Begin2d(); },
       "Begin2d called when already in Begin2d state",
       [](TRenderer* r) { return r->In2d() && (r->End2d(), !r->In2d()); }},
      {"Begin2d outside a frame is refused", [](TRenderer* r) { r->Begin2d(); },
       "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!",
       [](TRenderer* r) { return !r->In2d(); }},
      {"End2d outside a block changes nothing", [](TRenderer* r) { r->End2d(); },
       "End2d called when not in Begin2d state", [](TRenderer* r) { return !r->In2d(); }},
      {"End2d after the frame ended still closes the block",
       [](TRenderer* r) { r->BeginDraw(), r->Begin2d(), r->EndDraw(false), r->End2d(); },
       "ERROR: Calling End2d after EndDraw or EndRenderTarget!", [](TRenderer* r) { return !r->In2d(); }},
      {"SetEffect inside a block is ignored",
       [&](TRenderer* r) { r->BeginDraw(), r->Begin2d(), r->SetEffect(custom); }, "",
       [](TRenderer* r) { return r->GetEffect() == r->GetDefault2dEffect(); }},
      {"a draw outside a block is refused",
       [](TRenderer* r) {
         QL51::TTransformedLitVert v[4];
         r->BeginDraw(), r->DrawVertices(TRenderer::kTriangleFan, QL51::TVertexSet(v, 4));
       },
       "DrawIndexedVertices called when not in Begin2d or Begin3d state", [](TRenderer*) { return true; }},
      {"PopViewport with one entry keeps it", [](TRenderer* r) { r->PopViewport(); }, "",
       [](TRenderer* r) { return r->GetViewport() == TRect(0, 0, 320, 480); }},
      {"PopClippingRectangle with one entry keeps it", [](TRenderer* r) { r->PopClippingRectangle(); }, "",
       [](TRenderer* r) { return r->GetClippingDepth() == 1 && r->GetClippingRectangle() == TURect(0, 0, 320, 480); }},
      {"a pass cannot start inside a frame",
       [](TRenderer* r) {
         r->BeginDraw();
         r->BeginRenderTarget(QL51::TTexture::Create(8, 8, true, QL51::TTexture::kRenderTarget, "t"));
       },
       "", [](TRenderer* r) { return r->RenderTargetIsScreen(); }},
      {"a pass without a texture is refused",
       [](TRenderer* r) { r->BeginRenderTarget(boost::shared_ptr<QL51::TTexture>()); }, "",
       [](TRenderer* r) { return !r->InDraw() && r->BeginDraw(); }},
      // Closing what is not open must not give back a lock this thread does
      // not hold.
      {"EndDraw without a frame", [](TRenderer* r) { r->EndDraw(true); }, "ERROR: Calling EndDraw without a BeginDraw!",
       [](TRenderer* r) { return !r->InDraw(); }},
      {"EndRenderTarget without a pass", [](TRenderer* r) { r->EndRenderTarget(); },
       "ERROR: Calling EndRenderTarget without a BeginRenderTarget!", [](TRenderer* r) { return !r->InDraw(); }},
  };
  for (const Case& c : cases) {
    TRenderer::ShutDown();
    renderer = TRenderer::GetInstance();
    renderer->SetOption("initcache", "1");
    renderer->SetOption("width", "320");
    renderer->SetOption("height", "480");
    renderer->PushClippingRectangle(TURect(0, 0, 320, 480));
    zvtest::DebugCapture capture;
    c.run(renderer);
    if (*c.line) {
      EXPECT_EQ(capture.Count(c.line), 1u) << c.name << "\n" << capture.Text();
    }
    EXPECT_FALSE(capture.Contains("does not have lock")) << c.name;
    EXPECT_TRUE(c.holds(renderer)) << c.name;
    if (renderer->In2d()) renderer->End2d();
    if (renderer->InDraw() && renderer->RenderTargetIsScreen()) renderer->EndDraw(false);
  }
}

TEST_F(RendererFrontEndTest, ClippingRectangleOfAnEmptyStackIsAllZero) {
  TRenderer::ShutDown();
  EXPECT_EQ(TRenderer::GetInstance()->GetClippingRectangle(), TURect(0, 0, 0, 0));
}

TEST_F(RendererFrontEndTest, FillRectClippedAwayDrawsNothing) {
  // Rectangles in the coordinates of the viewport in force.
  const struct {
    const char* name;
    QL51::TRect viewport;
    TURect fill;
    int draws;
  } cases[] = {
      {"on the screen", QL51::TRect(0, 0, 320, 480), TURect(10, 10, 20, 20), 1},
      {"left of the screen", QL51::TRect(0, 0, 320, 480), TURect(-50, 10, -10, 20), 0},
      {"right of the screen", QL51::TRect(0, 0, 320, 480), TURect(400, 10, 420, 20), 0},
      {"inside a pushed viewport", QL51::TRect(100, 100, 200, 200), TURect(10, 10, 20, 20), 1},
      {"beyond a pushed viewport", QL51::TRect(100, 100, 200, 200), TURect(150, 150, 160, 160), 0},
      {"right of a pushed viewport, touching it", QL51::TRect(100, 100, 200, 200), TURect(100, 10, 120, 20), 0},
      {"above a pushed viewport", QL51::TRect(100, 100, 200, 200), TURect(10, -30, 20, -1), 0},
  };
  for (const auto& c : cases) {
    zvtest::GlCallCounter gl;
    renderer->PushViewport(c.viewport);
    ASSERT_TRUE(renderer->BeginDraw());
    renderer->FillRect(c.fill, TColor(1, 0, 0, 1));
    renderer->EndDraw(false);
    renderer->PopViewport();
    EXPECT_EQ(gl.Draws(), c.draws) << c.name;
  }
}

// A 60 ms frame clock makes 60 frames span 59 intervals.
TEST_F(RendererFrontEndTest, FramesPerSecondOverTheLastSixtyFrames) {
  static unsigned now = 1000;
  QL51::zvSetMsSinceStartSource([] { return now; });
  for (int frame = 0; frame < 59; ++frame) {
    now += 20;
    ASSERT_TRUE(renderer->BeginDraw());
    renderer->EndDraw(false);
  }
  EXPECT_EQ(renderer->GetFramesPerSecond(), 0.0f);
  now += 20;
  renderer->BeginDraw();
  renderer->EndDraw(false);
  EXPECT_FLOAT_EQ(renderer->GetFramesPerSecond(), 60000.0f / (59 * 20));
  EXPECT_EQ(renderer->GetLastFrameTime(), 20u);
  QL51::zvSetMsSinceStartSource(nullptr);
}

// The overlay's text is rebuilt every "hudupdatefreq" frames from
// "hudformatstring", whose printf directives are only text: the engine
// fills the numbered placeholders and nothing else.
TEST_F(RendererFrontEndTest, HudTextFollowsTheConfiguredFormatAndFrequency) {
  QL51::TPlatform::SetConfig("hudupdatefreq", "3");
  QL51::TPlatform::SetConfig("hudformatstring", "v%1% [%9%] %n");
  EXPECT_FALSE(renderer->ToggleHUD());
  for (int frame = 1; frame <= 3; ++frame) {
    ASSERT_TRUE(renderer->BeginDraw());
    renderer->EndDraw(false);
    QL51::TTextGraphic* hud = renderer->GetData()->mHudText.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(std::string(hud->GetText().get_utf8()), frame < 3 ? "" : "v5, 1, 3, 0 [] n") << frame;
    // The overlay is drawn every frame: empty until the third, then red
    // text of one 16-pixel line in the top-left corner.
    bool pure = true;
    const TRect ink = HudInk(&pure);
    if (frame < 3) {
      EXPECT_GT(ink.left, ink.right) << frame;
    } else {
      EXPECT_TRUE(pure);
      EXPECT_LT(ink.left, 4);
      EXPECT_LT(ink.top, 6);
      EXPECT_LE(ink.bottom, 17);
      EXPECT_GE(ink.bottom - ink.top, 8);
      EXPECT_GT(ink.right - ink.left, 60);
    }
  }
  // Switched off, the overlay's countdown stands still.
  EXPECT_TRUE(renderer->ToggleHUD());
  const int countdown = renderer->GetData()->mHudFrameCount;
  Clear(QL51::TColor32(0, 0, 0, 255));
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->EndDraw(false);
  EXPECT_EQ(renderer->GetData()->mHudFrameCount, countdown);
  const TRect off = HudInk();
  EXPECT_GT(off.left, off.right);
  QL51::TPlatform::SetConfig("hudupdatefreq", "");
  QL51::TPlatform::SetConfig("hudformatstring", "");
}

// With a 2D block left open by the caller the overlay is drawn in it and the
// block stays open.
TEST_F(RendererFrontEndTest, HudDrawsInsideABlockLeftOpen) {
  QL51::TPlatform::SetConfig("hudupdatefreq", "1");
  QL51::TPlatform::SetConfig("hudformatstring", "HUD");
  renderer->ToggleHUD();
  ASSERT_TRUE(renderer->BeginDraw());
  ASSERT_TRUE(renderer->Begin2d());
  zvtest::DebugCapture capture;
  renderer->EndDraw(false);
  // The overlay's own Begin2d is refused with its line and draws in the
  // caller's block, which it leaves open.
  EXPECT_EQ(capture.Count("Begin2d called when already in Begin2d state"), 1u) << capture.Text();
  ASSERT_NE(renderer->GetData()->mHudText, nullptr);
  EXPECT_EQ(std::string(renderer->GetData()->mHudText->GetText().get_utf8()), "HUD");
  EXPECT_TRUE(renderer->In2d());
  renderer->End2d();
  const TRect ink = HudInk();
  EXPECT_LT(ink.left, ink.right);
  QL51::TPlatform::SetConfig("hudupdatefreq", "");
  QL51::TPlatform::SetConfig("hudformatstring", "");
}

TEST_F(RendererFrontEndTest, TextureSwitchesAreLoggedPerFrameAndPerChange) {
  const auto a = SolidTexture(4, QL51::TColor32::WHITE, "a.png");
  const auto b = SolidTexture(4, QL51::TColor32::WHITE, "b.png");
  renderer->SetOption("textureswitches", "1");
  zvtest::DebugCapture capture;
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    for (const auto& texture : {a, a, b}) {
      Effect2d()->SetTexture(texture);
      DrawQuad(0, 0, 4, 4);
    }
    renderer->End2d();
    renderer->EndDraw(false);
  }
  EXPECT_EQ(capture.Count("NEW FRAME: 0"), 1u);
  EXPECT_EQ(capture.Count("NEW FRAME: 1"), 1u);
  // Textures made by the program have no name: a and b, once each per frame.
  EXPECT_EQ(capture.Count("\tTexture switch: "), 4u) << capture.Text();
}

// Only a surface texture of the screen window's size is taken; a frame
// closed with capture on copies into it once and lets it go.
TEST_F(RendererFrontEndTest, CaptureTextureMustMatchTheScreenAndIsUsedOnce) {
  QL51::TWindowManager windows;
  windows.SetScreen(new QL51::TScreen());
  const auto wrong = QL51::TTexture::Create(64, 64, true, QL51::TTexture::kRenderTarget, "small");
  const auto right = QL51::TTexture::Create(kWidth, kHeight, true, QL51::TTexture::kRenderTarget, "capture");
  renderer->SetCaptureTexture(wrong);
  EXPECT_FALSE(renderer->GetCaptureTexture());
  renderer->SetCaptureTexture(right);
  EXPECT_EQ(renderer->GetCaptureTexture(), right);
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->EndDraw(false);
  EXPECT_EQ(renderer->GetCaptureTexture(), right);
  ASSERT_TRUE(renderer->BeginDraw());
  renderer->EndDraw(true);
  EXPECT_FALSE(renderer->GetCaptureTexture());
  EXPECT_FALSE(renderer->InDraw());
  EXPECT_TRUE(renderer->RenderTargetIsScreen());
}

}  // namespace
