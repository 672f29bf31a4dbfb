// The level screen and the dialogs over it on the real window manager: the
// HUD the level asks for, the season-finale banner, the end effects, the
// children a script lacks, the help book's pages and functions, the noise's
// frames, and the pause dialog's buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "gui/game_windows.h"
#include "gui/wnd_credits.h"
#include "gui/wnd_game.h"
#include "gui/wnd_help.h"
#include "gui/wnd_high_score.h"
#include "gui/wnd_noise.h"
#include "razu5/application/swt_settings.h"
#include "razu5/framework_widget_fixture.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/string_table_file.h"
#include "zv/game_state.h"
#include "zv/image_window.h"
#include "zv/platform.h"
#include "zv/string_table.h"
#include "zv/text_graphic.h"
#include "zv/text_window.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace game_screen_test {

// The closing brace must stay apart from any comma: an entry that uses this text ends in "} },",
// so its first "}," is the end of the whole entry. The drop helper further down cuts entries out
// at that mark.
const char kFont[] = "font = { '__DEFAULT', 20, Color(255, 255, 255) }";

// Returns one entry of a Lua table, trailing comma included, so entries can be joined in any
// order; Lua accepts the comma after the last one. The label says which font it wants through
// kFont.
std::string Label(const std::string& name, int x, int y) {
  return "swtCustomText { name = '" + name + "', x = " + std::to_string(x) + ", y = " + std::to_string(y) +
         ", w = 60, h = 30, " + kFont + " },";
}
// Each image starts as the 20 x 20 slate that SetUp puts in place, so a test can tell from a
// window's width whether its picture has been exchanged.
std::string ImageWindow(const std::string& name, int x, int y) {
  return "Bitmap { name = '" + name + "', image = 'user:slate', x = " + std::to_string(x) +
         ", y = " + std::to_string(y) + ", w = 20, h = 20 },";
}
// Only the x differs between buttons; all of them sit at y = 300 and are 40 wide, so callers space
// them at least 50 apart to keep them from overlapping.
std::string Button(const std::string& name, int x) {
  return "swtCustomButton { name = '" + name + "', x = " + std::to_string(x) + ", y = 300, w = 40, h = 40 },";
}

// Every child the level screen looks up, laid out as a script would.
std::string FullHud() {
  // The title as wide as the bar's, above the slates.
  std::string hud = "swtCustomText { name = 'txtGameEpisodie', x = 0, y = 0, w = 480, h = 30, " + std::string(kFont) + " },";
  // Slates and their labels are numbered from 1 and share a position: slate 1 is at x = 30 and
  // slate 8 at x = 240, which leaves x = 300 free for the top slate.
  for (int i = 1; i <= 8; ++i) {
    hud += ImageWindow("bmpGameSlate" + std::to_string(i), i * 30, 40) + Label("txtGameSlate" + std::to_string(i), i * 30, 40);
  }
  // The season-finale image starts at 200, 100. The banner test measures its travel from exactly
  // that point, so moving it here means changing the numbers there.
  hud += ImageWindow("bmpGameSlateTop", 300, 40) + Label("txtGameSlateTop", 300, 40) + Label("txtGameScoreValue", 400, 0) +
         Label("txtGameGoal", 500, 0) + Button("btnGamePause", 0) + Button("btnGameSkip", 100) +
         ImageWindow("bmpGameSeasonFinale", 200, 100) + ImageWindow("bmpGameBaseHud", 0, 200) + Label("txtPoints", 0, 250);
  return hud;
}

// Puts the game behind the real window classes and offers short readers for what a window shows.
// The help and noise fixtures below derive from it and add only what their own windows need.
class GameScreenTest : public zvtest::FrameworkWidgetFixture {
 protected:
  // The pictures are added before the base SetUp runs; the window classes and the game come after
  // it, because both need the application. The three slates have different widths on purpose: 20
  // plain, 24 complete, 26 selected. The tests identify the picture by that width alone.
  void SetUp() override {
    images.push_back(Solid("slate", 20, 20, QL51::TColor32(0xFF808080u)));
    images.push_back(Solid("hud_slate_complete", 24, 22, QL51::TColor32(0xFF00FF00u)));
    images.push_back(Solid("hud_slate_select", 26, 28, QL51::TColor32(0xFF00FFFFu)));
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
    game = new gmSpindrell();
    app->setGame(game);
  }

