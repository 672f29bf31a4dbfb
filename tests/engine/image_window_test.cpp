// Image and layered windows: sizes from the texture, scale and quarter turn,
// the opaque rule, the texture name options a style gives, autoscale (as a
// table and as a bitmap window filling the screen, read back), a picture
// loaded at its first drawing, and layers shown one at a time, read back as
// pixels.
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "window_fixture.h"
#include "zv/asset_manager.h"
#include "zv/display.h"
#include "zv/image_codecs.h"
#include "zv/image_window.h"
#include "zv/layered_window.h"
#include "zv/surface_texture.h"
#include "zv/texture.h"
#include "zv/window_style.h"

using QL51::TImage;
using QL51::TLayeredWindow;
using QL51::TWindow;

namespace {

// A display of a fixed size, standing in for the device's while it lives.
class FixedDisplay : public TDisplay {
 public:
  FixedDisplay(int w, int h) : mMode(w, h, 32, true, false) { msInstance = this; }
  ~FixedDisplay() override { msInstance = nullptr; }
  bool SetDisplayMode(const QL51::TPlatform::TDisplayMode&) override { return false; }
  QL51::TPlatform::TDisplayMode GetDisplayMode() override { return mMode; }
  bool IsWindowedOK() override { return false; }
  void SetWindowTitle(const QL51::str&) override {}
  void BringDisplayToFront() override {}
  void SetCursor(boost::shared_ptr<QL51::TTexture>, const QL51::TPoint&) override {}
  void ShowMouseCursor(bool) override {}
  bool IsShowingMouseCursor() override { return false; }
  void SetMousePosition(const QL51::TPoint&) override {}
  void PushRenderView(TRenderView&) override {}
  TRenderView PopRenderView() override { return TRenderView(); }
  void Redraw() override {}
  TDisplayModeList* GetDisplayModes() override { return new TDisplayModeList(); }

 private:
  QL51::TPlatform::TDisplayMode mMode;
};

class ImageWindowTest : public zvtest::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    L = luaL_newstate();
    luaL_openlibs(L);
  }
  void TearDown() override {
    lua_close(L);
    WindowFixture::TearDown();
  }
  // An image of one colour saved in the user folder; its virtual name.
  std::string Image(const std::string& name, int w, int h, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(w) * h, colour);
    const std::string virtualName = "user:" + name;
    EXPECT_TRUE(QL51::EzPngSaveImage(virtualName.c_str(), 1.0f, w, h, w * 4,
                                     reinterpret_cast<const unsigned char*>(pixels.data())));
    return virtualName;
  }
  std::unique_ptr<QL51::TWindowStyle> Style(const std::string& table) {
    const std::string code = "return " + table;
    EXPECT_EQ(luaL_dostring(L, code.c_str()), 0);
    return std::unique_ptr<QL51::TWindowStyle>(new QL51::TWindowStyle(L));
  }
  static std::string Size(const TWindow& w) {
    return std::to_string(w.GetWindowWidth()) + "x" + std::to_string(w.GetWindowHeight());
  }

  lua_State* L = nullptr;
};

TEST_F(ImageWindowTest, TheWindowTakesTheTexturesSizeAtItsScaleAndTurn) {
  TImage image(false);
  EXPECT_TRUE(image.GetFlags() & TWindow::kOpaque);
  EXPECT_FALSE(image.GetFlags() & TWindow::kScreenMark);
  image.SetTexture(QL51::TTexture::Get(Image("odd.png", 101, 50, 0xFF00FF00u).c_str()), 0.5f);
  EXPECT_EQ(Size(image), "51x25");
  image.SetRotate(true);
  EXPECT_EQ(Size(image), "25x51");
  image.SetWindowSize(7, 7);
  image.SetRotate(true);
  EXPECT_EQ(Size(image), "7x7");

  std::unique_ptr<TWindow> made(TWindow::CreateFromId(TImage::ClassId()));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsKindOf(TImage::ClassId()));
  EXPECT_TRUE(made->GetFlags() & TWindow::kScreenMark);
}

