// The player dialog over as many profiles as the players allowed, one fewer
// and one more: the new-player button, the names the script is given, and
// the buttons given back after the noise.
#include <gtest/gtest.h>

#include <string>

#include "gui/game_windows.h"
#include "gui/wnd_user_change.h"
#include "razu5/application/swt_settings.h"
#include "razu5/framework_widget_fixture.h"
#include "razu5/gui/swt_custom_button.h"

namespace {

const int kLimit = 3;

class PlayerDialogTest : public zvtest::FrameworkWidgetFixture {
 protected:
  void SetUp() override {
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
    // The dialog script's side: the limit and what the dialog sends it.
    ASSERT_TRUE(Lua("gMaximumNumberOfPlayers = " + std::to_string(kLimit) +
                    " function InitOffset(c, n) end"
                    " function UpdatePlayerChoices(c, n, names) gListed = n .. ':' .. #names end"));
  }
  static std::string Button(const char* name, int x) {
    return "swtCustomButton { name = '" + std::string(name) + "', x = " + std::to_string(x) +
           ", y = 300, w = 40, h = 40 },";
  }
  wndUserChange* Open() {
    OpenDialog("wndUserChange { name = 'wndUserChange', x = 0, y = 0, w = 400, h = 400, " +
               Button("btnChoosePlayerOk", 0) + Button("btnChoosePlayerDeletePlayer", 50) +
               Button("btnChoosePlayerEditname", 100) + Button("btnChoosePlayerNewPlayer", 150) +
               Button("btnChoosePlayerArrowDown", 200) + Button("btnChoosePlayerArrowUp", 250) + " }");
    return Find<wndUserChange>("wndUserChange");
  }
  bool Enabled(const char* name) { return (Find<QL51::TWindow>(name)->GetFlags() & QL51::TWindow::kEnabled) != 0; }
};

TEST_F(PlayerDialogTest, AtTheLimitNoNewPlayerCanBeMadeAndExactlyTheLimitsNamesAreListed) {
  const struct {
    int profiles;
    bool newPlayer;
    const char* listed;
  } cases[] = {{kLimit - 1, true, "2:2"}, {kLimit, false, "3:3"}, {kLimit + 1, true, "4:3"}};
  int made = 0;
  for (const auto& c : cases) {
    while (made < c.profiles) app->getSettings()->createNewUser(("P" + std::to_string(made++)).c_str());
    wndUserChange* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Enabled("btnChoosePlayerNewPlayer"), c.newPlayer) << c.profiles;
    EXPECT_TRUE(Enabled("btnChoosePlayerOk")) << c.profiles;
    EXPECT_EQ(Global("gListed"), c.listed) << c.profiles;
    // The noise makes every button inert; its end gives them back.
    dialog->enableButtons(false);
    EXPECT_FALSE(Enabled("btnChoosePlayerNewPlayer"));
    dialog->enableButtons(true);
    EXPECT_EQ(Enabled("btnChoosePlayerNewPlayer"), c.newPlayer) << c.profiles;
    EXPECT_TRUE(Enabled("btnChoosePlayerArrowUp")) << c.profiles;
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
}

}  // namespace
