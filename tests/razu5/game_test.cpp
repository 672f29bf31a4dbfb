// A game hosted in a game window on the real window manager, on a clock the
// test moves: the level's time is what its modal's clock advanced, a dialog
// on top stops it, activation pauses and resumes it, and its actors draw in
// their list's order (pixels read back).
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "../engine/window_fixture.h"
#include "apple/platform_time.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_event.h"
#include "razu5/game/swt_actor_list.h"
#include "razu5/game/swt_game.h"
#include "razu5/game/swt_game_level.h"
#include "razu5/game/swt_game_window.h"
#include "zv/lua_table.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TRect;

// Milliseconds reading handed to the platform as its time source. It moves only when Frames adds a
// step, so the times the tests expect are exact sums.
unsigned gGameNow = 0;
unsigned FakeGameNow() { return gGameNow; }

// Fills its square of the level window in its colour; notes its updates.
class SquareActor : public swtActor {
 public:
  // The log is borrowed and may be null, which turns the notes off. It must outlive the actor,
  // because the destructor writes to it as well.
  SquareActor(TRect square, TColor32 color, std::vector<std::string>* log = nullptr, const char* name = "")
      : mSquare(square), mColor(color), mLog(log), mName(name) {}
  ~SquareActor() override {
    if (mLog) mLog->push_back(std::string("deleted ") + mName);
  }
  // Channels of 0 to 255 are scaled to 0 to 1, and alpha is fixed at 1. An actor drawn later
  // therefore hides what lies under it, and a single pixel tells which actor was drawn last.
  void render() override {
    QL51::TRenderer::GetInstance()->FillRect(QL51::TURect(mSquare),
        TColor(mColor.Red() / 255.0f, mColor.Green() / 255.0f, mColor.Blue() / 255.0f, 1));
  }
  void update(int ms) override {
    if (mLog) mLog->push_back(mName + " " + std::to_string(ms));
  }
  swtString toString() const override { return swtString(("square " + mName).c_str()); }

 private:
  TRect mSquare;
  TColor32 mColor;
  std::vector<std::string>* mLog;
  std::string mName;
};

// Counts how often the level is drawn.
class CountingActor : public swtActor {
 public:
  explicit CountingActor(int* renders) : mRenders(renders) {}
  void render() override { ++*mRenders; }

 private:
  int* mRenders;
};

// Records what reaches the level instead of acting on it. The update override does not walk the
// actor list, yet the actors' own log shows them updated, so that walk does not depend on this
// override. Mouse-up is left to the base class, which is why a test sees it reported as not
// handled.
class HostedLevel : public swtGameLevel {
 public:
  void update(int ms) override { updates.push_back(ms); }
  bool onMouseDown(int x, int y) override {
    input.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  bool onKeyDown(char key, unsigned int) override {
    input.push_back(std::string("key ") + key);
    return true;
  }
  swtActorList& actorList() { return *actors; }

  std::vector<int> updates;
  std::vector<std::string> input;
};

class HostedGame : public swtGame {
 public:
  // The unique_ptr owns the level while the base's level member is a plain pointer to it. A test
  // can set level to null to play a game without a level, and hosted() still reaches the object
  // and its records.
  void onCreateLevel() override {
    mLevel.reset(new HostedLevel());
    level = mLevel.get();
  }
  HostedLevel* hosted() { return mLevel.get(); }