  // Wraps the children in a wndGame entry and opens it as the modal that PopModal('dialog')
  // closes. The children must be empty or a run of complete entries, since the closing brace
  // follows them directly.
  wndGame* OpenGame(const std::string& children) {
    OpenDialog("wndGame { name = 'wndGame', x = 0, y = 0, w = 960, h = 640, " + children + " }");
    return Find<wndGame>("wndGame");
  }
  // The widget has to exist: the result of Find is used without a check, here and in Visible.
  // Tests that leave a child out must not ask for it by these helpers.
  std::string Text(const char* name) { return Find<swtCustomText>(name)->getText().get_utf8(); }
  // Reads the window's own flag only. A child of a hidden page still counts as visible here unless
  // its own flag was cleared too.
  bool Visible(const char* name) { return (Find<QL51::TWindow>(name)->GetFlags() & QL51::TWindow::kVisible) != 0; }
  QL51::TImage* Slate(int i) { return Find<QL51::TImage>(("bmpGameSlate" + std::to_string(i)).c_str()); }

  gmSpindrell* game = nullptr;
};

TEST_F(GameScreenTest, TheScreenHostsTheApplicationsGameAndLetsItGoWithTheScreen) {
  wndGame* screen = OpenGame(FullHud());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->getGame(), game);
  EXPECT_EQ(game->hostWindow, screen);
  // Popping alone is not the end of the check: the frames that follow let the window manager
  // finish with the screen before the game's host pointer is read.
  ASSERT_TRUE(Lua("PopModal('dialog')"));
  Frames(2, 16);
  EXPECT_EQ(game->hostWindow, nullptr);
}

// Walks the scene number through its three kinds of position: the first slate, a middle one, and
// one past the last slate. The width tells the picture, and the label's size changes with it: 40
// units when selected, 30 when complete.
TEST_F(GameScreenTest, TheSlateBeforeTheSceneIsCompleteTheScenesIsSelectedAndTheTopSlateCounts) {
  OpenGame(FullHud());
  wndGame* screen = Find<wndGame>("wndGame");
  screen->setSceneValue(1);
  EXPECT_EQ(Slate(1)->GetWindowWidth(), 26) << "slate 1 selected";
  EXPECT_EQ(Slate(2)->GetWindowWidth(), 20);
  EXPECT_EQ(Find<swtCustomText>("txtGameSlate1")->getSize(), static_cast<int>(TUnit(40)));
  screen->setSceneValue(2);
  EXPECT_EQ(Slate(1)->GetWindowWidth(), 24) << "slate 1 complete";
  EXPECT_EQ(Slate(2)->GetWindowWidth(), 26) << "slate 2 selected";
  EXPECT_EQ(Find<swtCustomText>("txtGameSlate1")->getSize(), static_cast<int>(TUnit(30)));
  // Scene 9 has no slate of its own, as there are eight. The slate before it, 9 - 1 = 8, is still
  // marked complete, and the top slate shows the number itself.
  screen->setSceneValue(9);
  EXPECT_EQ(Slate(8)->GetWindowWidth(), 24) << "slate 8 complete, none selected";
  EXPECT_EQ(Text("txtGameSlateTop"), "9");

  struct Total {
    int total, shown;
  };
  // A total of 12 shows the eight slates there are, and 0 hides them all. The totals rise from 0,
  // so slates hidden by one total must be shown again by a later one.
  for (const Total& t : {Total{0, 0}, Total{3, 3}, Total{8, 8}, Total{12, 8}}) {
    screen->setSceneTotal(t.total);
    for (int i = 1; i <= 8; ++i) {
      const std::string slate = std::to_string(i);
      EXPECT_EQ(Visible(("bmpGameSlate" + slate).c_str()), i <= t.shown) << t.total << " slate " << i;
      EXPECT_EQ(Visible(("txtGameSlate" + slate).c_str()), i <= t.shown) << t.total << " slate " << i;
    }
  }
}

