// The application object on the engine's services: what preInit and init
// set up, the events it routes (close, touch lists with stale touches,
// full-screen changes, everything else), the frame update, the shared
// services and the order of shut-down.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "application_fixture.h"
#include "razu5/application/swt_event.h"
#include "razu5/application/swt_framework_windows.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/game/swt_game.h"
#include "razu5/sound/swt_sound_manager.h"
#include "support/debug_capture.h"
#include "zv/game_state.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/string_table.h"
#include "zv/touch_to_mouse.h"

namespace {

using QL51::TEvent;
using QL51::TPlatform;

// Runs the application object through its public calls and checks each result from outside: in Lua
// globals, the platform configuration, the settings, or a log of strings. The probe game and probe
// window write into the log vector they are given; when both get the fixture's own, one comparison
// shows what was called and in which order. The clock is a plain variable behind a function
// pointer, so touch ages are exact. SetUp installs that clock before the base fixture starts, and
// TearDown puts back the process-wide state that tests change, after the base fixture has
// finished.
unsigned gAppNow = 0;
// Time stands still at the value SetUp stores. The touch test makes touches old by subtracting
// from gAppNow, not by moving the clock.
unsigned FakeAppNow() { return gAppNow; }

// Notes what the application asks of it.
class ProbeGame : public swtGame {
 public:
  // The log is borrowed, not owned. It has to outlive the game, because the destructor still
  // writes to it.
  explicit ProbeGame(std::vector<std::string>* log) : mLog(log) {}
  // Lets a test see when the application deletes the game it was given, and whether that comes
  // after "end".
  ~ProbeGame() override { mLog->push_back("deleted"); }
  void onCreateLevel() override {}
  void onQuit() override { mLog->push_back("quit"); }
  void onEnd() override { mLog->push_back("end"); }
  void update(int ms) override { mLog->push_back("update " + std::to_string(ms)); }

 private:
  std::vector<std::string>* mLog;
};

// A window that notes mouse downs, leaves and the messages it receives.
class ProbeWindow : public QL51::TWindow {
 public:
  explicit ProbeWindow(std::vector<std::string>* log) : mLog(log) {}
  // The point arrives relative to the window's own corner: a press at (150, 120) on a window at
  // (100, 100) is noted as "down 50,20".
  bool OnMouseDown(QL51::TPoint p) override {
    mLog->push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
  }
  bool OnMouseLeave() override {
    mLog->push_back("leave");
    return false;
  }
  bool OnMessage(QL51::TMessage* message) override {
    mLog->push_back(std::string("message ") + message->GetName().get_utf8());
    return true;
  }

