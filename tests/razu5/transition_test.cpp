// Screen transitions on the real window manager with a fixed clock, the
// cutscenes drawn and read back: the opening cutscene on showing, "open"
// false, the Lua close function running its script as text or file after
// the closing cutscene and reopening a screen that stays on top, the
// function going with its window, the "FirstClose" form ending in
// "StartGame", presses left to the windows under an open transition, closes
// asked for while the closing cutscene runs, and a shared cutscene handed
// on or stopped when the window driving it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "razu5/gui/swt_transition.h"
#include "support/memory_files.h"
#include "zv/image_codecs.h"

namespace {

using QL51::TColor32;

const TColor32 kBlackColour(0, 0, 0, 255);
const TColor32 kRedColour(255, 0, 0, 255);
const TColor32 kGreenColour(0, 255, 0, 255);
const TColor32 kBlueColour(0, 0, 255, 255);

// A 64-pixel square of one colour, shown at (50, 50) game units from time 0
// until `end` ms, when the cutscene ends.
std::string SquareCutscene(const char* image, unsigned end, bool hideAtEnd) {
  return std::string("<Cutscene fps=\"30\"><object name=\"sq\" type=\"sprite\" resource=\"") + image +
         "\"/><keyframe time=\"0\"><action object=\"sq\" property=\"position\" function=\"set\">"
         "<param name=\"x\" value=\"50\"/><param name=\"y\" value=\"50\"/></action>"
         "<action object=\"sq\" property=\"visible\" function=\"set\"/></keyframe><keyframe time=\"" +
         std::to_string(end) + "\">" +
         (hideAtEnd ? "<action object=\"sq\" property=\"visible\" function=\"set\"><param name=\"value\" "
                      "value=\"false\"/></action>"
                    : "") +
         "</keyframe></Cutscene>";
}

class TransitionTest : public zvtest::AppWindowFixture {
 protected:
  void SetUp() override {
    AppWindowFixture::SetUp();
    mkdir((services->UserDir() + "/img").c_str(), 0755);
    SaveSquare("user:img/red.png", 0xFFFF0000u);
    SaveSquare("user:img/green.png", 0xFF00FF00u);
    // Closing shows red for 300 ms; opening shows green for 200 ms and
    // hides it as it ends.
    files.Add("cutscene/csclose.xml", SquareCutscene("user:img/red.png", 300, false));
    files.Add("cutscene/csopen.xml", SquareCutscene("user:img/green.png", 200, true));
    anmTransition::destroy();
  }
  void TearDown() override {
    anmTransition::destroy();
    AppWindowFixture::TearDown();
  }
  static void SaveSquare(const char* name, uint32_t color) {
    const std::vector<uint32_t> pixels(64 * 64, color);
    ASSERT_TRUE(QL51::EzPngSaveImage(name, 1.0f, 64, 64, 64 * 4, reinterpret_cast<const unsigned char*>(pixels.data())));
  }

  // A transition over the whole modal, set up from the style's entries as a
  // window script would.
  swtTransition* AddTransition(QL51::TWindow* parent, const char* name, const char* style) {
    swtTransition* window = new swtTransition();
    window->SetName(name);
    parent->AdoptChild(window, true);
    window->SetWindowSize(kWidth, kHeight);
    InitFromStyle(window, std::string("name = '") + name + "', " + style);
    return window;
  }
  std::string Global(const char* name) const { return manager->GetScript()->GetGlobalString(name).get_utf8(); }
  void Run(const std::string& text) { manager->GetScript()->DoLuaString(text.c_str()); }
  // Frames of 33 ms, drawn; the square's colour afterwards.
  TColor32 Frames(int count) {
    AppWindowFixture::Frames(count, 33);
    return Pixel(60, 60);
  }