 private:
  std::unique_ptr<HostedLevel> mLevel;
};

// The level screen as a game builds it: hosts the application's game and
// animates every pass of its modal's tasks.
class LevelScreen : public swtGameWindow {
 public:
  // Reads the application's game at construction, so the game must be set before a screen is made;
  // SetUp does this.
  LevelScreen() { setGame(swtApplication::mInstance->getGame()); }
  void Init(QL51::TWindowStyle& style) override {
    swtGameWindow::Init(style);
    StartWindowAnimation(0, QL51::TAnimTask::kRepeatNone);
  }
};

class HostedGameTest : public zvtest::WindowFixture {
 protected:
  void SetUp() override {
    gGameNow = 1000;
    // The source is replaced before the base SetUp runs, so whatever reads the time while the
    // window manager is built already sees 1000.
    QL51::zvSetMsSinceStartSource(&FakeGameNow);
    WindowFixture::SetUp();
    screen->SetWindowSize(kWidth, kHeight);
    swtApplication::create(kWidth, kHeight);
    swtApplication::mInstance->init();
    game = new HostedGame();
    // The application takes the game over and deletes it in free(); the fixture's pointer is only
    // a way to reach it and must not be deleted here.
    swtApplication::mInstance->setGame(game);
    game->onCreateLevel();
    game->onStart();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the game and its actors go while the window manager still exists,
    // and the time source is put back only when nothing of the test reads it any more.
    swtApplication::free();
    WindowFixture::TearDown();
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  // The level screen over the whole of a new modal, built from a style.
  LevelScreen* OpenLevelScreen() {
    levelModal = Push("level");
    LevelScreen* window = new LevelScreen();
    levelModal->AdoptChild(window, true);
    window->SetWindowSize(kWidth, kHeight);
    InitFromStyle(window, "{}");
    return window;
  }
  static void InitFromStyle(QL51::TWindow* window, const char* table) {
    lua_State* L = QL51::TWindowManager::GetInstance()->GetScript()->GetState();
    // Prefixing "return " makes the table text a chunk that leaves the table on the Lua stack,
    // where the style is built from it: "{}" runs as "return {}". A failed assertion leaves only
    // this helper, and the calling test carries on.
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + table).c_str()), 0);
    QL51::TWindowStyle style(L);
    window->Init(style);
  }
  // Frames `step` ms apart, drawn.
  void Frames(int count, unsigned step) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the update, so each pass sees exactly one step.
      gGameNow += step;
      manager->Update();
      manager->DrawStack();
    }
  }
  int LevelTime() const {
    int total = 0;
    for (int ms : game->hosted()->updates) total += ms;
    return total;
  }
  // What the hosted game's start-up does with activation events.
  void Activate(int active) {
    const QL51::TEvent event(swtEvent::EVENT_ACTIVATE, static_cast<uint32_t>(active), QL51::TPoint(), 0);
    // Any parameter other than 1 pauses: Activate(0) calls onPause(true) and Activate(1) calls
    // onPause(false). Without a level the event is ignored.
    if (event.mType == uint32_t(swtEvent::EVENT_ACTIVATE) && game->level) game->onPause(event.mParam != 1);
  }

  HostedGame* game = nullptr;
  zvtest::TTestModal* levelModal = nullptr;
  // Outlives the actors, which the application's game deletes in TearDown.
  std::vector<std::string> actorLog;
};

TEST_F(HostedGameTest, TheLevelGetsWhatItsModalsClockAdvancedAndStandsStillUnderADialog) {
  OpenLevelScreen();
  // Taken after the screen is open, so that time the clock may have gathered earlier does not
  // count.
  const unsigned start = levelModal->GetClock()->GetTime();
  Frames(1, 16);
  Frames(1, 33);
  Frames(2, 7);
  EXPECT_EQ(unsigned(LevelTime()), levelModal->GetClock()->GetTime() - start);
  // 16 + 33 + 7 + 7 = 63.
  EXPECT_EQ(LevelTime(), 63);

  Push("pause");
  const size_t updatesBefore = game->hosted()->updates.size();
  Frames(5, 100);
  EXPECT_EQ(game->hosted()->updates.size(), updatesBefore) << "the level stands still under the dialog";

  manager->PopModal("pause");
  Frames(1, 20);
  // The five frames under the dialog took 500 ms; the first update after it gets 20, not 520.
  EXPECT_EQ(game->hosted()->updates.back(), 20) << "the dialog's time is not passed on";
  EXPECT_EQ(unsigned(LevelTime()), levelModal->GetClock()->GetTime() - start);
}

