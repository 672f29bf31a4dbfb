// Window animations on the real window manager with a fixed clock: move
// scripts placing, sliding, shaking and fading a window and its nested
// images and custom buttons, steps that start late or last no time, a
// missing script, and cutscene windows held by their start delay, slowed by
// their speed, stopped by "play" false or hidden when their file fails, and
// opaque while a picture of theirs hides them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app_window_fixture.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_display_object.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_win_animation.h"
#include "razu5/gui/swt_window_move.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"
#include "zv/image_codecs.h"
#include "zv/image_window.h"

namespace {

// Game units in the screen's pixels.
int Px(int units) { return int(TGameUnit(units)); }

// SetUp leaves one modal on the window manager as the parent for windows under test. Move writes
// each script to the same path, so a window reads the script that was given last.
class WindowAnimationTest : public zvtest::AppWindowFixture {
 protected:
  void SetUp() override {
    AppWindowFixture::SetUp();
    modal = Push("screen");
  }
  // A move window of that size at (10, 20) running the script.
  swtWindowMove* Move(const std::string& script, unsigned width = 200, unsigned height = 100) {
    // The file has to be in place before InitFromStyle, which reads the script at once: the tests
    // check the steps and the error message with no frame in between.
    files.Add("moves/test.xml", script);
    swtWindowMove* window = new swtWindowMove();
    modal->AdoptChild(window, true);
    InitFromStyle(window, "x = 10, y = 20, w = " + std::to_string(width) + ", h = " +
                              std::to_string(height) + ", animation = 'moves/test.xml'");
    return window;
  }
  static std::pair<int, int> At(QL51::TWindow* window) {
    return std::make_pair(window->GetRect().left, window->GetRect().top);
  }

