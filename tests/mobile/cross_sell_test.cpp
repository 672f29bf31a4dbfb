// The cross-promotion panel made by a script in a test screen on the real
// window manager, its window animation on a fixed platform clock, its
// drawing read back from the offscreen renderer, its report to the
// game-state registry and the Lua functions that drive it.
#include "crosssell/cross_sell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "engine/window_fixture.h"
#include "utilities/ui_utilities.h"
#include "zv/game_state.h"
#include "zv/platform.h"
#include "zv/text_window.h"

namespace {

unsigned gNowMs = 0;
unsigned FixedNow() { return gNowMs; }

// Every state the registry offers its handlers, as "key=value".
std::vector<std::string> gStates;

class StateRecorder : public TGameStateHandler {
 public:
  bool SetState(const char* key, const char* value) override {
    gStates.push_back(std::string(key) + "=" + value);
    return false;
  }
};

// A panel's layout: the tab's text, the two arrows and the ad frame.
const char kLayout[] = R"(
  Text { name = "MoreGamesText", label = "#More games", x = 20, y = 10, w = 200, h = 40 },
  Window { name = "SliderArrowOpen", x = 230, y = 5, w = 10, h = 10 },
  Window { name = "SliderArrowClose", x = 230, y = 5, w = 10, h = 10 },
  Window { name = "admobframe", x = 0, y = 60, w = 100, h = 20 },
)";

// Screen rows at x = 300, where no child of the panel lies.
const int kColumn = 300;
const unsigned kBody = 0x666666, kLine = 0x999999, kScreen = 0x000000;

class CrossSellTest : public zvtest::WindowFixture {
 protected:
  void SetUp() override {
    gNowMs = 1000;
    QL51::zvSetMsSinceStartSource(&FixedNow);
    WindowFixture::SetUp();
    TCrossSell::Register();
    QL51::TGameState::RegisterHandler(new StateRecorder());
    gStates.clear();
    modal = Push("screen");
  }
  void TearDown() override {
    QL51::TGameState::Delete();
    WindowFixture::TearDown();
    QL51::zvSetMsSinceStartSource(nullptr);
    for (const char* key : {"portraitorientation", "game"}) QL51::TPlatform::SetConfig(key, "");
  }

  // A panel of the given size made by the screen's script, with the layout's
  // children or the ones given.
  TCrossSell* MakePanel(const char* name, int width, int height, const std::string& children = kLayout) {
    manager->DoLuaString(modal, ("MakeDialog { CrossSell { name = '" + std::string(name) + "', x = 0, y = 0, w = " +
                                 std::to_string(width) + ", h = " + std::to_string(height) + ", " + children + " } }")
                                    .c_str());
    QL51::TWindow* window = modal->GetChildWindow(name, 1);
    return window ? window->GetCast<TCrossSell>() : nullptr;
  }
  void Lua(const std::string& text) { manager->GetScript()->DoLuaString(text.c_str()); }
  bool LuaBool(const std::string& expression) {
    Lua("gResult = (" + expression + ") and 1 or 0");
    return manager->GetScript()->GetGlobalNumber("gResult") != 0;
  }
  // Time passes and the frame's update runs the panel's animation.
  void Step(unsigned ms) {
    gNowMs += ms;
    manager->Update();
  }
  // The screen window fills the frame with black first.
  unsigned PixelAt(int x, int y) {
    manager->DrawStack();
    return Pixel(x, y).value & 0xFFFFFF;
  }
  int Count(const std::string& state) {
    int n = 0;
    for (const std::string& s : gStates) n += s == state ? 1 : 0;
    return n;
  }

  zvtest::TTestModal* modal = nullptr;
};