TEST_F(HostedGameTest, ActivationPausesAndResumesTheLevelWhichStillDraws) {
  OpenLevelScreen();
  HostedLevel* level = game->hosted();
  level->actorList().addActor(new SquareActor(TRect(10, 10, 30, 30), TColor32(255, 0, 0, 255)), "", 0);
  Frames(1, 10);
  ASSERT_EQ(level->updates.size(), 1u);

  Activate(0);
  EXPECT_TRUE(level->isPaused());
  // Wipes the red drawn by the earlier frame, so the pixel read below can only come from a frame
  // drawn while paused.
  Clear(TColor32(0, 0, 0, 255));
  Frames(3, 10);
  EXPECT_EQ(level->updates.size(), 1u) << "a paused level is not updated";
  EXPECT_EQ(Pixel(20, 20), TColor32(255, 0, 0, 255)) << "but still drawn";

  Activate(1);
  Frames(1, 10);
  EXPECT_FALSE(level->isPaused());
  // Three paused frames took 30 ms, and the update after them still gets 10 rather than 40.
  EXPECT_EQ(level->updates.back(), 10);
}

TEST_F(HostedGameTest, ActorsDrawInOrderOfTheirKeysAndEqualKeysInTheOrderAdded) {
  OpenLevelScreen();
  swtActorList& actors = game->hosted()->actorList();
  std::vector<std::string>& log = actorLog;
  const TColor32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
  // All four overlap at (50, 50); each also shows alone somewhere.
  ASSERT_TRUE(actors.addActor(new SquareActor(TRect(40, 40, 100, 60), red, &log, "red"), "red", 5));
  ASSERT_TRUE(actors.addActor(new SquareActor(TRect(40, 40, 60, 100), green, &log, "green"), "green", 1));
  // Blue and white both carry an empty name and both are accepted: the check for duplicates
  // applies to names that are not empty.
  ASSERT_TRUE(actors.addActor(new SquareActor(TRect(0, 0, 60, 60), blue, &log, "blue"), "", 5));
  ASSERT_TRUE(actors.addActor(new SquareActor(TRect(45, 45, 55, 55), white, &log, "white"), "", 5));
  // The list does not take an actor it refuses, so the test keeps ownership and frees it.
  std::unique_ptr<SquareActor> refused(new SquareActor(TRect(), red));
  EXPECT_FALSE(actors.addActor(refused.get(), "red", 0)) << "a name already present is refused";
  EXPECT_EQ(actors.size(), 4u);
  EXPECT_EQ(std::string(actors.toString("actors").get_utf8()),
            "[actors]\nsquare green\nsquare red\nsquare blue\nsquare white\n");

  Frames(1, 10);
  EXPECT_EQ(Pixel(50, 50), white) << "the last added of equal keys draws last";
  // Each of these points lies in one square only: (5, 5) in blue, (50, 90) in green, (90, 50) in
  // red. They show that every coloured square was drawn and not merely the topmost.
  EXPECT_EQ(Pixel(5, 5), blue);
  EXPECT_EQ(Pixel(50, 90), green);
  EXPECT_EQ(Pixel(90, 50), red);

  // A flagged actor goes in the same walk that updates the others, before
  // the next drawing; a hidden one stays but is not drawn.
  log.clear();
  // Only sets a flag; the actor stays in the list until the next walk deletes it.
  actors.getActor("red")->setRemoved(true);
  actors.getActor("green")->setVisible(false);
  Clear(TColor32(0, 0, 0, 255));
  Frames(1, 10);
  // Red is deleted at its own place in the walk, between green and blue, and gets no update first.
  // Green is hidden but still updated.
  EXPECT_EQ(log, (std::vector<std::string>{"green 10", "deleted red", "blue 10", "white 10"}));
  EXPECT_EQ(actors.getActor("red"), nullptr);
  EXPECT_EQ(Pixel(90, 50), TColor32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(50, 90), TColor32(0, 0, 0, 255));
  EXPECT_TRUE(actors.addActor(new SquareActor(TRect(), red), "red", 0)) << "its name is free again";
}