  zvtest::MemoryFiles files;
};

TEST_F(TransitionTest, AScreenOpensAsItIsShownUnlessOpenIsFalse) {
  swtTransition* opening = AddTransition(Push("first"), "trans", "");
  EXPECT_EQ(Frames(1), kGreenColour) << "the opening cutscene plays over the screen";
  EXPECT_EQ(Frames(10), kBlackColour) << "and ends";
  EXPECT_FALSE(opening->isOpenPending());

  manager->PopModal("first");
  swtTransition* still = AddTransition(Push("second"), "trans", "open = false");
  EXPECT_FALSE(still->isOpenPending());
  EXPECT_EQ(Frames(3), kBlackColour) << "no opening until the screen has closed once";
}

TEST_F(TransitionTest, TheCloseFunctionPlaysTheClosingCutsceneThenItsScriptOrReopens) {
  AddTransition(Push("screen"), "trans", "open = false");
  Run("Closetrans('gDone = \"text\"', false)");
  EXPECT_EQ(Frames(1), kRedColour);
  EXPECT_EQ(Global("gDone"), "") << "the script waits for the end of the close";
  Frames(9);
  EXPECT_EQ(Global("gDone"), "text");

  // With an empty script the screen, still on top, opens again. (The closed
  // screen would go on drawing its finished curtain.)
  manager->PopModal("screen");
  AddTransition(Push("again"), "other", "open = false");
  Run("Closeother('', false)");
  EXPECT_EQ(Frames(10), kRedColour);
  EXPECT_EQ(Frames(1), kGreenColour) << "closed, then opening again";
  EXPECT_EQ(Frames(7), kBlackColour);

  // A script file runs as a file.
  files.Add("scripts/next.lua", "gDone = 'file'");
  Run("Closeother('scripts/next.lua', true)");
  Frames(12);
  EXPECT_EQ(Global("gDone"), "file");
}

TEST_F(TransitionTest, TheCloseFunctionGoesWithItsWindow) {
  QL51::TWindow* modal = Push("screen");
  swtTransition* window = AddTransition(modal, "trans", "open = false");
  Run("gKind = type(Closetrans)");
  EXPECT_EQ(Global("gKind"), "function");
  modal->OrphanChild(window);
  delete window;
  Run("gKind = type(Closetrans)");
  EXPECT_EQ(Global("gKind"), "nil");
  Run("gCalled = pcall(Closetrans, 'x', false) and 'yes' or 'error'");
  EXPECT_EQ(Global("gCalled"), "error");
}

TEST_F(TransitionTest, AFirstCloseScreenStartsCoveredAndEndsByStartingTheGame) {
  QL51::TWindow* modal = Push("level");
  zvtest::TTestWindow* canvas = Add(modal, "canvasSweetSpot", QL51::TRect(100, 100, 200, 200));
  canvas->SetFill(QL51::TColor(0, 0, 1, 1));
  swtTransition* transition = AddTransition(modal, "trans", "FirstClose = true");
  EXPECT_FALSE(canvas->GetFlags() & QL51::TWindow::kVisible) << "the siblings are hidden";
  EXPECT_TRUE(transition->GetFlags() & QL51::TWindow::kVisible);
  EXPECT_EQ(Frames(1), kRedColour) << "the closing cutscene plays first";
  EXPECT_EQ(Pixel(150, 150), kBlackColour);
  Frames(10);
  EXPECT_TRUE(canvas->GetFlags() & QL51::TWindow::kVisible) << "then the siblings appear";
  EXPECT_EQ(Pixel(60, 60), kGreenColour) << "and the opening cutscene plays";
  EXPECT_EQ(Pixel(150, 150), kBlueColour);
  Frames(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "canvasSweetSpot: msg 1001 StartGame"), 0);
  Frames(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "canvasSweetSpot: msg 1001 StartGame"), 1) << "when it ends";
  EXPECT_FALSE(transition->isFirstClose());
  Frames(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "canvasSweetSpot: msg 1001 StartGame"), 1) << "once";
}

// The screen's modal moves the keyboard focus to its default window when a
// press reaches it, and says so by taking the press. An open transition
// over the screen leaves presses to the windows under it, so the button
// there is pressed wherever the focus was; while a cutscene covers the
// screen, presses go to the parent.
TEST_F(TransitionTest, PressesReachTheWindowsUnderAnOpenTransitionWhereverTheFocusIs) {
  zvtest::TTestModal* modal = Push("screen");
  zvtest::TTestWindow* focus = Add(modal, "focus", QL51::TRect(0, 0, 10, 10));
  zvtest::TTestWindow* button = Add(modal, "button", QL51::TRect(100, 100, 200, 200));
  button->onMouseDown = [](QL51::TPoint) { return true; };
  modal->SetDefaultFocus(focus);
  AddTransition(modal, "trans", "open = false");
  const auto press = [&] {
    manager->SetFocus(nullptr);
    log.clear();
    Send(QL51::TEvent::kMouseDown, 150, 150);
    return log;
  };
  EXPECT_EQ(press(), (zvtest::TLog{"button: down 50,50"})) << "open, never closed";

  Run("Closetrans('', false)");
  Frames(1);
  EXPECT_EQ(press(), (zvtest::TLog{"screen: down 150,150", "focus: focus"})) << "closing";
  Frames(20);
  EXPECT_EQ(press(), (zvtest::TLog{"button: down 50,50"})) << "closed and open again";
}

