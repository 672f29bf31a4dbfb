// The start-up, loading and transition screens on the real window manager:
// the init screen's work done once, the loading bar's steps and its single
// finish, the screens' Lua functions gone with them, and the clapper's and
// the fade's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "gui/game_windows.h"
#include "gui/wnd_loading.h"
#include "gui/wnd_transition.h"
#include "gui/wnd_transition_fade.h"
#include "razu5/framework_widget_fixture.h"
#include "razu5/gui/swt_custom_button.h"
#include "support/debug_capture.h"
#include "zv/asset.h"
#include "zv/asset_manager.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/image_window.h"
#include "zv/picture_read_ahead.h"

namespace {

// Each test here describes its windows in a Lua string, calls the Lua functions that go with those
// windows, steps frames by hand, and reads results back both from the window objects and through
// Lua globals.
class ScreensTest : public zvtest::FrameworkWidgetFixture {
 protected:
  void SetUp() override {
    // The black picture the fade test names as 'user:cover'; it joins the list before the base
    // SetUp runs.
    images.push_back(Solid("cover", 8, 8, QL51::TColor32(0xFF000000u)));
    FrameworkWidgetFixture::SetUp();
    // Comes after the base SetUp because it needs app, and before any test body because the
    // dialogs name these window classes.
    wndRegisterGameWindowClasses(*app);
  }
  // atoi gives 0 for text without leading digits, so a global that was never set reads the same as
  // a zero count; the counters are therefore checked against 1.
  int Number(const char* name) { return std::atoi(Global(name).c_str()); }
};

TEST_F(ScreensTest, TheInitScreenMakesOneGameAndFinishesOnceWhenTheScriptKeepsIt) {
  zvtest::DebugCapture capture;
  // The script's handler only counts and leaves the window open, so the later frames would show a
  // second finish or a second game.
  ASSERT_TRUE(Lua("inits = 0 function onInitFinished() inits = inits + 1 end"));
  OpenDialog("wndInit { name = 'init', x = 0, y = 0, w = 100, h = 100 }");
  Frames(2, 50);
  swtGame* first = app->getGame();
  ASSERT_TRUE(first);
  Frames(6, 50);
  EXPECT_EQ(Number("inits"), 1);
  EXPECT_EQ(app->getGame(), first);
  // This test's bundle has no catalogue: said, and the game runs without it.
  bool said = false;
  // The capture may hold other lines as well, so one line naming the catalogue anywhere is enough.
  for (const std::string& line : capture.Lines()) said = said || line.find("\"assets.xml\"") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(ScreensTest, TheLoadingBarFillsATenthWhileWaitingThenFinishesOnce) {
  app->setGame(new gmSpindrell());
  zvtest::DebugCapture capture;
  ASSERT_TRUE(Lua("finished = 0 function gfn_onLoadingFinished() finished = finished + 1 end"));
  OpenDialog(
      "wndLoading { name = 'wndLoading', x = 0, y = 0, w = 400, h = 100,"
      " loadingBar = { x = 0, y = 10, w = 399, h = 10 } }");
  // Callable only while the loading window exists, so it follows OpenDialog; the end of the test
  // checks that the name is gone.
  ASSERT_TRUE(Lua("gfn_loadAssetGameLevel('Test', 'nowhere')"));
  wndLoading* loading = Find<wndLoading>("wndLoading");
  ASSERT_TRUE(loading);
  // Five frames add 0.02 each up to 0.1, the sixth jumps to 1.0, and the seventh shows that the
  // bar stays there without a second finish.
  const float expected[] = {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 1.0f, 1.0f};
  for (float progress : expected) {
    Frames(1, 50);
    EXPECT_NEAR(loading->getProgress(), progress, 1e-4) << progress;
  }
  EXPECT_EQ(Number("finished"), 1);
  EXPECT_TRUE(loading->isFinished());
  // With x = 0 and w = 399, the full bar's right edge is expected at 400, one more than x + w.
  EXPECT_EQ(loading->filledBar().right, 400);
  // The missing section's catalogue is said once, and loading finishes all
  // the same.
  EXPECT_EQ(capture.Count("\"assets_nowhere.xml\" could not be read"), 1u) << capture.Text();
  ASSERT_TRUE(Lua("PopModal('dialog')"));
  Frames(2, 50);
  // type() turns a missing function into the string 'nil', which can be compared like any other
  // global.
  EXPECT_TRUE(Lua("gone = type(gfn_loadAssetGameLevel)"));
  EXPECT_EQ(Global("gone"), "nil");
}

// The section's pictures are decoded on the helper thread from the loading
// screen's first frame, and the load at the end of its wait takes them:
// nothing is left waiting, and they are loaded. A second loading screen for
// the same section finds them loaded and reads nothing ahead.
TEST_F(ScreensTest, TheLoadingScreenDecodesItsSectionsPicturesWhileItWaitsAndLoadsThemAtItsEnd) {
  app->setGame(new gmSpindrell());
  // One 32-bit value a pixel, so a row passed to the PNG writer is 64 * 4 = 256 bytes.
  const std::vector<uint32_t> pixels(64 * 48, 0xFF336699u);
  std::string catalogue = "<xmlData><assets><game name='Test'><level name='sect'>";
  for (const char* name : {"sect_a", "sect_b"}) {
    const std::string path = std::string("user:") + name + ".png";
    ASSERT_TRUE(QL51::EzPngSaveImage(path.c_str(), 1.0f, 64, 48, 64 * 4, reinterpret_cast<const unsigned char*>(pixels.data())));
    catalogue += std::string("<image name='") + name + "' path='" + path + "'/>";
  }
  // The section's catalogue, under its name in the resources.
  std::string xml = catalogue + "</level></game></assets></xmlData>";
  QL51::TFile::AddMemoryFile("assets_sect.xml", &xml[0], unsigned(xml.size()));
  ASSERT_TRUE(Lua("function gfn_onLoadingFinished() end"));
  // The first pass meets pictures not yet loaded; the second repeats the same steps with both
  // already loaded.
  for (int time = 0; time < 2; ++time) {
    OpenDialog(
        "wndLoading { name = 'wndLoading', x = 0, y = 0, w = 400, h = 100,"
        " loadingBar = { x = 0, y = 10, w = 399, h = 10 } }");
    ASSERT_TRUE(Lua("gfn_loadAssetGameLevel('Test', 'sect')"));
    Frames(1, 50);
    // Waiting for the helper makes the byte count below independent of thread timing.
    QL51::TPictureReadAhead::WaitForHelper();
    // Two pictures of 64 by 48 at four bytes a pixel make 24576 bytes on the first pass.
    EXPECT_EQ(QL51::TPictureReadAhead::HeldBytes(), time == 0 ? 2u * 64 * 48 * 4 : 0u) << "time " << time;
    // With the frame above this makes seven, one past the sixth, where the bar test sees loading
    // finish.
    Frames(6, 50);
    EXPECT_TRUE(Find<wndLoading>("wndLoading")->isFinished());
    EXPECT_EQ(QL51::TPictureReadAhead::HeldBytes(), 0u) << "time " << time;
    for (const char* path : {"user:sect_a.png", "user:sect_b.png"}) {
      const boost::shared_ptr<QL51::TAsset> asset = QL51::TAssetManager::GetInstance()->GetAsset(path);
      ASSERT_TRUE(asset) << path;
      EXPECT_EQ(asset->GetLoadState(), QL51::TAsset::kLoaded) << path;
    }
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(2, 50);
  }
  // The name is given an empty entry while xml, whose buffer was registered above, is still in
  // scope.
  QL51::TFile::AddMemoryFile("assets_sect.xml", nullptr, 0);
}

TEST_F(ScreensTest, AClapperCloseWithoutItsAnimationCompletesOnTheNextStepAndRunsItsScript) {
  OpenDialog(
      "wndTransition { name = 'Slate', x = 0, y = 0, w = 100, h = 100, open = false },"
      "swtCustomButton { name = 'btn', x = 0, y = 0, w = 10, h = 10 }");
  wndTransition* slate = Find<wndTransition>("Slate");
  ASSERT_TRUE(slate);
  // A static one-time flag: it must be set before CloseSlate, and the close uses it up, as the
  // last check shows.
  wndTransition::disableCloseOnce = true;
  ASSERT_TRUE(Lua("CloseSlate('closed = 1')"));
  // No frame has run yet, so the button stops taking presses within the CloseSlate call itself.
  EXPECT_FALSE(Find<swtCustomButton>("btn")->getAcceptPress());
  Frames(2, 33);
  EXPECT_EQ(Global("closed"), "1");
  EXPECT_TRUE(slate->isClosed());
  EXPECT_FALSE(wndTransition::disableCloseOnce);
}

TEST_F(ScreensTest, ASecondClapperOfTheSameNameTakesTheFunctionAndKeepsItWhenTheFirstGoes) {
  OpenDialog(
      "wndTransition { name = 'Slate', x = 0, y = 0, w = 100, h = 100, open = false },"
      "wndTransition { name = 'Slate', x = 0, y = 0, w = 100, h = 100, open = false }");
  // Checked first because operator[] on the next line would insert a null entry for a missing
  // name.
  ASSERT_EQ(wndTransition::functionsRegistered.count("CloseSlate"), 1u);
  wndTransition* second = wndTransition::functionsRegistered["CloseSlate"];
  QL51::TModalWindow* modal = manager->GetTopModalWindow();
  QL51::TWindow* first = nullptr;
  // Both windows share one name, so the first is found by type and by not being the registered
  // one.
  for (QL51::TWindow* child : modal->GetChildren()) {
    if (child != second && child->GetCast<wndTransition>()) first = child;
  }
  ASSERT_TRUE(first);
  // Taken out of its parent before the delete, so the modal window keeps no pointer to a destroyed
  // child.
  modal->OrphanChild(first);
  delete first;
  EXPECT_TRUE(Lua("kept = type(CloseSlate)"));
  EXPECT_EQ(Global("kept"), "function");
  modal->OrphanChild(second);
  delete second;
  EXPECT_TRUE(Lua("kept = type(CloseSlate)"));
  EXPECT_EQ(Global("kept"), "nil");
}

TEST_F(ScreensTest, AFadeComesUpInAThirdOfASecondRunsItsScriptAndGoesAgain) {
  OpenDialog(
      "wndTransitionFade { name = 'Fade', x = 0, y = 0, w = 100, h = 100, speed = 3,"
      "  Bitmap { name = 'bmpBackground', image = 'user:cover', x = 0, y = 0, w = 100, h = 100 } }");
  wndTransitionFade* fade = Find<wndTransitionFade>("Fade");
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->getAlpha(), 0.0f);
  // Counts from nil, so a script run twice would leave 2 rather than 1.
  ASSERT_TRUE(Lua("CloseFade('faded = (faded or 0) + 1')"));
  float highest = 0.0f;
  // Forty frames of 32 ms are 1280 ms, room for a rise and a fall of about 333 ms each.
  for (int i = 0; i < 40; ++i) {
    Frames(1, 32);
    EXPECT_GE(fade->getAlpha(), 0.0f);
    EXPECT_LE(fade->getAlpha(), 1.0f);
    highest = std::max(highest, fade->getAlpha());
    // The eleventh frame: at speed 3 each adds 0.096, so ten reach 0.96 and the eleventh passes 1,
    // where the alpha is held and the script has run.
    if (i == 10) {
      EXPECT_EQ(Global("faded"), "1");
    }
  }
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(fade->getAlpha(), 0.0f);
  EXPECT_EQ(fade->getState(), 2);
  // Still 1 after the fade has gone out again, so the way down does not run the script a second
  // time.
  EXPECT_EQ(Global("faded"), "1");
}

}  // namespace
