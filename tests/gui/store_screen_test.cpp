// The upgrade store's screen on the real window manager: its buy window
// waits unseen until an offer opens it, then fades in and, answered, out.
#include <gtest/gtest.h>

#include <string>

#include "game/gm_spindrell.h"
#include "gui/game_windows.h"
#include "gui/wnd_store.h"
#include "razu5/framework_widget_fixture.h"
#include "razu5/gui/swt_custom_button.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace store_screen_test {

class StoreScreenTest : public zvtest::FrameworkWidgetFixture {
 protected:
  void SetUp() override {
    images.push_back(Solid("panel", 64, 36, QL51::TColor32(0xFF6B4A2Eu)));
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
    game = new gmSpindrell();
    app->setGame(game);
  }

  // The store as its script lays it out: the buy window off the floor.
  wndStore* OpenStore() {
    OpenDialog(
        "wndStore { name = 'wndStore', x = 0, y = 0, w = 960, h = 640, "
        "Bitmap { name = 'bmpBuyWindow', image = 'user:panel', x = -1000, y = 30, w = 64, h = 36, "
        "Bitmap { name = 'bmpBuyWindowInfo', image = 'user:panel', x = 2, y = 2, w = 60, h = 20 }, "
        "swtCustomButton { name = 'btnYes', x = 4, y = 24, w = 20, h = 10 } } }");
    return Find<wndStore>("wndStore");
  }
  bool BuyWindowShown() {
    return (Find<QL51::TWindow>("bmpBuyWindow")->GetFlags() & QL51::TWindow::kVisible) != 0;
  }

  gmSpindrell* game = nullptr;
};

// Nothing fades while the store opens, so that its first frames draw the
// same and are shown again from a kept picture; an offer then fades the
// window in over 250 ms, and an answer fades it out and takes it away.
TEST_F(StoreScreenTest, TheBuyWindowStartsGoneWithoutAFadeAndFadesInAndOutForAnOffer) {
  wndStore* store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getFadeState(), int(wndStore::FADE_STILL)) << "no fade runs at the opening";
  EXPECT_EQ(store->getFadeAlpha(), 0.0f);
  EXPECT_FALSE(BuyWindowShown());
  Frames(3, 16);
  EXPECT_EQ(store->getFadeState(), int(wndStore::FADE_STILL));
  EXPECT_FALSE(BuyWindowShown());

  store->showBuyWindow(true, 0, 0, 0, 0, swtString("Chair"), swtString("A better chair"), 100);
  EXPECT_TRUE(BuyWindowShown());
  EXPECT_EQ(store->getFadeState(), int(wndStore::FADE_IN));
  Frames(1, 100);
  EXPECT_GT(store->getFadeAlpha(), 0.0f);
  EXPECT_LT(store->getFadeAlpha(), 1.0f) << "still fading in";
  Frames(3, 100);
  EXPECT_EQ(store->getFadeState(), int(wndStore::FADE_STILL));
  EXPECT_EQ(store->getFadeAlpha(), 1.0f);
  EXPECT_TRUE(Find<swtCustomButton>("btnYes")->GetFlags() & QL51::TWindow::kEnabled);

  store->showBuyWindow(false, 0, 0, 0, 0, swtString(), swtString(), 0);
  EXPECT_TRUE(BuyWindowShown()) << "shown while it fades out";
  Frames(4, 100);
  EXPECT_EQ(store->getFadeAlpha(), 0.0f);
  EXPECT_FALSE(BuyWindowShown());
}

}  // namespace store_screen_test