TEST_F(TransitionTest, ClosesAskedForWhileTheClosingCutsceneRunsKeepTheLastOfEachWindow) {
  QL51::TWindow* modal = Push("screen");
  AddTransition(modal, "trans", "open = false");
  AddTransition(modal, "other", "open = false");
  Run("gOrder = '' Closetrans('gOrder = gOrder .. \"a\"', false)");
  Frames(3);
  // A double tap on the same window, and a second window, while the
  // cutscene runs.
  Run("Closetrans('gOrder = gOrder .. \"b\"', false)");
  Run("Closeother('gOrder = gOrder .. \"c\"', false)");
  Run("Closeother('gOrder = gOrder .. \"c\"', false)");
  Frames(2);
  EXPECT_EQ(Global("gOrder"), "");
  Frames(6);
  EXPECT_EQ(Global("gOrder"), "bc") << "one screen change per window, the last asked, after the cutscene";
  Frames(10);
  EXPECT_EQ(Global("gOrder"), "bc") << "and only once";
}

// A cutscene shared by two windows goes on when the window that started it
// stops showing it, whether that window goes or turns to the other cutscene.
TEST_F(TransitionTest, ASharedCutsceneIsDrivenByTheWindowLeftShowingIt) {
  for (const bool starterCloses : {false, true}) {
    SCOPED_TRACE(starterCloses ? "the starter closes" : "the starter goes");
    QL51::TWindow* modal = Push("screen");
    swtTransition* starter = AddTransition(modal, "starter", "");
    Frames(2);
    swtTransition* joiner = AddTransition(modal, "joiner", "");
    EXPECT_EQ(joiner->getPlayingOpen(), &anmTransition::instance().openCutscene);
    if (starterCloses) {
      Run("Closestarter('', false)");
    } else {
      modal->OrphanChild(starter);
      delete starter;
    }
    Frames(10);
    EXPECT_FALSE(anmTransition::instance().openCutscene.isPlaying()) << "the opening ends";
    EXPECT_FALSE(joiner->isOpenPending());
    Run("gSwapped = '' Closejoiner('gSwapped = \"yes\"', false)");
    Frames(12);
    EXPECT_EQ(Global("gSwapped"), "yes") << "and the joiner's close still runs its script";
    manager->PopModal("screen");
    Frames(1);
  }
}

// A screen changed within the opening or the closing leaves nobody to show
// the cutscene: it stops, and the next screen plays it from its start.
TEST_F(TransitionTest, ACutsceneLeftByEveryWindowStopsAndTheNextScreenRestartsIt) {
  Push("first");
  AddTransition(manager->GetTopModalWindow(), "trans", "");
  Frames(2);
  manager->PopModal("first");
  Frames(1);
  EXPECT_FALSE(anmTransition::instance().openCutscene.isPlaying());
  swtTransition* next = AddTransition(Push("second"), "trans", "");
  EXPECT_EQ(Frames(5), kGreenColour) << "the next screen's opening plays in full";
  EXPECT_EQ(Frames(3), kBlackColour);
  EXPECT_FALSE(next->isOpenPending());

  // A closing cut short by the screen going: a later "FirstClose" screen
  // still closes, opens and starts its game.
  Run("Closetrans('', false)");
  Frames(2);
  manager->PopModal("second");
  Frames(1);
  QL51::TWindow* level = Push("level");
  Add(level, "canvasSweetSpot", QL51::TRect(100, 100, 200, 200));
  AddTransition(level, "trans", "FirstClose = true");
  Frames(20);
  EXPECT_EQ(std::count(log.begin(), log.end(), "canvasSweetSpot: msg 1001 StartGame"), 1);
}

// The screen changes as soon as the opening starts, before the old screen is
// destroyed: the new screen joins the running cutscene and takes it over.
TEST_F(TransitionTest, AScreenThatJoinsTheOpeningOfAScreenOnItsWayOutFinishesIt) {
  Push("first");
  AddTransition(manager->GetTopModalWindow(), "trans", "");
  Frames(2);
  manager->PopModal("first");
  swtTransition* next = AddTransition(Push("second"), "trans", "");
  Frames(10);
  EXPECT_FALSE(anmTransition::instance().openCutscene.isPlaying());
  EXPECT_EQ(Pixel(60, 60), kBlackColour);
  EXPECT_FALSE(next->isOpenPending());
  Run("Closetrans('gDone = \"yes\"', false)");
  Frames(12);
  EXPECT_EQ(Global("gDone"), "yes");
}

}  // namespace
