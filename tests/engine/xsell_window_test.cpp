// The cross-promotion panel built by a window script ("XSellWindow") on the
// real window manager and filled from panel files of a test bundle: the
// slots it fills and hides, the link colours, which links reach the browser,
// the centring of its buttons (with autoexpand and without), more games than
// it holds, and its Lua functions once it is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostkit/browser.h"
#include "support/debug_capture.h"
#include "support/test_paths.h"
#include "widget_fixture.h"
#include "zv/text_window.h"
#include "zv/xsell_window.h"

namespace {

using QL51::TWindow;
using QL51::TXSellWindow;

// The panel's layout: descriptions and link buttons for the eight slots of
// the scheme (or fewer rows), the site button, logos and headlines.
const char* const kBuildPanel = R"LUA(
function BuildPanel(config, place, rows)
  local font = { '__DEFAULT', 20, Color(255, 255, 255) }
  local panel = { name = 'xsell', x = 0, y = 0, w = 320, h = 480, config = config }
  for key, value in pairs(place or {}) do panel[key] = value end
  for i = 1, rows or 8 do
    table.insert(panel, Text { name = 'descrip' .. i, x = 0, y = 40 * i + 60, w = 300, h = 30, font = font })
    table.insert(panel, Window { name = 'xsellbutton' .. i, x = 100, y = 50, w = 40, h = 20 })
  end
  table.insert(panel, Window { name = 'gamesite', x = 300, y = 20, w = 10, h = 10 })
  table.insert(panel, Window { name = 'sitelogo', x = 20, y = 20, w = 10, h = 6 })
  table.insert(panel, Text { name = 'centertext1', x = 0, y = 0, w = 300, h = 20, font = font })
  table.insert(panel, Text { name = 'centertext2', x = 0, y = 20, w = 300, h = 20, font = font })
  PushModal('panel')
  MakeDialog { XSellWindow(panel) }
  DoFitToChildren()
end
)LUA";

class XSellWindowTest : public zvtest::WidgetFixture {
 public:
  void SetUp() override {
    bundle = zvtest::SourceDir() + "/tests/content/xsell_panel";
    WidgetFixture::SetUp();
    ASSERT_TRUE(Lua(kBuildPanel));
    hostkit::Browser::ClearOpened();
  }

  // A panel on the file (the default one for nil), filled through Lua.
  TXSellWindow* Open(const char* config = "nil") {
    EXPECT_TRUE(Lua(std::string("BuildPanel(") + config + ") SetupXSell()"));
    TWindow* found = manager->GetTopModalWindow()->GetChildWindow("xsell", -1);
    return found ? found->GetCast<TXSellWindow>() : nullptr;
  }
  TWindow* Child(const char* name) { return manager->GetTopModalWindow()->GetChildWindow(name, -1); }
  std::string TextOf(const char* name) { return Child(name)->GetCast<QL51::TText>()->GetText().get_utf8(); }
  bool Shown(const std::string& name) { return (Child(name.c_str())->GetFlags() & TWindow::kVisible) != 0; }
};

TEST_F(XSellWindowTest, TwoGamesFillTheirSlotsAndTheRestAreHidden) {
  TXSellWindow* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetConfig(), QL51::str("xsell/xsell.xml"));
  EXPECT_EQ(TextOf("descrip1"),
            "First game <u><font color=\"ff0000\"><a id='xsellbutton1'>Play</a></font></u>");
  EXPECT_EQ(TextOf("descrip2"), "Second game") << "no link text, no link";
  EXPECT_EQ(panel->GetGameLink(1), QL51::str("https://example.com/first"));
  EXPECT_EQ(panel->GetGameLink(2), QL51::str("http://example.com/second"));
  EXPECT_EQ(panel->GetSiteLink(), QL51::str("https://example.com/games"));
  EXPECT_EQ(TextOf("centertext1"), "More games");
  EXPECT_EQ(TextOf("centertext2"), "from the studio");
  for (int slot = 1; slot <= 8; ++slot) {
    EXPECT_EQ(Shown("descrip" + std::to_string(slot)), slot <= 2) << slot;
    EXPECT_EQ(Shown("xsellbutton" + std::to_string(slot)), slot <= 2) << slot;
  }
  EXPECT_TRUE(Shown("gamesite"));
  // Laid out at (100, 50), 40 x 20: the position is taken as the centre.
  EXPECT_EQ(Child("xsellbutton1")->GetRect(), QL51::TRect(80, 40, 120, 60));
  EXPECT_EQ(Child("sitelogo")->GetRect(), QL51::TRect(15, 17, 25, 23));
  EXPECT_EQ(Child("xsellbutton8")->GetRect(), QL51::TRect(100, 50, 140, 70)) << "slot 8 is not centred";

  manager->DrawStack();
  EXPECT_GT(InkIn(QL51::TRect(0, 100, 300, 130)).count, 0) << "the first description is drawn";
  EXPECT_EQ(InkIn(QL51::TRect(0, 220, 300, 250)).count, 0) << "the third slot is hidden";
}