TEST_F(GameScreenTest, TheHudShowsScoreGoalAndEpisodeAndTheExpertWordingOnceReached) {
  wndGame* screen = OpenGame(FullHud());
  screen->setScoreValue(1234);
  EXPECT_EQ(Text("txtGameScoreValue"), "1234");
  screen->setGoalValue(400);
  const std::string goal = app->getStringFromTable("txtGameGoal").get_utf8();
  EXPECT_EQ(Text("txtGameGoal"), goal + " 400");
  // The expert goal ahead while the score is under it; met once the score
  // stands at it or above, and ahead again if the score falls back.
  screen->setScoreValue(650);
  // The score is already 650 here, so the screen has to compare it with the new goal at once: 650
  // is under 700, and the goal is shown as still ahead.
  screen->setExpertMode(700);
  const std::string expert = app->getStringFromTable("txtGameExpert").get_utf8();
  EXPECT_EQ(Text("txtGameGoal"), expert + " 700");
  EXPECT_EQ(screen->goalValue(), 700);
  // Equality counts as reached: 700 against 700 gives the wording for a met goal.
  screen->setScoreValue(700);
  EXPECT_EQ(Text("txtGameGoal"), app->getStringFromTable("txtGameExpertMet").get_utf8());
  // Asking for the expert goal again must not put the wording back to "ahead" while the score
  // still stands at 700.
  screen->setExpertMode(700);
  EXPECT_EQ(Text("txtGameGoal"), app->getStringFromTable("txtGameExpertMet").get_utf8());
  screen->setScoreValue(690);
  EXPECT_EQ(Text("txtGameGoal"), expert + " 700");
  // The level as the map names it: its studio and its number there.
  zvtest::WriteFile(services->UserDir() + "/names.xml",
                    zvtest::StringTableFile(
                        {{"lblMetamapVenueName2", "Courtroom studio"}, {"game_level_name", "%1%, level %2%"}}));
  // The names have to be merged before updateEpisodieValue, which looks them up. The file is
  // written to the user directory and read back under its "user:" name.
  ASSERT_TRUE(QL51::TPlatform::GetInstance()->GetStringTable()->MergeStringTable("user:names.xml"));
  // Both numbers count from 0 in the game and from 1 on the screen: location 1 takes the name
  // lblMetamapVenueName2, and level index 2 reads as level 3.
  game->locationData.id = 1;
  game->levelIndex = 2;
  screen->updateEpisodieValue();
  EXPECT_EQ(Text("txtGameEpisodie"), "Courtroom studio, level 3");
  screen->enableButtons(false);
  // Disabling and hiding are separate flags. enableButtons is checked on kEnabled, the hide
  // methods below on kVisible.
  EXPECT_EQ(Find<QL51::TWindow>("btnGamePause")->GetFlags() & QL51::TWindow::kEnabled, 0u);
  screen->enableButtons(true);
  screen->hideSkip();
  EXPECT_FALSE(Visible("btnGameSkip"));
  EXPECT_TRUE(Visible("btnGamePause"));
  screen->hideButtons();
  EXPECT_FALSE(Visible("btnGamePause"));
  // Ending the game mode brings the skip button back although hideSkip hid it just before, while
  // the score, goal, title, points, base and banner all go.
  screen->endGameMode();
  EXPECT_TRUE(Visible("btnGameSkip"));
  for (const char* hidden : {"txtGameEpisodie", "txtGameGoal", "txtGameScoreValue", "txtPoints", "bmpGameBaseHud",
                             "bmpGameSeasonFinale"}) {
    EXPECT_FALSE(Visible(hidden)) << hidden;
  }
}

// The banner moves by elapsed time, so its end position must not depend on how the time is cut
// into frames. The same uneven steps are used on the way down and on the way up.
TEST_F(GameScreenTest, TheSeasonFinaleBannerEndsFiftyGameUnitsLowerHoweverUnevenTheFrames) {
  wndGame* screen = OpenGame(FullHud());
  QL51::TImage* banner = Find<QL51::TImage>("bmpGameSeasonFinale");
  screen->setSeasonFinale();
  EXPECT_EQ(screen->seasonFinaleTime(), 2000);
  // The steps add up to 2723 ms against a movement of 2000. The first six make 1507, so the 1200
  // ms frame runs well past the end: the remaining time must stop at 0 and the banner at its
  // target, not beyond it.
  for (unsigned step : {7u, 333u, 16u, 900u, 1u, 250u, 1200u, 16u}) Frames(1, step);
  EXPECT_EQ(screen->seasonFinaleTime(), 0);
  EXPECT_EQ(banner->GetRect().left, 200);
  EXPECT_EQ(banner->GetRect().top, 100 + static_cast<int>(static_cast<float>(TGameUnitf(50))));
  // Further frames after the end must not move it on.
  Frames(3, 100);
  EXPECT_EQ(banner->GetRect().top, 100 + static_cast<int>(static_cast<float>(TGameUnitf(50))));
  // It stays its moment, then goes back up the way it came, off the top
  // bar's slates, and stays there.
  Frames(27, 100);
  EXPECT_EQ(banner->GetRect().top, 100 + static_cast<int>(static_cast<float>(TGameUnitf(50))));
  for (unsigned step : {7u, 333u, 16u, 900u, 1u, 250u, 1200u, 16u}) Frames(1, step);
  EXPECT_EQ(banner->GetRect().top, 100);
  Frames(3, 100);
  EXPECT_EQ(banner->GetRect().top, 100);
}

