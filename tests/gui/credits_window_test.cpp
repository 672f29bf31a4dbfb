// The credits window on the real window manager and the test's clock: it
// starts one slot height below its place, rises a slot height every "time"
// ms, and a scroll that does not loop holds at "stopy" and reports itself
// finished from the moment it gets there.
#include <gtest/gtest.h>

#include <string>

#include "gui/game_windows.h"
#include "gui/wnd_credits.h"
#include "razu5/framework_widget_fixture.h"

namespace {

class CreditsWindowTest : public zvtest::FrameworkWidgetFixture {
 protected:
  void SetUp() override {
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
  }
  wndCredits* Open(int time, int slot, bool loop, int stop) {
    OpenDialog("wndCredits { name = 'wndCreditsWindow', x = 0, y = 0, w = 400, h = 300, time = " +
               std::to_string(time) + ", slotheight = " + std::to_string(slot) + ", loop = " +
               (loop ? "true" : "false") + ", stopy = " + std::to_string(stop) + " }");
    start = sNow;
    return Find<wndCredits>("wndCreditsWindow");
  }
  // Frames 100 ms apart up to `ms` after the credits started, and the
  // window's step at that very moment (its task steps every 16 ms).
  void At(wndCredits* credits, unsigned ms) {
    while (sNow + 100 <= start + ms) Frames(1, 100);
    sNow = start + ms;
    credits->OnTaskAnimate();
  }
  static int Top(wndCredits* credits) { return credits->GetRect().top; }

  unsigned start = 0;
};

TEST_F(CreditsWindowTest, TheCreditsStartOneSlotBelowAndRiseASlotEachPeriod) {
  wndCredits* credits = Open(1000, 100, false, 300);
  ASSERT_TRUE(credits);
  EXPECT_EQ(Top(credits), 100) << "laid out one slot below";
  At(credits, 10);
  EXPECT_EQ(Top(credits), 99);
  EXPECT_EQ(credits->getScroll(), -99);
  At(credits, 500);
  EXPECT_EQ(Top(credits), 50);
  At(credits, 1000);
  EXPECT_EQ(Top(credits), 0) << "at its place after one period";
  At(credits, 2500);
  EXPECT_EQ(Top(credits), -150);
}

TEST_F(CreditsWindowTest, AScrollThatDoesNotLoopIsFinishedFromTheMomentItHoldsAtItsStop) {
  const struct {
    int time, slot, stop;
    unsigned finishedAt;
  } cases[] = {{1000, 100, 300, 4000}, {200, 50, 0, 200}, {1000, 50, 10, 1200}};
  for (const auto& c : cases) {
    wndCredits* credits = Open(c.time, c.slot, false, c.stop);
    ASSERT_TRUE(credits);
    // Laid out a slot below and not finished before its first step, even
    // with its stop at or above that.
    EXPECT_EQ(credits->getScroll(), -c.slot) << c.finishedAt;
    EXPECT_FALSE(credits->isFinish()) << c.finishedAt;
    At(credits, c.finishedAt - 10);
    EXPECT_FALSE(credits->isFinish()) << c.finishedAt;
    At(credits, c.finishedAt);
    EXPECT_TRUE(credits->isFinish()) << c.finishedAt;
    EXPECT_EQ(Top(credits), -c.stop) << c.finishedAt;
    At(credits, c.finishedAt + 5000);
    EXPECT_TRUE(credits->isFinish()) << c.finishedAt;
    EXPECT_EQ(Top(credits), -c.stop) << "it holds there";
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
  // A looping scroll never finishes, though it passes its stop.
  wndCredits* looping = Open(1000, 100, true, 100);
  ASSERT_TRUE(looping);
  for (unsigned ms = 0; ms <= 12000; ms += 250) {
    At(looping, ms);
    EXPECT_FALSE(looping->isFinish()) << ms;
  }
}

}  // namespace