  zvtest::MemoryFiles files;
  zvtest::TTestModal* modal = nullptr;
};

TEST_F(WindowAnimationTest, MoveScriptsPlaceSlideAndShakeTheWindow) {
  // The shake of a bounce t ms in, amplitude a, over d ms.
  auto shake = [](int a, int t, int d) {
    // A sine with a period of 250 ms whose amplitude falls in a straight line to zero at d. With a
    // = 36 and d = 500, t = 63 is about a quarter period: 36 * 437 / 500 * 0.9999 = 31.46, cut to
    // 31. One period later, at t = 313, it is 36 * 187 / 500 = 13.46, cut to 13. trunc cuts
    // towards zero, so swings to both sides are treated alike.
    return int(std::trunc(float(a) * (float(d - t) / float(d)) * std::sin(float(t) * 6.2831855f / 250.0f)));
  };
  // The shake a "center" step has when it gives no x of its own; the RIGHT case gives x='10' and
  // expects Px(10) instead. At device scale 1 this is 36 pixels.
  const int amplitude = Px(60);
  // Advances add up along a path. A "center" step slides for its duration and then shakes for the
  // same time again, so 563 ms into a 500 ms step is 63 ms into the shake, and 1000 ms is its end.
  // For the glide at scale 1, the target's left edge is 60 - 100 = -40; halfway, at 200 ms, the
  // window is at 10 + (-50) / 2 = -15.
  struct Case {
    const char* what;
    std::string script;
    // Milliseconds to advance, then where the window's corner is.
    std::vector<std::pair<unsigned, std::pair<int, int>>> path;
  } cases[] = {
      {"a position is the centre, in game units",
       "<position time='0' x='400' y='300'/>", {{0, {Px(400) - 100, Px(300) - 50}}}},
      {"a position waits for its time",
       "<position time='300' x='400' y='300'/>", {{299, {10, 20}}, {1, {Px(400) - 100, Px(300) - 50}}}},
      {"a move glides from the resting place",
       "<move time='100' x='100' y='50' duration='200'/>",
       {{100, {10, 20}}, {100, {10 + (Px(100) - 100 - 10) / 2, 20 + (Px(50) - 50 - 20) / 2}},
        {101, {Px(100) - 100, Px(50) - 50}}}},
      {"a move that starts after its end jumps to the target",
       "<move time='100' x='400' y='300' duration='200'/>", {{1000, {Px(400) - 100, Px(300) - 50}}}},
      {"a move of no duration jumps to the target",
       "<move time='100' x='400' y='300' duration='0'/>", {{99, {10, 20}}, {1, {Px(400) - 100, Px(300) - 50}}}},
      {"center LEFT slides in from the left and shakes across, dying out",
       "<center time='0' place='LEFT' duration='500'/>",
       {{0, {-100, 0}},
        {250, {-50, 0}},
        {250, {0, 0}},
        {63, {shake(amplitude, 63, 500), 0}},
        {250, {shake(amplitude, 313, 500), 0}},
        {187, {0, 0}},
        {300, {0, 0}}}},
      {"center RIGHT starts two half widths right", "<center time='0' place='RIGHT' duration='500' x='10'/>",
       {{0, {200, 0}}, {563, {shake(Px(10), 63, 500), 0}}}},
      {"center UP shakes up and down", "<center time='0' place='UP' duration='500'/>",
       {{0, {0, -50}}, {563, {0, shake(amplitude, 63, 500)}}}},
      {"center DOWN", "<center time='0' place='DOWN' duration='500'/>", {{0, {0, 100}}}},
      {"center elsewhere stays at 0, 0 and does not shake", "<center time='0' place='there' duration='500'/>",
       {{0, {0, 0}}, {563, {0, 0}}}},
      {"a bounce shakes about the resting place", "<bounce time='0' x='50' y='20' duration='1000'/>",
       {{63, {10 + shake(Px(50), 63, 1000), 20 + shake(Px(20), 63, 1000)}}}},
      {"other elements are ignored", "<wobble time='0' x='400'/>", {{100, {10, 20}}}},
  };
  // A new window for each case makes script times count from zero again, although the fixture's
  // clock has moved on.
  for (const Case& c : cases) {
    swtWindowMove* window = Move("<animation>" + c.script + "</animation>");
    for (const auto& step : c.path) {
      // The whole advance is made in a single frame. That is how the 1000 ms case passes both the
      // start and the end of a move, 100 to 300 ms, without drawing anything between.
      Frames(1, step.first);
      EXPECT_EQ(At(window), step.second) << c.what << " at " << step.first;
    }
    // Orphaning takes the window off the modal before it is deleted, so the modal keeps no pointer
    // to it and the next case has the screen to itself.
    modal->OrphanChild(window);
    delete window;
  }
}

TEST_F(WindowAnimationTest, ScriptsThatCannotBeReadLeaveTheWindowStill) {
  // An empty file, XML cut off inside a tag, and well-formed XML whose root is not "animation".
  // The last holds a position step at time 0, which must not be taken up.
  for (const char* script : {"", "<animation><position time='0' x='400'", "<moves><position time='0'/></moves>"}) {
    // Made before the window because the message is written while the style is read, and made anew
    // for each script so that an earlier message cannot satisfy the check.
    zvtest::DebugCapture capture;
    swtWindowMove* window = Move(script);
    EXPECT_TRUE(window->getSteps().empty()) << script;
    EXPECT_TRUE(capture.Contains("moves/test.xml")) << script << ": " << capture.Text();
    Frames(3, 100);
    EXPECT_EQ(At(window), std::make_pair(10, 20)) << script;
    modal->OrphanChild(window);
    delete window;
  }
  // This path is never added to the files, unlike the empty script above, so the message has to
  // say that the file cannot be read.
  zvtest::DebugCapture capture;
  swtWindowMove* window = new swtWindowMove();
  modal->AdoptChild(window, true);
  InitFromStyle(window, "x = 10, y = 20, w = 50, h = 50, animation = 'moves/none.xml'");
  EXPECT_TRUE(window->getSteps().empty());
  EXPECT_TRUE(capture.Contains("moves/none.xml cannot be read"));
}

TEST_F(WindowAnimationTest, FadesReachImagesAndCustomButtonsAtAnyDepth) {
  mkdir((services->UserDir() + "/img").c_str(), 0755);
  const std::vector<uint32_t> white(16, 0xFFFFFFFFu);
  // The rows are 16 bytes long: 4 pixels of 4 bytes each.
  ASSERT_TRUE(QL51::EzPngSaveImage("user:img/dot.png", 1.0f, 4, 4, 16, reinterpret_cast<const unsigned char*>(white.data())));
  files.Add("assets.xml", "<xmlData><assets><game name='Test'><image name='dot' path='user:img/dot.png'/></game></assets></xmlData>");
  // The button finds its picture by the asset name "dot", so the assets are loaded and the game
  // chosen before setImageButton is called.
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  assets->assignAssetForGame("Test");

  files.Add("moves/test.xml", "<animation><fade time='0' alpha='0' duration='400'/><alpha time='500' alpha='0.25'/>"
                              "<fade time='600' alpha='1' duration='0'/></animation>");
  // The tree under the move window is one image directly below it, and a plain box holding the
  // button and a further plain window with the second image. The plain windows have no alpha
  // checked; the fade has to pass through them.
  swtWindowMove* window = new swtWindowMove();
  modal->AdoptChild(window, true);
  QL51::TImage* direct = new QL51::TImage(false);
  window->AdoptChild(direct, true);
  QL51::TWindow* box = new QL51::TWindow();
  window->AdoptChild(box, true);
  QL51::TWindow* inner = new QL51::TWindow();
  box->AdoptChild(inner, true);
  QL51::TImage* nested = new QL51::TImage(false);
  inner->AdoptChild(nested, true);
  swtCustomButton* button = new swtCustomButton();
  box->AdoptChild(button, true);
  button->setImageButton(swtCustomButton::LAYER_0, "dot", 0, 0);
  ASSERT_TRUE(button->getLayer(0));
  InitFromStyle(window, "x = 0, y = 0, w = 100, h = 100, animation = 'moves/test.xml'");

  // The advances add up to 0, 100, 400, 499, 500 and 600 ms. The fade gives 1 - 100 / 400 = 0.75
  // at 100 ms and stays at 0 until the alpha step sets 0.25 at 500 ms. The last fade has no
  // duration, so it reaches 1 in the frame it starts.
  struct Check {
    unsigned advance;
    float alpha;
  } checks[] = {{0, 1.0f}, {100, 0.75f}, {300, 0.0f}, {99, 0.0f}, {1, 0.25f}, {100, 1.0f}};
  for (const Check& c : checks) {
    Frames(1, c.advance);
    EXPECT_FLOAT_EQ(direct->GetAlpha(), c.alpha) << c.advance;
    EXPECT_FLOAT_EQ(nested->GetAlpha(), c.alpha) << "nested two windows deep, " << c.advance;
    EXPECT_FLOAT_EQ(button->getLayer(0)->getAlpha(), c.alpha) << "custom button, " << c.advance;
  }
}

TEST_F(WindowAnimationTest, ACutsceneWindowWaitsForItsDelayAndPlaysAtItsSpeed) {
  // At one frame a second an advance of 100 ms counts in full, where at 30 frames a second it
  // would be held to 33 ms. The far last keyframe keeps the cutscene from ending during a path.
  files.Add("cs/banner.xml", "<Cutscene fps='1'><object name='a' type='sprite'/><keyframe time='0'/>"
                             "<keyframe time='100000'/></Cutscene>");
  // With the delay, 500 + 490 + 10 uses up exactly 1000 ms and the cutscene is still at 0; only
  // the next 100 ms count. At half speed, 200 ms of clock make 100 ms of cutscene.
  struct Case {
    const char* style;
    // Clock milliseconds passed, then the cutscene's time.
    std::vector<std::pair<unsigned, unsigned>> path;
  } cases[] = {
      {"startDelay = 1000", {{500, 0}, {490, 0}, {10, 0}, {100, 100}}},
      {"speed = '0.5'", {{100, 50}, {100, 100}}},
      {"play = false", {{100, 0}, {1000, 0}}},
      {"", {{100, 100}}},
  };
  for (const Case& c : cases) {
    swtWinAnimation* window = new swtWinAnimation();
    modal->AdoptChild(window, true);
    InitFromStyle(window, std::string("w = 100, h = 100, cutsceneFile = 'cs/banner.xml', ") + c.style);
    // The cutscene counts as playing even under a delay or "play = false", so a time of 0 below
    // means that the window holds it back, not that it has stopped.
    ASSERT_TRUE(window->getCutscene()->isPlaying()) << c.style;
    for (const auto& step : c.path) {
      Frames(1, step.first);
      EXPECT_EQ(window->getCutscene()->getTimeLine().getTime(), step.second) << c.style << " after " << step.first;
    }
    modal->OrphanChild(window);
    delete window;
  }

  // A file that cannot be read hides the window at its first tick.
  zvtest::DebugCapture capture;
  swtWinAnimation* failed = new swtWinAnimation();
  modal->AdoptChild(failed, true);
  InitFromStyle(failed, "w = 100, h = 100, cutsceneFile = 'cs/none.xml'");
  // The failure is known as soon as the style is read, but the window stays visible until a frame
  // runs.
  EXPECT_TRUE(failed->hasFailed());
  EXPECT_TRUE(failed->GetFlags() & QL51::TWindow::kVisible);
  Frames(1, 10);
  EXPECT_FALSE(failed->GetFlags() & QL51::TWindow::kVisible);
}

// A cutscene window is opaque while a picture of its cutscene hides all of
// it, so that its dialog hides what lies under it; not once that picture
// fades.
TEST_F(WindowAnimationTest, ACutsceneWindowIsOpaqueWhileItsPictureHidesIt) {
  mkdir((services->UserDir() + "/img").c_str(), 0755);
  const std::vector<uint32_t> white(64, 0xFFFFFFFFu);
  ASSERT_TRUE(QL51::EzPngSaveImage("user:img/sky.png", 1.0f, 8, 8, 32, reinterpret_cast<const unsigned char*>(white.data())));
  // Scaled by 100, the 8-pixel picture spans 800 pixels, far more than the 200 by 100 window. Its
  // fade starts at 100 ms and lasts 500 ms.
  files.Add("cs/sky.xml",
            "<Cutscene fps='30'><object name='sky' type='sprite' resource='user:img/sky.png?noalpha' order='0'/>"
            "<keyframe time='0'><action object='sky' property='visible' function='set'/>"
            "<action object='sky' property='scale' function='set'><param name='x' value='100'/>"
            "<param name='y' value='100'/></action></keyframe>"
            "<keyframe time='100'><action object='sky' property='alpha' function='to'><param name='value' value='0'/>"
            "<param name='time' value='500'/></action></keyframe><keyframe time='100000'/></Cutscene>");
  // The modal has the same size as the cutscene window, and the flag is checked on the modal: the
  // window's being opaque has to reach its parent.
  zvtest::TTestModal* over = Push("over", QL51::TRect(0, 0, 200, 100));
  swtWinAnimation* window = new swtWinAnimation();
  over->AdoptChild(window, true);
  InitFromStyle(window, "w = 200, h = 100, cutsceneFile = 'cs/sky.xml'");
  EXPECT_TRUE(over->GetFlags() & QL51::TWindow::kOpaque) << "the sky hides the window from its first frame";
  // The cutscene steps a frame of 33 ms at most at a time.
  Frames(2, 33);
  EXPECT_TRUE(over->GetFlags() & QL51::TWindow::kOpaque);
  // The two frames before came to 66 ms, short of the fade. These four bring it to 198 ms, with
  // alpha near 0.8: a slight fade is enough to end the opaque state.
  Frames(4, 33);
  EXPECT_FALSE(over->GetFlags() & QL51::TWindow::kOpaque) << "the sky fading";
}

}  // namespace