// Each location has its own number of figures, and the list of effects holds one entry more for
// the template: location 0 gives 3 + 1 = 4, location 4 gives 24 + 1 = 25. The two end effects
// exclude each other, so whichever is started first decides.
TEST_F(GameScreenTest, TheLevelWonAudienceGrowsWithTheLocationAndEitherEndEffectStartsOnce) {
  struct Audience {
    int location, figures;
  };
  for (const Audience& a : {Audience{0, 3}, Audience{1, 7}, Audience{2, 12}, Audience{3, 17}, Audience{4, 24}}) {
    // Set before the screen is opened and the effects are started, so that either may read it.
    game->locationData.id = a.location;
    wndGame* screen = OpenGame(FullHud());
    screen->startFlashEffects();
    EXPECT_TRUE(screen->effectsStarted());
    // The hidden template first, then the figures.
    EXPECT_EQ(screen->effects().size(), static_cast<size_t>(a.figures + 1)) << a.location;
    clsObject* veil = screen->veil();
    EXPECT_TRUE(veil);
    // Neither the other effect nor a second start of the same one may replace the veil or add
    // figures; the same pointer and the same count show that.
    screen->startShutdown();
    screen->startFlashEffects();
    EXPECT_EQ(screen->veil(), veil);
    EXPECT_EQ(screen->effects().size(), static_cast<size_t>(a.figures + 1)) << a.location;
    Frames(2, 16);
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
  // The other order. The location is still 4 from the loop, where a won level would bring 24
  // figures, so an empty list shows that the shutdown kept them out.
  wndGame* screen = OpenGame(FullHud());
  screen->startShutdown();
  EXPECT_TRUE(screen->veil());
  EXPECT_TRUE(screen->effects().empty());
  screen->startFlashEffects();
  EXPECT_TRUE(screen->effects().empty());
}

TEST_F(GameScreenTest, EachChildTheScriptLacksIsNamedAndTheScreenWorksWithoutIt) {
  // Has to exist before the screen is opened, so that the lines about the children are caught as
  // they are looked up.
  zvtest::DebugCapture capture;
  // No season-finale image, no third slate, no skip button.
  std::string hud = FullHud();
  // Takes out the whole entry of that child.
  auto drop = [&hud](const std::string& name) {
    // The names are passed with their quotes, so only the exact name matches. The entry starts
    // after the last "}," before the name, or at 0 for the first entry, and runs through the next
    // "},". An ASSERT in here leaves only the lambda, not the test.
    const size_t at = hud.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    size_t start = hud.rfind("},", at);
    start = start == std::string::npos ? 0 : start + 2;
    hud.erase(start, hud.find("},", at) + 2 - start);
  };
  drop("'bmpGameSeasonFinale'");
  drop("'bmpGameSlate3'");
  drop("'btnGameSkip'");
  wndGame* screen = OpenGame(hud);
  ASSERT_TRUE(screen);
  // A line counts only if it has both the child's name in double quotes and the window's class, so
  // that a reader of the log knows which screen lacks what.
  for (const char* missing : {"\"bmpGameSeasonFinale\"", "\"bmpGameSlate3\"", "\"btnGameSkip\""}) {
    bool named = false;
    for (const std::string& line : capture.Lines()) {
      named = named || (line.find(missing) != std::string::npos && line.find("wndGame") != std::string::npos);
    }
    EXPECT_TRUE(named) << missing;
  }
  // The counterpart: a child that is there must not be reported.
  bool other = false;
  for (const std::string& line : capture.Lines()) other = other || line.find("\"bmpGameSlate2\"") != std::string::npos;
  EXPECT_FALSE(other);
  // Everything that would use them passes them over.
  screen->setSeasonFinale();
  screen->setSceneTotal(8);
  // Scene 3 would select the missing slate, and scene 4 would then mark it complete, so both uses
  // of slate 3 are tried.
  screen->setSceneValue(3);
  screen->setSceneValue(4);
  screen->enableButtons(true);
  screen->hideButtons();
  screen->hideSkip();
  screen->endGameMode();
  // Lets 1500 ms pass with the finale started, so that the movement also runs without its image.
  Frames(3, 500);
  EXPECT_EQ(Text("txtGameSlateTop"), "4");
}

// ---- Help

class HelpTest : public GameScreenTest {
 protected:
  std::string Page(int n) {
    // The image lies inside the page's window, so a test can check that turning a page changes the
    // children's own flags as well as the page's.
    return "Window { name = 'winHelpPage" + std::to_string(n) + "', x = 0, y = 0, w = 100, h = 100," +
           " Bitmap { name = 'bmpInside" + std::to_string(n) + "', image = 'user:slate', x = 0, y = 0, w = 10, h = 10 } },";
  }
  // Reads the value the help window publishes in the library's game state: "1" while the book is
  // open and "0" once it has closed.
  std::string State(const char* name) { return QL51::TGameState::GetInstance()->GetState(name).get_utf8(); }
  bool Enabled(const char* name) { return (Find<QL51::TWindow>(name)->GetFlags() & QL51::TWindow::kEnabled) != 0; }
};

// Pages 1, 2, 3 and 5 are given. The count stops at the missing 4, so page 5 does not belong to
// the book. Pages are numbered from 1 in the script, but currentPage counts from 0: index 2 is
// winHelpPage3.
TEST_F(HelpTest, PagesRunToTheFirstMissingNumberAndTheButtonsStopAtBothEnds) {
  OpenDialog("wndHelp { name = 'wndHelp', x = 0, y = 0, w = 400, h = 400, " + Page(1) + Page(2) + Page(3) + Page(5) +
             Button("btnHelpPrev", 0) + Button("btnHelpNext", 100) + " }");
  wndHelp* help = Find<wndHelp>("wndHelp");
  ASSERT_TRUE(help);
  EXPECT_EQ(State("HelpScreenTime"), "1");
  EXPECT_EQ(help->pageCount(), 3);
  EXPECT_TRUE(Visible("winHelpPage1"));
  EXPECT_FALSE(Visible("winHelpPage2"));
  EXPECT_FALSE(Enabled("btnHelpPrev"));
  EXPECT_TRUE(Enabled("btnHelpNext"));
  // Two turns at once are one (a double tap); turns a moment apart each turn.
  ASSERT_TRUE(Lua("gfn_helpNextPage() gfn_helpNextPage()"));
  EXPECT_EQ(help->currentPage(), 1);
  // 20 frames of 16 ms are 320 ms, long enough for the next turn not to be taken as part of a
  // double tap. Without this wait the following call would be ignored.
  Frames(20, 16);
  ASSERT_TRUE(Lua("gfn_helpNextPage()"));
  EXPECT_EQ(help->currentPage(), 2);
  EXPECT_FALSE(Visible("winHelpPage1"));
  EXPECT_TRUE(Visible("winHelpPage3"));
  EXPECT_TRUE(Visible("bmpInside3"));
  EXPECT_FALSE(Visible("bmpInside2"));
  EXPECT_TRUE(Enabled("btnHelpPrev"));
  EXPECT_FALSE(Enabled("btnHelpNext"));
  // Past the last page nothing moves.
  Frames(20, 16);
  // The call itself still succeeds at the last page; only the page stays. The wait before it makes
  // sure that the end of the book stops it and not the double-tap rule.
  ASSERT_TRUE(Lua("gfn_helpNextPage()"));
  EXPECT_EQ(help->currentPage(), 2);
  Frames(20, 16);
  ASSERT_TRUE(Lua("gfn_helpPrevPage()"));
  EXPECT_EQ(help->currentPage(), 1);
  EXPECT_TRUE(Visible("bmpInside2"));
}

// With no page at all, both ends of the book coincide, so both buttons are off, yet the two
// functions can still be called while the window lives.
TEST_F(HelpTest, ABookWithoutPagesDisablesBothButtonsAndItsFunctionsGoWithIt) {
  OpenDialog("wndHelp { name = 'wndHelp', x = 0, y = 0, w = 400, h = 400, " + Button("btnHelpPrev", 0) +
             Button("btnHelpNext", 100) + " }");
  EXPECT_FALSE(Enabled("btnHelpPrev"));
  EXPECT_FALSE(Enabled("btnHelpNext"));
  ASSERT_TRUE(Lua("gfn_helpNextPage() gfn_helpPrevPage()"));
  ASSERT_TRUE(Lua("PopModal('dialog')"));
  Frames(2, 16);
  EXPECT_EQ(State("HelpScreenTime"), "0");
  // The functions are gone: a call is a Lua error and nothing else.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(Lua("gfn_helpNextPage()"));
  EXPECT_FALSE(Lua("gfn_helpPrevPage()"));
  // Checks the globals themselves: the type of each is "nil", and the two joined make "nilnil". A
  // function left behind that merely failed would not pass.
  ASSERT_TRUE(Lua("kind = type(gfn_helpNextPage) .. type(gfn_helpPrevPage)"));
  EXPECT_EQ(Global("kind"), "nilnil");
}

// ---- Noise

class NoiseTest : public GameScreenTest {
 protected:
  // The style comes first and gets its comma here, so it must be at least one field and must not
  // end in a comma.
  wndNoise* Open(const std::string& style) {
    OpenDialog("wndNoise { name = 'wndNoise', x = 0, y = 0, w = 400, h = 400, " + style + "," +
               ImageWindow("bmpNoise01", 0, 0) + ImageWindow("bmpNoise02", 0, 0) + ImageWindow("bmpControlOn", 0, 0) +
               ImageWindow("bmpControlOff", 0, 0) + " }");
    return Find<wndNoise>("wndNoise");
  }
  // Stands in for the window whose buttons the noise blocks, and keeps every call in order. The
  // noise calls it again when it ends, so it must outlive the playing; the tests therefore declare
  // it in the same scope as the frames they run.
  struct Container {
    std::vector<bool> calls;
    void enableButtons(bool on) { calls.push_back(on); }
  };
};

// Setting the container during the noise disables the buttons at once, and the end of the noise
// enables them, so the record must read false, true with nothing in between.
TEST_F(NoiseTest, SixFramesAlternateTheImagesThenTheControlOffShowsAndTheButtonsComeBack) {
  wndNoise* noise = Open("frames = 6, frametime = 33");
  ASSERT_TRUE(noise);
  Container container;
  noise->setContainer(&container);
  EXPECT_EQ(container.calls, std::vector<bool>{false});
  std::vector<std::string> shown;
  // Steps of 20 ms are shorter than the 33 ms frame time, so each picture is seen at least once.
  // The limit of 20 rounds makes a noise that never ends fail instead of hanging the test.
  for (int i = 0; i < 20 && noise->isPlaying(); ++i) {
    Frames(1, 20);
    shown.push_back(Visible("bmpNoise01") ? "1" : Visible("bmpNoise02") ? "2" : "-");
  }
  EXPECT_FALSE(noise->isPlaying());
  EXPECT_EQ(noise->shownFrames(), 6);
  EXPECT_TRUE(Visible("bmpControlOff"));
  EXPECT_FALSE(Visible("bmpControlOn"));
  EXPECT_EQ(container.calls, (std::vector<bool>{false, true}));
  // Five changes of image, none sooner than 33 ms after the one before.
  int changes = 0;
  // The two images alternate, so each new frame shows as a change: six frames make five. The last
  // entry, where neither image is visible, is "-" and is not counted.
  for (size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1] && shown[i] != "-";
  EXPECT_EQ(changes, 5);
  // Once the noise is over there would be no later call to enable the buttons again, so a
  // container set now must not be disabled.
  noise->setContainer(&container);
  EXPECT_EQ(container.calls.size(), 2u) << "not blocked when not playing";
}

TEST_F(NoiseTest, StyleValuesOutOfRangeAreHeldSoThatTheNoiseEndsAndTheButtonsComeBack) {
  struct Case {
    // The style is put into the script as it stands. frames is the number expected to be shown,
    // and line is the message expected in the log, or null when nothing is to be said.
    const char* style;
    int frames;
    const char* line;
  };
  const Case cases[] = {
      // No frame time would make every frame due at once, or none ever.
      {"frames = 6, frametime = 0", 6, "\"frametime\" 0 is read as 1"},
      {"frames = 6", 6, "\"frametime\" 0 is read as 1"},
      {"frames = 1e9, frametime = 33", 60, "\"frames\" 1000000000 is read as 60"},
      {"frames = 6, frametime = 1e9", 6, "\"frametime\" 1000000000 is read as 1000"},
      // No frames: the noise ends at its first advance.
      {"frametime = 33", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    zvtest::DebugCapture capture;
    wndNoise* noise = Open(c.style);
    ASSERT_TRUE(noise);
    Container container;
    noise->setContainer(&container);
    // At most 200 steps of 200 ms, that is 40 s. The longest frame time allowed needs about 6 x
    // 1000 ms, and 60 frames at one per step take 12 s, so every case has room to end.
    for (int i = 0; i < 200 && noise->isPlaying(); ++i) Frames(1, 200);
    EXPECT_FALSE(noise->isPlaying());
    EXPECT_EQ(noise->shownFrames(), c.frames);
    EXPECT_TRUE(Visible("bmpControlOff"));
    EXPECT_EQ(container.calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(capture.Count("wndNoise:"), c.line ? 1u : 0u) << capture.Text();
    if (c.line) {
      EXPECT_TRUE(capture.Contains(c.line)) << capture.Text();
    }
    // Closed inside the loop, while the container still exists, and before the next case opens a
    // window of the same name.
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
}

// ---- Credits

TEST_F(GameScreenTest, ACreditsWindowTallerThanATextPictureIsLaidOutInTheLargestOne) {
  zvtest::DebugCapture capture;
  // At a font size of 8, the height asked for would take 12,500,000 line breaks. The window must
  // fall back to the largest side instead of refusing or building that text.
  OpenDialog("wndCredits { name = 'wndCredits', x = 0, y = 0, w = 800, h = 100000000, time = 6000, "
             "slotheight = 640, fontsize = 8 }");
  wndCredits* credits = Find<wndCredits>("wndCredits");
  ASSERT_TRUE(credits);
  EXPECT_FALSE(credits->isRefused());
  // One break and the closing ones of the largest box.
  EXPECT_EQ(credits->getText(), std::string(1 + kCreditsSideMax / 8, '\n'));
  // The message must come once, not per line or per attempt.
  EXPECT_EQ(capture.Count("wndCredits: the window is 800 x "), 1u) << capture.Text();
  Frames(2, 16);
}

// ---- High scores

TEST_F(GameScreenTest, AListCountOutOfRangeIsSaidAndHeldToTheRowsTheScreenHas) {
  // The labels decide how many rows the screen has: three sets, numbered 0 to 2, so 3 is the most
  // any ListCount can show.
  std::string rows;
  for (int r = 0; r < 3; ++r) {
    for (const char* label : {"lblHighScorePlayer", "lblHighScorePlayerLocation", "lblHighScorePlayerLevel",
                              "lblHighScorePlayerScore"}) {
      rows += "Text { name = '" + std::string(label) + std::to_string(r) + "', label = '#', x = 0, y = " +
              std::to_string(r * 40) + ", w = 200, h = 30, " + kFont + " },";
    }
  }
  // Counts past the rows, past an int or infinite show every row; counts
  // below 0, not a number or no number at all show none. Each is said
  // once, with the script's own value.
  const struct {
    // A Lua expression, pasted unquoted into the script, so 1/0 and 0/0 are computed by Lua and
    // 'many' arrives as a string. The text '2' is accepted as the number 2.
    const char* count;
    int rows;
    // A part of the expected message, or null for a valid count. The 0/0 case leaves the value
    // out, since the printed form of a NaN differs between platforms.
    const char* line;
  } cases[] = {
      {"1e9", 3, "wndHighScore: \"ListCount\" 1000000000, but the screen has labels for 3 rows; 3 are shown"},
      {"2^31", 3, "wndHighScore: \"ListCount\" 2147483648, but the screen has labels for 3 rows"},
      {"1/0", 3, "wndHighScore: \"ListCount\" inf, but the screen has labels for 3 rows"},
      {"-5", 0, "wndHighScore: \"ListCount\" -5 is not a count of rows; none are shown"},
      {"-2^31", 0, "wndHighScore: \"ListCount\" -2147483648 is not a count of rows"},
      {"0/0", 0, "is not a count of rows; none are shown"},
      {"'many'", 0, "wndHighScore: \"ListCount\" \"many\" is not a count of rows; none are shown"},
      {"true", 0, "wndHighScore: \"ListCount\" a boolean is not a count of rows"},
      {"'2'", 2, nullptr},
      {"2", 2, nullptr},
  };
  for (const auto& c : cases) {
    zvtest::DebugCapture capture;
    OpenDialog(std::string("wndHighScore { name = 'wndHighScore', x = 0, y = 0, w = 960, h = 640, ListCount = ") +
               c.count + ", " + rows + " }");
    wndHighScore* screen = Find<wndHighScore>("wndHighScore");
    ASSERT_TRUE(screen) << c.count;
    EXPECT_EQ(screen->getRowCount(), c.rows) << c.count;
    EXPECT_EQ(capture.Count("wndHighScore:"), c.line ? 1u : 0u) << capture.Text();
    if (c.line) {
      EXPECT_EQ(capture.Count(c.line), 1u) << capture.Text();
    }
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
  // Read while the window library reads a screen file, the line names it.
  zvtest::DebugCapture capture;
  // The global is set only around this one opening and cleared afterwards, so that it marks just
  // the time in which the file is being read.
  ASSERT_TRUE(Lua("gScreenFile = 'scripts/highscore.lua'"));
  OpenDialog("wndHighScore { name = 'wndHighScore', x = 0, y = 0, w = 960, h = 640, ListCount = 'many', " + rows + " }");
  ASSERT_TRUE(Lua("gScreenFile = nil"));
  EXPECT_EQ(capture.Count("wndHighScore: \"ListCount\" \"many\" in scripts/highscore.lua is not a count of rows; "
                          "none are shown"),
            1u)
      << capture.Text();
}

// A name too long for its column is set smaller and, when even the
// smallest size is too wide, shortened, on the row's one line; a short one
// is shown as typed.
TEST_F(GameScreenTest, AHighScoreNameIsFittedToItsColumnNeverDropped) {
  // All three have the same score, and the list is expected in the order in which they were
  // created. The score goes to the current user, so it has to be set right after each one is made.
  for (const char* name : {"WWWWWWWWWWWWWWWW", "Maximiliana Wolf", "Jo"}) {
    app->getSettings()->createNewUser(name);
    app->getSettings()->setCurrentUserInt("SETTING_HIGHSCORE_LEVEL_0_0", 500);
  }
  std::string rows;
  for (int r = 0; r < 3; ++r) {
    for (const char* label : {"lblHighScorePlayer", "lblHighScorePlayerLocation", "lblHighScorePlayerLevel",
                              "lblHighScorePlayerScore"}) {
      rows += "Text { name = '" + std::string(label) + std::to_string(r) + "', label = '#', x = 0, y = " +
              std::to_string(r * 40) + ", w = 160, h = 30, " + kFont + " },";
    }
  }
  OpenDialog("wndHighScore { name = 'wndHighScore', x = 0, y = 0, w = 960, h = 640, ListCount = 3, " + rows + " }");
  // Only beginnings are compared. The widest name must be at size 12, the middle one at some
  // smaller size than its label's, and the short one without a font tag at all.
  const char* const shown[] = {"1. <font size='12'>WWWWWW", "2. <font size='", "3. Jo"};
  for (int r = 0; r < 3; ++r) {
    QL51::TText* label = Find<QL51::TText>(("lblHighScorePlayer" + std::to_string(r)).c_str());
    ASSERT_TRUE(label) << r;
    const std::string text = label->GetText().get_utf8();
    EXPECT_EQ(text.compare(0, std::strlen(shown[r]), shown[r]), 0) << text;
    const QL51::TTextGraphic* graphic = label->GetTextGraphic();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->GetLineCount(), 1) << text;
    QL51::TRect bounds;
    // Measures the text as laid out, at scale 1, against the column's width of 160. The tag alone
    // would not prove that the name fits.
    graphic->GetTextBounds(&bounds, 1.0f);
    EXPECT_LE(bounds.right - bounds.left, 160) << text;
  }
  // The widest name, shortened at the smallest size, ends in dots.
  const std::string widest = Find<QL51::TText>("lblHighScorePlayer0")->GetText().get_utf8();
  // The dots must stand before the closing tag, so they are drawn at the reduced size along with
  // the name.
  EXPECT_NE(widest.find("...</font>"), std::string::npos) << widest;
}

// ---- Pause

TEST_F(GameScreenTest, APlayerBeforeTheFirstLevelIsPassedCannotLeaveForTheMap) {
  // A new profile has passed no level yet, which is the state the first half of the test needs.
  app->getSettings()->createNewUser("Ann");
  const std::string pause = "wndPause { name = 'wndPause', x = 0, y = 0, w = 400, h = 400, " +
                            Button("btnPauseMap", 0) + Button("btnPauseRestart", 100) + " }";
  OpenDialog(pause);
  EXPECT_EQ(Find<QL51::TWindow>("btnPauseMap")->GetFlags() & QL51::TWindow::kEnabled, 0u);
  EXPECT_NE(Find<QL51::TWindow>("btnPauseRestart")->GetFlags() & QL51::TWindow::kEnabled, 0u);
  ASSERT_TRUE(Lua("PopModal('dialog')"));
  Frames(1, 16);
  // The dialog is closed before the progress changes and opened anew afterwards, so the button is
  // checked on a dialog that was built with the new progress. Restart needs no progress and is
  // enabled from the start.
  game->getPlayer()->setMaxLevel(0, 1);
  OpenDialog(pause);
  EXPECT_NE(Find<QL51::TWindow>("btnPauseMap")->GetFlags() & QL51::TWindow::kEnabled, 0u);
}

}  // namespace game_screen_test
