// The custom cursor: an overlay window drawn above the modal stack, on the
// real window manager with pixels read back. Nothing shows before the first
// mouse move or after the pointer leaves; the sprite's hot spot lies on the
// pointer; a hidden cursor keeps following; an unknown sprite name shows the
// system cursor instead.
#include <filesystem>
#include <string>
#include <vector>

#include "cursor_support.h"
#include "engine/window_fixture.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_cursor.h"
#include "zv/display.h"

namespace {

using QL51::TColor32;

const TColor32 kModal(0, 0, 127, 255);
// The cursor image: 32 x 32, its top-left pixel white, a red hot-spot
// pixel at (5, 7), green elsewhere.
const TColor32 kCorner(255, 255, 255, 255), kHotSpot(255, 0, 0, 255), kBody(0, 255, 0, 255);

using zvtest::CursorDisplay;

class CustomCursorTest : public zvtest::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    std::filesystem::create_directories(services->UserDir());
    std::vector<uint32_t> image(32 * 32, kBody.value);
    image[0] = kCorner.value;
    image[7 * 32 + 5] = kHotSpot.value;
    ASSERT_TRUE(zvtest::WriteCatalogueImage("arrow", 32, image));
    swtApplication::create(kWidth, kHeight);
    swtApplication::mInstance->init();
    // After init, which sets the display mode on the device's own display.
    display = CursorDisplay::Install();
    ASSERT_TRUE(swtApplication::mInstance->getAssetManager()->loadXml("user:assets.xml", false));
    swtApplication::mInstance->getAssetManager()->assignAssetForGame("Test");
    modal = Push("screen");
    modal->SetFill(QL51::TColor(0, 0, 0.5f, 1));
    cursor = new swtCustomCursor();
  }
  void TearDown() override {
    delete cursor;
    swtApplication::free();
    TDisplay::DestroyInstance();
    WindowFixture::TearDown();
  }

  // The screen modal fills the whole screen, so nothing of the frame before
  // shows. (Clearing through the fixture would also forget the GL state
  // cache, which then no longer matches what the sprites left bound.)
  void Frame() { manager->DrawStack(); }
  void Move(int x, int y) { Send(QL51::TEvent::kMouseMove, x, y); }

  CursorDisplay* display = nullptr;
  zvtest::TTestModal* modal = nullptr;
  swtCustomCursor* cursor = nullptr;
};

TEST_F(CustomCursorTest, TheSpriteFollowsThePointerAboveTheModalStack) {
  EXPECT_EQ(cursor->GetWindowWidth(), kWidth);
  EXPECT_EQ(cursor->GetWindowHeight(), kHeight);
  cursor->SetCursorSprite("arrow", QL51::TPoint(0, 0));
  ASSERT_TRUE(cursor->getSprite());
  EXPECT_EQ(cursor->getSprite()->getCenterX(), -16);
  EXPECT_EQ(cursor->getSprite()->getCenterY(), 16);
  EXPECT_EQ(display->shown, std::vector<bool>{false}) << "the sprite replaces the system cursor";

  Frame();
  EXPECT_EQ(Pixel(0, 0).value, kModal.value) << "nothing before the first mouse move";
  EXPECT_EQ(Pixel(10, 10).value, kModal.value);

  Move(100, 200);
  EXPECT_EQ(log, (zvtest::TLog{"screen: move 100,200"})) << "the move still reaches the screen";
  Frame();
  EXPECT_EQ(Pixel(100, 200).value, kCorner.value) << "hot spot (0, 0) on the pointer";
  EXPECT_EQ(Pixel(131, 231).value, kBody.value);
  EXPECT_EQ(Pixel(99, 200).value, kModal.value);
  EXPECT_EQ(Pixel(132, 231).value, kModal.value);
  EXPECT_EQ(Pixel(100, 232).value, kModal.value);

  // A hot spot away from the corner puts that pixel on the pointer.
  cursor->SetCursorSprite("arrow", QL51::TPoint(5, 7));
  Move(60, 70);
  Frame();
  EXPECT_EQ(Pixel(60, 70).value, kHotSpot.value);
  EXPECT_EQ(Pixel(55, 63).value, kCorner.value);
}

TEST_F(CustomCursorTest, LeavingHidingAndForcingADraw) {
  cursor->SetCursorSprite("arrow", QL51::TPoint(0, 0));
  cursor->forceDraw();
  Frame();
  EXPECT_EQ(Pixel(0, 0).value, kCorner.value) << "a forced draw shows it at the last position";

  Move(40, 50);
  Send(QL51::TEvent::kMouseLeave, 0, 0);
  Frame();
  EXPECT_TRUE(cursor->isPointerOutside());
  EXPECT_EQ(Pixel(40, 50).value, kModal.value) << "nothing after the pointer leaves";
  EXPECT_FALSE(modal->IsMouseListener(cursor));
  Move(41, 51);
  Frame();
  EXPECT_EQ(Pixel(41, 51).value, kCorner.value);

  cursor->setHide(true);
  Move(80, 90);
  Frame();
  EXPECT_EQ(Pixel(80, 90).value, kModal.value) << "hidden";
  EXPECT_EQ(cursor->getPointer().x, 80) << "but following";
  EXPECT_EQ(cursor->getPointer().y, 90);
  cursor->setHide(false);
  Frame();
  EXPECT_EQ(Pixel(80, 90).value, kCorner.value) << "back at the current position";
}

TEST_F(CustomCursorTest, AnUnknownSpriteNameShowsTheSystemCursor) {
  cursor->SetCursorSprite("arrow", QL51::TPoint(0, 0));
  cursor->SetCursorSprite("no_such_cursor", QL51::TPoint(0, 0));
  EXPECT_EQ(cursor->getSprite(), nullptr);
  EXPECT_EQ(display->shown, (std::vector<bool>{false, true}));
  Move(10, 10);
  Frame();
  EXPECT_EQ(Pixel(10, 10).value, kModal.value);
}

}  // namespace