 private:
  std::vector<std::string>* mLog;
};

class ApplicationTest : public zvtest::ApplicationFixture {
 protected:
  ApplicationTest() {
    // The two tables share window_title, while greet and only_here exist in one table each. That
    // lets a test tell merging from replacing: after a merge the French title wins and only_here
    // is still found.
    bundleFiles["loc/fr/strings.xml"] =
        StringTable({{"window_title", "Studio Dorov"}, {"greet", "Bonjour %1%, prise %2%"}});
    bundleFiles["strings.xml"] = StringTable({{"window_title", "Test"}, {"only_here", "base"}});
    bundleFiles["scripts/ok.lua"] = "gRan = (gRan or 0) + 1";
    bundleFiles["scripts/broken.lua"] = "this is not Lua";
  }
  void SetUp() override {
    // Larger than the greatest age used below, so the unsigned subtraction does not wrap: 50000 -
    // 2001 = 47999.
    gAppNow = 50000;
    // Installed before the base SetUp, so that start-up already reads the fixed time.
    QL51::zvSetMsSinceStartSource(&FakeAppNow);
    ApplicationFixture::SetUp();
  }
  void TearDown() override {
    ApplicationFixture::TearDown();
    // The touch test's sink refers to a vector local to that test, so an empty sink takes its
    // place. The converter is one shared instance and would otherwise carry the sink and a held
    // press into the next test.
    TTouchToMouse::GetInstance().SetEventSink(TTouchToMouse::TEventSink());
    TTouchToMouse::GetInstance().Reset();
    TPlatform::SetConfig("locale", "en");
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  // A modal over the whole screen holding a probe window at (100, 100),
  // 200 x 100, named "probe".
  ProbeWindow* OpenProbe() {
    // Nothing in this file deletes the modal or the probe after they are handed to PushModal and
    // AdoptChild.
    QL51::TModalWindow* modal = new QL51::TModalWindow();
    modal->SetWindowSize(960, 720);
    manager->PushModal(modal);
    ProbeWindow* probe = new ProbeWindow(&log);
    probe->SetName("probe");
    probe->SetWindowPos(100, 100);
    probe->SetWindowSize(200, 100);
    modal->AdoptChild(probe, true);
    return probe;
  }

  // A member and not a local of the test, so it still exists when a game left in place is shut
  // down during TearDown.
  std::vector<std::string> log;
};

TEST_F(ApplicationTest, ASecondCreateKeepsTheFirstObjectAndItsSize) {
  swtApplication::create(100, 100);
  EXPECT_EQ(swtApplication::mInstance, app);
  EXPECT_EQ(app->getWidth(), 960);
  EXPECT_EQ(app->getHeight(), 720);
}

TEST_F(ApplicationTest, PreInitCopiesTheKeyCodesAndSetsTheGamesConfiguration) {
  // Cleared first, since the fixture's own start may have filled them already; a match afterwards
  // proves that this call to preInit wrote them.
  swtEvent::KEY_ENTER = 0;
  swtEvent::KEY_F11 = 0;
  app->preInit("spindrell", "zorvanite", "Qm7tVx2Lp9Rk", "spindrell-handle");
  EXPECT_EQ(swtEvent::KEY_ENTER, TEvent::kEnter);
  // Function keys count from zero above kFnBase, so F11 is base + 10.
  EXPECT_EQ(swtEvent::KEY_F11, TEvent::kFnBase + 10);
  const std::pair<const char*, const char*> entries[] = {
      {"publisher", "zorvanite"},     {"gamename", "spindrell"},
      {"softwaretextureculling", "1"}, {"encryptionkey", "Qm7tVx2Lp9Rk"},
      {"zvgamehandle", "spindrell-handle"},
  };
  for (const auto& entry : entries) {
    EXPECT_EQ(TPlatform::GetConfig(entry.first, "<none>"), QL51::str(entry.second)) << entry.first;
  }
}

TEST_F(ApplicationTest, InitMergesTheLocalesStringsAndPublishesTheLocalisedPath) {
  // The locale has to be set before the restart, because the strings and the localised path are
  // chosen while the application starts.
  TPlatform::SetConfig("locale", "fr");
  Restart();
  EXPECT_EQ(TPlatform::GetConfig("windowtitle", ""), QL51::str("Studio Dorov"));
  EXPECT_EQ(app->getStringFromTable("greet", "Ann", "3"), swtString("Bonjour Ann, prise 3"));
  EXPECT_EQ(app->getStringFromTable("only_here"), swtString("base")) << "merged, not replaced";
  EXPECT_EQ(app->getGlobalString("gsw_LocalizedPath"), swtString("loc/fr/"));
  EXPECT_EQ(Lua("gsw_Debug"), "0");

  // A locale without a table of its own keeps the table as it was, silently.
  TPlatform::SetConfig("locale", "de");
  zvtest::DebugCapture capture;
  Restart();
  // The string table belongs to the platform and survives the restart, so the French title is
  // still in it. The path follows the locale even where no table exists for it.
  EXPECT_EQ(TPlatform::GetConfig("windowtitle", ""), QL51::str("Studio Dorov"));
  EXPECT_EQ(app->getGlobalString("gsw_LocalizedPath"), swtString("loc/de/"));
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST_F(ApplicationTest, InitMakesTheManagersSetsTheDisplayAndPublishesTheButtonFunctions) {
  ASSERT_TRUE(app->getAssetManager());
  ASSERT_TRUE(app->getSoundManager());
  ASSERT_TRUE(app->getSettings());
  EXPECT_FLOAT_EQ(app->getSoundManager()->getMusicVolume(), 0.75f) << "the settings' volumes reached it";
  QL51::TScreen* screen = manager->GetScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->GetWindowWidth(), 960);
  EXPECT_EQ(screen->GetWindowHeight(), 720);
  // With no such button (or no button class at all) they do nothing.
  EXPECT_EQ(Lua("gsw_setCustomButtonLabel('play', 'Play')"), "nil");
  EXPECT_EQ(Lua("gsw_setCustomButtonToggleState('mute', true)"), "nil");
  // A class registered by name gets its constructor in the window library.
  app->registerWindowClass("ProbePanel", QL51::TWindow::ClassId());
  EXPECT_EQ(Lua("type(ProbePanel)"), "function");
}

TEST_F(ApplicationTest, RandomNumbersAndGlobalNumbersFollowTheTable) {
  EXPECT_EQ(app->getRandom(5, 5), 5);
  // With 7 and 3 the span is 3 - 7 + 1 = -3, which counts as 1, so 7 is the one possible result.
  // The widest call covers 2^32 values, one more than the largest 32-bit unsigned number, and has
  // to return normally.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(app->getRandom(7, 3), 7) << "a divisor below 1 is taken as 1";
    const int r = app->getRandom(-2, 2);
    ASSERT_TRUE(r >= -2 && r <= 2) << r;
    const int wide = app->getRandom(INT_MIN, INT_MAX);
    ASSERT_TRUE(wide >= INT_MIN) << wide;
  }