TEST_F(ImageWindowTest, OpaqueOnlyAtFullAlphaOverATextureWithoutAlpha) {
  // The engine's PNG writer keeps an alpha channel.
  TImage image(false);
  image.SetTexture(QL51::TTexture::Get(Image("a.png", 8, 8, 0x80FF0000u).c_str()), 1);
  ASSERT_TRUE(image.GetTexture()->HasAlpha());
  image.SetAlpha(1);
  EXPECT_FALSE(image.GetFlags() & TWindow::kOpaque);
  image.SetAlpha(0.99f);
  EXPECT_FALSE(image.GetFlags() & TWindow::kOpaque);
}

TEST_F(ImageWindowTest, AutoscaleFitsTheDisplay) {
  struct Case {
    unsigned w, h;
    float scale;
  };
  const Case cases[] = {{240, 160, 2.0f}, {960, 640, 0.5f}, {240, 400, 2.0f}, {0, 0, 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(TImage::AutoScale(480, 320, c.w, c.h), c.scale) << c.w << "x" << c.h;

  // Before the display is known nothing is scaled.
  const std::string small = Image("small.png", 10, 10, 0xFF0000FFu);
  auto early = Style("{ image = '" + small + "', autoscale = true }");
  TImage unknown(true);
  unknown.Init(*early);
  EXPECT_EQ(unknown.GetScale(), 1.0f);

  // A bitmap window of a quarter-size image fills the screen.
  FixedDisplay display(kWidth, kHeight);
  const std::string name = Image("bg.png", kWidth / 4, kHeight / 4, 0xFF0000FFu);
  auto style = Style("{ image = '" + name + "', autoscale = true }");
  TImage* image = new TImage(true);
  image->Init(*style);
  EXPECT_EQ(image->GetScale(), 4.0f);
  EXPECT_EQ(Size(*image), std::to_string(kWidth) + "x" + std::to_string(kHeight));
  screen->AdoptChild(image, true);
  manager->DrawStack();
  // Near every edge (the last row and column blend with what the filter
  // finds beyond the image).
  for (const QL51::TPoint p : {QL51::TPoint(1, 1), QL51::TPoint(kWidth - 4, 1), QL51::TPoint(1, kHeight - 4),
                                QL51::TPoint(kWidth - 4, kHeight - 40), QL51::TPoint(160, 240)}) {
    EXPECT_EQ(Pixel(p.x, p.y).value, 0xFF0000FFu) << p.x << "," << p.y;
  }
}

TEST_F(ImageWindowTest, StyleFlagsAndNameOptions) {
  const std::string name = Image("f.png", 8, 4, 0xFFFFFFFFu);
  auto style = Style("{ image = '" + name + "', alpha = true, mipmap = true, hflip = true, vflip = true }");
  TImage image(true);
  image.Init(*style);
  ASSERT_TRUE(image.GetTexture());
  EXPECT_EQ(std::string(image.GetTexture()->GetName().get_utf8()).find("?alpha,mipmap,") != std::string::npos,
            true)
      << image.GetTexture()->GetName().get_utf8();
  EXPECT_EQ(image.GetDrawFlags(), 0x13u);
  EXPECT_FALSE(image.GetFlags() & TWindow::kOpaque);

  TImage missing(true);
  auto none = Style("{ image = 'user:none.png' }");
  missing.Init(*none);
  EXPECT_FALSE(missing.GetTexture());
}

// A picture named in a style that gives the window's size waits for the
// image's first drawing with some opacity: a cover at alpha 0 and a hidden
// picture are not loaded, and drawn, the picture shows as one loaded at
// once; asked for, it is loaded then.
TEST_F(ImageWindowTest, APictureWaitsForItsFirstDrawingWithSomeOpacity) {
  QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance();
  ASSERT_TRUE(assets);
  const std::string size = "w = " + std::to_string(kWidth) + ", h = " + std::to_string(kHeight);
  const std::string cover = Image("cover.png", kWidth, kHeight, 0xFF0000FFu);
  auto style = Style("{ image = '" + cover + "', x = 0, y = 0, " + size + " }");
  TImage* image = new TImage(true);
  image->Init(*style);
  // Without a size in its style a picture is loaded at once.
  auto eagerStyle = Style("{ image = '" + Image("eager.png", 8, 8, 0xFF0000FFu) + "' }");
  TImage eager(true);
  eager.Init(*eagerStyle);
  ASSERT_TRUE(assets->GetAsset(eager.GetTexture()->GetName()));
  EXPECT_EQ(image->GetFlags() & TWindow::kOpaque, eager.GetFlags() & TWindow::kOpaque);
  EXPECT_EQ(Size(*image), std::to_string(kWidth) + "x" + std::to_string(kHeight));
  image->SetAlpha(0);
  screen->AdoptChild(image, true);
  manager->DrawStack();
  EXPECT_FALSE(assets->GetAsset(cover.c_str()));
  image->SetAlpha(1);
  manager->DrawStack();
  EXPECT_TRUE(assets->GetAsset(cover.c_str()));
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2).value, 0xFF0000FFu);

  const std::string dim = Image("dim.png", 8, 8, 0x80FF0000u);
  auto hiddenStyle = Style("{ image = '" + dim + "', " + size + " }");
  TImage hidden(true);
  hidden.Init(*hiddenStyle);
  EXPECT_FALSE(hidden.GetFlags() & TWindow::kOpaque);
  EXPECT_FALSE(assets->GetAsset(dim.c_str()));
  ASSERT_TRUE(hidden.GetTexture());
  EXPECT_EQ(hidden.GetTexture()->GetWidth(), 8u);
}

