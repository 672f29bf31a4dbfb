// The application's cursor: the system cursor, or the sprite cursor window
// as the player's custom-cursor setting says, with pixels read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../engine/window_fixture.h"
#include "application_fixture.h"
#include "cursor_support.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_cursor.h"

namespace {

using QL51::TColor32;

const TColor32 kModalFill(0, 0, 127, 255);
// The cursor image: 16 x 16, green, with a red hot-spot pixel at (5, 7).
const TColor32 kArrowHotSpot(255, 0, 0, 255), kArrowBody(0, 255, 0, 255);

class ApplicationCursorTest : public zvtest::ApplicationFixture {
 protected:
  ApplicationCursorTest() {
    appWidth = kWidth;
    appHeight = kHeight;
  }
  void SetUp() override {
    ApplicationFixture::SetUp();
    std::filesystem::create_directories(services->UserDir());
    std::vector<uint32_t> image(16 * 16, kArrowBody.value);
    image[7 * 16 + 5] = kArrowHotSpot.value;
    ASSERT_TRUE(zvtest::WriteCatalogueImage("arrow", 16, image));
    ASSERT_TRUE(app->getAssetManager()->loadXml("user:assets.xml", false));
    app->getAssetManager()->assignAssetForGame("Test");
    modal = new zvtest::TTestModal(nullptr, "screen");
    modal->SetWindowSize(kWidth, kHeight);
    modal->SetFill(QL51::TColor(0, 0, 0.5f, 1));
    manager->PushModal(modal);
    // Installed after init, which sets the display mode on the device's own
    // display.
    display = zvtest::CursorDisplay::Install();
    cursor = app->getCursor();
    ASSERT_TRUE(cursor);
  }
  void TearDown() override {
    ApplicationFixture::TearDown();
    TDisplay::DestroyInstance();
  }
  // The pointer moved there, and a frame drawn.
  void FrameWithPointerAt(int x, int y) {
    manager->HandleEvent(QL51::TEvent(QL51::TEvent::kMouseMove, 0, QL51::TPoint(x, y), 0));
    manager->DrawStack();
  }

  zvtest::CursorDisplay* display = nullptr;
  zvtest::TTestModal* modal = nullptr;
  swtCustomCursor* cursor = nullptr;
};

TEST_F(ApplicationCursorTest, TheSettingDecidesBetweenTheSystemCursorAndTheSprite) {
  // Off: the name and hot spot are kept, the window gets no sprite and the
  // system cursor is shown, told so although it was shown already.
  app->setCursor("arrow", 5, 7);
  EXPECT_EQ(cursor->getSprite(), nullptr);
  EXPECT_EQ(display->shown, std::vector<bool>{true});
  FrameWithPointerAt(100, 200);
  EXPECT_EQ(Pixel(100, 200).value, kModalFill.value);

  // On: setCursor() uses what was kept.
  settings->saveGameSetting(swtSettings::SETTING_CUSTOM_CURSOR, 1);
  app->setCursor();
  ASSERT_TRUE(cursor->getSprite());
  EXPECT_FALSE(cursor->isHidden());
  EXPECT_FALSE(app->isCursorShown());
  EXPECT_EQ(display->shown.back(), false);
  FrameWithPointerAt(100, 200);
  EXPECT_EQ(Pixel(100, 200).value, kArrowHotSpot.value) << "the kept hot spot lies on the pointer";
  EXPECT_EQ(Pixel(96, 194).value, kArrowBody.value);

  // The default cursor: the system's, the window hidden.
  app->useDefaultCursor();
  EXPECT_TRUE(cursor->isHidden());
  EXPECT_TRUE(app->isCursorShown());
  EXPECT_EQ(display->shown.back(), true);
  FrameWithPointerAt(100, 200);
  EXPECT_EQ(Pixel(100, 200).value, kModalFill.value);
}

// With the setting on, a sprite name the catalogue does not know leaves the
// system cursor shown: hiding it would leave the player no cursor at all.
TEST_F(ApplicationCursorTest, AnUnknownSpriteKeepsTheSystemCursor) {
  settings->saveGameSetting(swtSettings::SETTING_CUSTOM_CURSOR, 1);
  app->setCursor("no_such_cursor", 0, 0);
  EXPECT_EQ(cursor->getSprite(), nullptr);
  EXPECT_TRUE(app->isCursorShown());
  EXPECT_EQ(display->shown.back(), true);
}

TEST_F(ApplicationCursorTest, TogglingTheSettingSwitchesTheCursorAtOnce) {
  app->setCursor("arrow", 5, 7);
  settings->toggleCustomCursor();
  EXPECT_TRUE(cursor->getSprite());
  EXPECT_FALSE(app->isCursorShown());
  settings->toggleCustomCursor();
  EXPECT_TRUE(cursor->isHidden());
  EXPECT_TRUE(app->isCursorShown());
  // Stored: the next start applies it.
  settings->toggleCustomCursor();
  TDisplay::DestroyInstance();
  Restart();
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_CUSTOM_CURSOR), 1);
}

}  // namespace