// The store hosts the game over the level's screen and covers it: the
// level is drawn once a frame, by its host; once the host lets go of it the
// screen under draws it again.
TEST_F(HostedGameTest, AScreenUnderTheGamesHostLeavesTheDrawingToTheHost) {
  LevelScreen* under = OpenLevelScreen();
  int renders = 0;
  ASSERT_TRUE(game->hosted()->actorList().addActor(new CountingActor(&renders), "counter", 0));
  // Naming the screen itself as host must not stop it from drawing.
  game->hostWindow = under;
  Frames(2, 10);
  EXPECT_EQ(renders, 2) << "the level's own screen draws it";

  Push("store");
  LevelScreen* host = new LevelScreen();
  manager->GetTopModalWindow()->AdoptChild(host, true);
  host->SetWindowSize(kWidth, kHeight);
  InitFromStyle(host, "{}");
  game->hostWindow = host;
  renders = 0;
  Frames(3, 10);
  EXPECT_EQ(renders, 3) << "drawn by the host alone, once a frame";

  // The host is cleared before its modal is popped, so the game does not go on pointing at a
  // window whose modal is gone.
  game->hostWindow = nullptr;
  manager->PopModal("store");
  renders = 0;
  Frames(2, 10);
  EXPECT_EQ(renders, 2) << "with no host the screen under draws it again";
}

TEST_F(HostedGameTest, InputReachesTheLevelThroughTheGameAndNothingWithoutOne) {
  LevelScreen* window = OpenLevelScreen();
  EXPECT_TRUE(window->OnMouseDown(QL51::TPoint(12, 34)));
  EXPECT_TRUE(window->OnKeyDown('k', 0));
  EXPECT_EQ(game->hosted()->input, (std::vector<std::string>{"down 12,34", "key k"}));
  EXPECT_FALSE(window->OnMouseUp(QL51::TPoint(1, 1))) << "the level does not handle it";

  // Two separate gaps are tried: a game that has no level, then a window that has no game. Each
  // handler must report the input as not handled.
  game->level = nullptr;
  EXPECT_FALSE(window->OnMouseDown(QL51::TPoint(1, 1)));
  window->setGame(nullptr);
  EXPECT_FALSE(window->OnMouseDown(QL51::TPoint(1, 1)));
  EXPECT_FALSE(window->OnKeyUp('k'));
  EXPECT_FALSE(window->OnMouseLeave());
  Frames(1, 10);
  EXPECT_EQ(game->hosted()->updates.size(), 0u);
}

TEST_F(HostedGameTest, QuitWithoutALevelStillRequestsTermination) {
  game->level = nullptr;
  game->onQuit();
  EXPECT_TRUE(QL51::TPlatform::GetInstance()->IsExitRequested());
}

TEST_F(HostedGameTest, WindowScriptsCreateTheGameWindowByItsClassName) {
  ASSERT_TRUE(swtGameWindow::registerClass());
  Push("level");
  // The first call takes the table and the trailing parentheses call what it returns. A modal has
  // to be pushed beforehand, since the window is then looked up among the top modal's children.
  ASSERT_EQ(manager->GetScript()->DoLuaString("swtGameWindow{ name = 'stage', x = 5, y = 6, w = 100, h = 50 }()"), 0);
  QL51::TWindow* found = manager->GetTopModalWindow()->GetChildWindow("stage", -1);
  ASSERT_NE(found, nullptr);
  swtGameWindow* stage = found->GetCast<swtGameWindow>();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetWindowWidth(), 100);
  ASSERT_NE(swtApplication::mInstance->getGame(), nullptr);
  // The application does have a game here. Unlike LevelScreen, a window made by a script does not
  // pick it up by itself.
  EXPECT_EQ(stage->getGame(), nullptr) << "no game until the screen hosting a level sets it";
  EXPECT_FALSE(stage->OnMouseDown(QL51::TPoint(1, 1)));
  EXPECT_TRUE(stage->GetFlags() & QL51::TWindow::kTakesFocus);
}

}  // namespace