TEST_F(ImageWindowTest, LayersShowOneAtATime) {
  TLayeredWindow* layered = new TLayeredWindow(2);
  layered->SetWindowSize(kWidth, kHeight);
  screen->AdoptChild(layered, true);
  auto add = [&](const char* name, uint32_t colour, int x) {
    TImage* image = new TImage(false);
    image->SetName(name);
    image->SetTexture(QL51::TTexture::Get(Image(std::string(name) + ".png", 40, 40, colour).c_str()), 1);
    image->SetWindowPos(x, 0);
    layered->AdoptChild(image, true);
    return image;
  };
  TImage* red = add("red", 0xFFFF0000u, 0);
  layered->SetCurrentLayer(1);
  TImage* green = add("green", 0xFF00FF00u, 50);
  auto visible = [](TWindow* w) { return (w->GetFlags() & TWindow::kVisible) != 0; };
  EXPECT_FALSE(visible(red));
  EXPECT_TRUE(visible(green));
  manager->DrawStack();
  EXPECT_EQ(Pixel(10, 10).value, 0xFF000000u);
  EXPECT_EQ(Pixel(60, 10).value, 0xFF00FF00u);

  layered->SetCurrentLayer(TLayeredWindow::kAllLayers);
  EXPECT_TRUE(visible(red));
  EXPECT_FALSE(visible(green));
  TImage* blue = add("blue", 0xFF0000FFu, 100);
  EXPECT_EQ(layered->GetLayer(0).front(), blue);
  EXPECT_EQ(layered->GetLayer(1).front(), blue);
  layered->SetCurrentLayer(1);
  manager->DrawStack();
  EXPECT_EQ(Pixel(60, 10).value, 0xFF00FF00u);
  EXPECT_EQ(Pixel(110, 10).value, 0xFF0000FFu);

  layered->OrphanChild(blue);
  EXPECT_EQ(layered->GetLayer(0).size(), 1u);
  EXPECT_EQ(layered->GetLayer(1).size(), 1u);
  delete blue;
  layered->SetCurrentLayer(5);
  EXPECT_EQ(layered->GetCurrentLayer(), 1);

  // A child deleted while still attached leaves every list as well.
  delete red;
  EXPECT_TRUE(layered->GetLayer(0).empty());
  EXPECT_EQ(layered->GetChildren().size(), 1u);
  layered->SetCurrentLayer(0);
  layered->SetCurrentLayer(1);
  EXPECT_TRUE(visible(green));
}

}  // namespace