// A panel placed away from the screen's corner: with autoexpand the laid-out
// positions are read in the panel's own coordinates and its windows centred
// on them; without it their screen positions are taken as laid out.
TEST_F(XSellWindowTest, AutoexpandCentresOnTheLaidOutPositionsWhereverThePanelLies) {
  for (const bool autoexpand : {true, false}) {
    SCOPED_TRACE(autoexpand ? "autoexpand" : "screen positions");
    TXSellWindow* panel = Open((std::string("nil, { x = 30, y = 40, autoexpand = ") + (autoexpand ? "true" : "false") +
                                " }").c_str());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->IsAutoExpand(), autoexpand);
    EXPECT_EQ(Child("xsellbutton1")->GetRect(),
              autoexpand ? QL51::TRect(80, 40, 120, 60) : QL51::TRect(110, 80, 150, 100));
    EXPECT_EQ(Child("sitelogo")->GetRect(), autoexpand ? QL51::TRect(15, 17, 25, 23) : QL51::TRect(45, 57, 55, 63));
  }
}

TEST_F(XSellWindowTest, LinkColoursAreSixDigitsOrTheDefaultBlue) {
  Open("'xsell/colors.xml'");
  const std::pair<const char*, const char*> cases[] = {
      {"descrip1", "A <u><font color=\"00ff00\"><a id='xsellbutton1'>Go</a></font></u>"},
      {"descrip2", "B <u><font color=\"003cff\"><a id='xsellbutton2'>Go</a></font></u>"},
      {"descrip3", "C <u><font color=\"003cff\"><a id='xsellbutton3'>Go</a></font></u>"},
      {"descrip4", "D"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.first), c.second) << c.first;
  EXPECT_FALSE(Shown("gamesite")) << "no site link";
}

TEST_F(XSellWindowTest, OnlyWebAndMailLinksReachTheBrowser) {
  Open("'xsell/schemes.xml'");
  zvtest::DebugCapture capture;
  ASSERT_TRUE(Lua("for slot = 0, 5 do LaunchGameLink(slot) end LaunchGameLink(8) LaunchGameLink(-1)"));
  EXPECT_EQ(hostkit::Browser::Opened(), (std::vector<std::string>{"https://example.com/a",
                                                                    "mailto:friend@example.com",
                                                                    "http://example.com/b"}));
  EXPECT_EQ(capture.Count("link not opened"), 3u) << "the empty site link, javascript: and file:";
  EXPECT_TRUE(capture.Contains("Warning: LaunchGameLink: slot 8 is not one of the panel's (0 to 7)"));
  EXPECT_TRUE(capture.Contains("Warning: LaunchGameLink: slot -1 is not one of the panel's (0 to 7)"));
}

TEST_F(XSellWindowTest, GamesPastTheSeventhAreLeftOutAndAMissingFileHidesEverySlot) {
  zvtest::DebugCapture capture;
  TXSellWindow* panel = Open("'xsell/nine.xml'");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(capture.Contains("Warning: xsell/nine.xml lists 9 games; the panel shows the first 7"));
  EXPECT_EQ(panel->GetGameLink(7), QL51::str("https://example.com/7"));
  EXPECT_TRUE(Shown("descrip7"));
  EXPECT_FALSE(Shown("descrip8"));
  EXPECT_FALSE(Shown("xsellbutton8"));
  // A layout of two rows shows two.
  ASSERT_TRUE(Lua("BuildPanel('xsell/nine.xml', nil, 2) SetupXSell()"));
  EXPECT_TRUE(capture.Contains("Warning: xsell/nine.xml lists 9 games; the panel shows the first 2"));

  Open("'xsell/missing.xml'");
  for (int slot = 1; slot <= 8; ++slot) EXPECT_FALSE(Shown("descrip" + std::to_string(slot))) << slot;
  EXPECT_FALSE(Shown("gamesite"));
  EXPECT_EQ(Child("xsellbutton1")->GetRect().left, 80) << "still centred";
}

TEST_F(XSellWindowTest, TheLuaFunctionsDriveTheNewestPanelAndFailOnceItIsGone) {
  TXSellWindow* first = Open();
  ASSERT_TRUE(first);
  Open("'xsell/schemes.xml'");
  ASSERT_TRUE(Lua("LaunchGameLink(1)"));
  EXPECT_EQ(hostkit::Browser::Opened(), std::vector<std::string>{"https://example.com/a"}) << "the newest panel";

  manager->_PopModal();
  manager->ClearDestroyedWindows();
  EXPECT_EQ(TXSellWindow::GetCurrent(), nullptr);
  ASSERT_TRUE(Lua("okSetup, setupError = pcall(SetupXSell) okLaunch, launchError = pcall(LaunchGameLink, 1)"));
  EXPECT_EQ(Global("okSetup"), "");
  EXPECT_EQ(Global("setupError"), "SetupXSell: the cross-promotion panel is gone");
  EXPECT_EQ(Global("launchError"), "LaunchGameLink: the cross-promotion panel is gone");
  EXPECT_EQ(hostkit::Browser::Opened().size(), 1u);
}

}  // namespace