TEST_F(CrossSellTest, ATabPressSlidesThePanelOpenInSevenTenthsOfASecond) {
  TCrossSell* panel = MakePanel("xsell", 320, 260);
  ASSERT_TRUE(panel);
  Step(0);
  const int minimized = panel->GetMinimizedY(), maximized = panel->GetMaximizedY();
  EXPECT_EQ(panel->GetRect().top, minimized);
  EXPECT_TRUE(LuaBool("IsCrossSellMinimized() and not IsCrossSellActive()"));
  // Left alone it stays down: nothing raises it by itself.
  Step(30000);
  EXPECT_EQ(panel->GetState(), TCrossSell::kMinimized);
  EXPECT_EQ(PixelAt(kColumn, maximized + 5), kScreen);
  EXPECT_EQ(PixelAt(kColumn, minimized + 5), kBody);

  Lua("PressedCrossSellTab()");
  EXPECT_EQ(panel->GetState(), TCrossSell::kOpening);
  EXPECT_EQ(panel->GetRect().top, minimized);
  Step(350);
  EXPECT_EQ(panel->GetRect().top, (minimized + maximized) / 2);
  // A press while it slides is ignored.
  Lua("PressedCrossSellTab()");
  EXPECT_EQ(panel->GetState(), TCrossSell::kOpening);
  EXPECT_TRUE(LuaBool("IsCrossSellActive() and not IsMaximized()"));
  // The arrow that shows is the opening one.
  EXPECT_TRUE(panel->GetChildWindow("SliderArrowOpen", 1)->GetFlags() & QL51::TWindow::kVisible);
  EXPECT_FALSE(panel->GetChildWindow("SliderArrowClose", 1)->GetFlags() & QL51::TWindow::kVisible);
  Step(350);
  EXPECT_EQ(panel->GetRect().top, maximized);
  EXPECT_TRUE(LuaBool("IsMaximized()"));

  // The grey body and its two separator lines, below the tab and the first
  // row, then below the second row.
  const int first = maximized + panel->GetTabHeight() + panel->GetRowHeight();
  const int second = first + panel->GetRowHeight();
  EXPECT_EQ(PixelAt(kColumn, maximized - 1), kScreen);
  EXPECT_EQ(PixelAt(kColumn, maximized + 5), kBody);
  EXPECT_EQ(PixelAt(kColumn, first - 1), kBody);
  EXPECT_EQ(PixelAt(kColumn, first), kLine);
  EXPECT_EQ(PixelAt(kColumn, first + 1), kLine);
  EXPECT_EQ(PixelAt(kColumn, first + 2), kBody);
  EXPECT_EQ(PixelAt(kColumn, second), kLine);
  EXPECT_EQ(PixelAt(kColumn, second + 2), kBody);

  // Minimizing slides it back; a long step finishes a slide at once.
  Lua("MinimizeCrosssell()");
  EXPECT_EQ(panel->GetState(), TCrossSell::kClosing);
  Step(1000);
  EXPECT_EQ(panel->GetRect().top, minimized);
  EXPECT_TRUE(LuaBool("IsCrossSellMinimized()"));
}

TEST_F(CrossSellTest, TheFirstPressIsReportedOncePerPanelAndEachOpeningIsCounted) {
  TCrossSell* panel = MakePanel("xsell", 320, 260);
  Step(0);
  Lua("PressedCrossSellTab()");
  EXPECT_EQ(gStates, (std::vector<std::string>{"begin-status=Cross Sell", "add-value=Access", "end-status=Cross Sell",
                                               "XSellPressedCount=1"}));
  Step(1000);
  // Closing is not counted; opening again is, without a second report.
  Lua("PressedCrossSellTab()");
  EXPECT_EQ(panel->GetState(), TCrossSell::kClosing);
  Step(1000);
  Lua("PressedCrossSellTab()");
  EXPECT_EQ(Count("begin-status=Cross Sell"), 1);
  EXPECT_EQ(QL51::TGameState::GetInstance()->GetState("XSellPressedCount"), "2");

  // A new panel reports its own first press.
  TCrossSell* second = MakePanel("xsell2", 320, 260);
  Step(0);
  ASSERT_EQ(TCrossSell::GetCurrent(), second);
  Lua("PressedCrossSellTab()");
  EXPECT_EQ(Count("begin-status=Cross Sell"), 2);
  EXPECT_EQ(QL51::TGameState::GetInstance()->GetState("XSellPressedCount"), "3");
}

TEST_F(CrossSellTest, TheLuaFunctionsDoNothingOnceThePanelIsGone) {
  TCrossSell* panel = MakePanel("xsell", 320, 260);
  Step(0);
  Lua("PressedCrossSellTab()");
  Step(1000);
  ASSERT_TRUE(LuaBool("IsMaximized()"));
  modal->OrphanChild(panel);
  delete panel;
  EXPECT_EQ(TCrossSell::GetCurrent(), nullptr);
  Lua("PressedCrossSellTab() MinimizeCrosssell() SetAdWindowVisible(true)");
  EXPECT_FALSE(LuaBool("IsMaximized() or IsCrossSellActive() or IsCrossSellMinimized() or IsCrossSellReduced()"));
}