  // Fractions are cut towards zero, numeric strings are converted, values beyond the int range
  // stop at its ends, and nil and not-a-number give 0.
  const struct {
    const char* lua;
    int expected;
  } numbers[] = {{"2.9", 2}, {"-2.9", -2}, {"'12'", 12}, {"nil", 0}, {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"0/0", 0}};
  for (const auto& n : numbers) {
    ASSERT_EQ(luaL_dostring(L(), (std::string("gValue = ") + n.lua).c_str()), 0);
    EXPECT_EQ(app->getGlobalNumber("gValue"), n.expected) << n.lua;
  }
}

TEST_F(ApplicationTest, ScriptsGlobalsAndGameStatesGoThroughTheUiScript) {
  EXPECT_EQ(app->runScript("scripts/ok.lua"), 1);
  EXPECT_EQ(app->runScript("scripts/missing.lua"), 0);
  {
    zvtest::DebugCapture capture;
    EXPECT_EQ(app->runScript("scripts/broken.lua"), 0);
  }
  // The script ran once, giving (nil or 0) + 1 = 1; the missing and the broken script left the
  // global alone.
  EXPECT_EQ(Lua("gRan"), "1");
  app->doScript("gRan = gRan * 10");
  EXPECT_EQ(app->getGlobalNumber("gRan"), 10);
  app->setGlobalString("gTitle", "Take 2");
  EXPECT_EQ(Lua("gTitle"), "Take 2");
  QL51::TGameState::GetInstance()->SetState("pause", "1");
  EXPECT_EQ(app->getGameState("pause"), swtString("1"));
}

// Touches older than 2000 ms are cancelled before the touch-to-mouse
// conversion sees them, which then lets go of a press that got stuck.
TEST_F(ApplicationTest, TouchListsCancelOnlyTouchesOlderThanTwoSeconds) {
  std::vector<uint32_t> mouse;
  TTouchToMouse::GetInstance().SetEventSink([&](const TEvent& e) {
    mouse.push_back(e.mType);
    return true;
  });
  // The limit itself still counts as fresh: 2000 ms stays a move, 2001 ms becomes a cancel, which
  // the converter turns into a mouse up.
  const struct {
    const char* name;
    unsigned age;
    uint32_t phaseAfter;
    uint32_t mouseEvent;
  } cases[] = {
      {"recent", 0, TEvent::kTouchMoved, TEvent::kMouseMove},
      {"exactly 2000 ms", 2000, TEvent::kTouchMoved, TEvent::kMouseMove},
      {"2001 ms", 2001, TEvent::kTouchCancelled, TEvent::kMouseUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first two cases end with the touch still down, so without this reset the next case would
    // begin with a press already held.
    TTouchToMouse::GetInstance().Reset();
    mouse.clear();
    TEvent press(TEvent::kTouchList, 0, QL51::TPoint(), 0);
    press.mTouches.reset(new TEvent::TTouchList());
    press.mTouches->Add({7, gAppNow, TEvent::kTouchBegan, 10, 20});
    EXPECT_TRUE(app->onEvent(press));

    TEvent move(TEvent::kTouchList, 0, QL51::TPoint(), 0);
    move.mTouches.reset(new TEvent::TTouchList());
    // The same id, 7, as the press, so the converter takes this as the same finger. Its time lies
    // c.age ms before now.
    move.mTouches->Add({7, gAppNow - c.age, TEvent::kTouchMoved, 30, 40});
    EXPECT_TRUE(app->onEvent(move));
    // The phase is rewritten in the event's own touch list, which is why it can be read back here.
    EXPECT_EQ(move.mTouches->GetFront().mPhase, c.phaseAfter);
    EXPECT_EQ(mouse, (std::vector<uint32_t>{TEvent::kMouseDown, c.mouseEvent}));
  }
}

TEST_F(ApplicationTest, ACloseRequestGoesToTheGameAndIsAnsweredFalse) {
  const TEvent close(swtEvent::EVENT_CLOSE, 0, QL51::TPoint(), 0);
  EXPECT_FALSE(app->onEvent(close));
  app->setGame(new ProbeGame(&log));
  EXPECT_FALSE(app->onEvent(close));
  // One "quit" and nothing more: a close request neither ends nor deletes the game.
  EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

TEST_F(ApplicationTest, OtherEventsReachTheWindowsAndAreAnsweredTrue) {
  OpenProbe();
  EXPECT_TRUE(app->onEvent(TEvent(TEvent::kMouseDown, 0, QL51::TPoint(150, 120), 0)));
  // Outside the probe, which covers x 100 to 300 and y 100 to 200, so the log gains no second
  // entry.
  EXPECT_TRUE(app->onEvent(TEvent(TEvent::kMouseDown, 0, QL51::TPoint(900, 700), 0))) << "even unhandled";
  EXPECT_EQ(log, std::vector<std::string>{"down 50,20"});
}

// The full-screen state is stored before the window manager has the event
// (which delivers the queued messages first).
TEST_F(ApplicationTest, AFullScreenChangeReachesTheSettingsAndTheWindowManager) {
  ProbeWindow* probe = OpenProbe();
  // Starts from false, so that the true found below must come from the event.
  settings->saveFullScreenMode(false);
  manager->PostWindowMessage(new QL51::TMessage(QL51::TWindowManager::kGeneric, "queued", probe));
  EXPECT_TRUE(app->onEvent(TEvent(swtEvent::EVENT_FULLSCREEN_TOGGLE, 0, QL51::TPoint(), 0)));
  EXPECT_EQ(settings->getFullScreenMode(), app->isFullScreen());
  EXPECT_TRUE(settings->getFullScreenMode());
  EXPECT_EQ(log, std::vector<std::string>{"message queued"});
}

TEST_F(ApplicationTest, AFullScreenChangeThePlatformRefusesStoresNothing) {
  settings->saveFullScreenMode(false);
  // No display here to change.
  EXPECT_FALSE(settings->toggleFullScreen());
  EXPECT_FALSE(settings->getFullScreenMode());
}

TEST_F(ApplicationTest, TheFrameUpdatesTheWindowsThenTheGame) {
  ProbeWindow* probe = OpenProbe();
  app->setGame(new ProbeGame(&log));
  // Posted messages wait in the queue. This one is delivered by onUpdate, before the game's own
  // update.
  manager->PostWindowMessage(new QL51::TMessage(QL51::TWindowManager::kGeneric, "queued", probe));
  app->onUpdate(0.016f);
  // The game receives -1 and not 16, so the seconds given to onUpdate do not reach it as
  // milliseconds.
  EXPECT_EQ(log, (std::vector<std::string>{"message queued", "update -1"}));
}

TEST_F(ApplicationTest, ChildrenAreFoundByNameAndClassAndShownOrHidden) {
  ProbeWindow* probe = OpenProbe();
  QL51::TModalWindow* modal = manager->GetTopModalWindow();
  EXPECT_EQ(app->getChild<QL51::TWindow>(modal, "probe", 1), probe);
  EXPECT_EQ(app->getChild<QL51::TModalWindow>(modal, "probe", 1), nullptr) << "another class";
  EXPECT_EQ(app->getChild<QL51::TWindow>(modal, "nobody", -1), nullptr);
  EXPECT_EQ(app->getChild<QL51::TWindow>(nullptr, "probe", 1), nullptr);

  app->showWindow(probe, false);
  // Both bits of 0x300 change together: hiding clears the two, showing sets the two. Hiding also
  // sends the window a mouse leave.
  EXPECT_EQ(probe->GetFlags() & 0x300u, 0u);
  EXPECT_EQ(log, std::vector<std::string>{"leave"});
  app->showWindow(probe, true);
  EXPECT_EQ(probe->GetFlags() & 0x300u, 0x300u);
  app->showWindow(nullptr, true);
}

// The game is told to end before anything goes; the string table is the
// platform's and outlives the application.
TEST_F(ApplicationTest, ShutDownEndsTheGameThenDeletesItAndLeavesTheStringTable) {
  app->setGame(new ProbeGame(&log));
  // Fetched while the application still exists; the pointer stays good after Stop because the
  // platform keeps the table.
  QL51::TStringTable* strings = app->getStringTable();
  Stop();
  EXPECT_EQ(swtApplication::mInstance, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"end", "deleted"}));
  EXPECT_EQ(strings, TPlatform::GetInstance()->GetStringTable());
  EXPECT_EQ(strings->GetString("only_here", "", "", "", "", ""), QL51::str("base"));
}

TEST_F(ApplicationTest, ANewGameReplacesAndDeletesTheOldOne) {
  app->setGame(new ProbeGame(&log));
  std::vector<std::string> second;
  app->setGame(new ProbeGame(&second));
  // A replaced game is deleted without being told to end; "end" comes at shut-down.
  EXPECT_EQ(log, std::vector<std::string>{"deleted"});
  EXPECT_TRUE(second.empty());
  // Stopped here and not left to TearDown, because the second game still writes to a vector that
  // is gone once this test returns.
  Stop();
  EXPECT_EQ(second, (std::vector<std::string>{"end", "deleted"}));
}

}  // namespace