TEST_F(CrossSellTest, ArrowsFollowTheTabTextAndStayPutWithoutIt) {
  TCrossSell* panel = MakePanel("xsell", 320, 260);
  QL51::TWindow* text = panel->GetChildWindow("MoreGamesText", 1);
  QL51::TRect bounds;
  text->GetCast<QL51::TText>()->GetTextBounds(&bounds);
  ASSERT_GT(bounds.right, 0);
  for (const char* arrow : {"SliderArrowOpen", "SliderArrowClose"}) {
    const QL51::TRect& rect = panel->GetChildWindow(arrow, 1)->GetRect();
    EXPECT_EQ(rect.left, 20 + bounds.right + Utilities::ScaleCoordinate(8)) << arrow;
    EXPECT_EQ(rect.top, 10 + bounds.top + Utilities::ScaleCoordinate(4)) << arrow;
  }
  // Hidden at set-up: the closing arrow and the ad frame.
  EXPECT_EQ(panel->GetChildWindow("SliderArrowClose", 1)->GetFlags() & QL51::TWindow::kVisible, 0u);
  EXPECT_EQ(panel->GetChildWindow("admobframe", 1)->GetFlags() & QL51::TWindow::kEnabled, 0u);
  EXPECT_NE(panel->GetChildWindow("SliderArrowOpen", 1)->GetFlags() & QL51::TWindow::kVisible, 0u);

  TCrossSell* bare = MakePanel("bare", 320, 260, "Window { name = 'SliderArrowOpen', x = 230, y = 5, w = 10, h = 10 }");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->GetChildWindow("SliderArrowOpen", 1)->GetRect().left, 230);
  EXPECT_EQ(bare->GetChildWindow("SliderArrowOpen", 1)->GetRect().top, 5);
}

// Two panels of different widths: each fills its own.
TEST_F(CrossSellTest, EachPanelDrawsItsOwnSize) {
  TCrossSell* narrow = MakePanel("narrow", 100, 260, "");
  TCrossSell* wide = MakePanel("wide", 320, 260, "");
  ASSERT_TRUE(narrow && wide);
  const int y = wide->GetMinimizedY() + 5;
  EXPECT_EQ(PixelAt(50, y), kBody);
  EXPECT_EQ(PixelAt(kColumn, y), kBody);
}

TEST_F(CrossSellTest, GeometryOfTheThreeLayouts) {
  const struct {
    const char* portrait;
    const char* game;
    int tab, row, minimized, reduced, maximized;
  } layouts[] = {
      {"0", "", 58, 64, 249 + 14, 249 + 14 - 64 + 34, 249 - 3 * 64 + 12},
      {"1", "", 176, 200, 960 - 176, 960 - 176 - 200, 960 - 2 * 200 - 176},
      {"0", "TallowmerSpindrell", 116, 128, 682 - 116, 682 - 116 - 128, 682 - 3 * 128 - 116},
      {"1", "TallowmerSpindrell", 116, 128, 682 - 116, 682 - 116 - 128, 682 - 3 * 128 - 116},
  };
  // At the test screen's scale (2) a design length is one pixel, so the
  // expected sums need no rounding of their own.
  ASSERT_EQ(Utilities::ScaleCoordinate(249), 249);
  for (const auto& layout : layouts) {
    QL51::TPlatform::SetConfig("portraitorientation", layout.portrait);
    QL51::TPlatform::SetConfig("game", layout.game);
    TCrossSell panel;
    const auto S = &Utilities::ScaleCoordinate;
    const std::string which = std::string(layout.portrait) + " " + layout.game;
    EXPECT_EQ(panel.GetTabHeight(), S(layout.tab)) << which;
    EXPECT_EQ(panel.GetRowHeight(), S(layout.row)) << which;
    EXPECT_EQ(panel.GetMinimizedY(), S(layout.minimized)) << which;
    EXPECT_EQ(panel.GetReducedY(), S(layout.reduced)) << which;
    EXPECT_EQ(panel.GetMaximizedY(), S(layout.maximized)) << which;
  }
}

}  // namespace
