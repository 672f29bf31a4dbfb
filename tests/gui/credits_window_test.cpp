// The credits window on the real window manager and the test's clock: it
// starts one slot height below its place, rises a slot height every "time"
// ms, and a scroll that does not loop holds at "stopy" and reports itself
// finished from the moment it gets there (and, until then, how long it
// still rolls). A stop that is no whole number of
// pixels is said, with the screen file, and the usual stop taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "gui/game_windows.h"
#include "gui/wnd_credits.h"
#include "razu5/framework_widget_fixture.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"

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
    // The time it still rolls, as the end game reads it before a lesson.
    EXPECT_EQ(credits->remainingMs(), int(c.finishedAt));
    At(credits, c.finishedAt - 10);
    EXPECT_FALSE(credits->isFinish()) << c.finishedAt;
    EXPECT_GT(credits->remainingMs(), 0) << c.finishedAt;
    EXPECT_LE(credits->remainingMs(), 20) << c.finishedAt;
    At(credits, c.finishedAt);
    EXPECT_TRUE(credits->isFinish()) << c.finishedAt;
    EXPECT_EQ(credits->remainingMs(), 0) << c.finishedAt;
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
    EXPECT_EQ(looping->remainingMs(), -1) << ms;
  }
}

// A stop that is no whole number of pixels (a fraction, text, a number past
// the integer range) is said and the usual stop taken: the credits roll
// until their last line rests at the foot of the window. A stop below 0 is
// said and kept; one past the largest box is held to it.
TEST_F(CreditsWindowTest, AStopThatIsNoWholeNumberOfPixelsIsSaidAndTheUsualStopTaken) {
  zvtest::MemoryFiles files;
  std::string names;
  for (int i = 1; i <= 20; ++i) names += "Name " + std::to_string(i) + "\n";
  files.Add("credits_test.txt", names);
  const int kUsual = INT_MIN;
  const struct {
    const char* stop;
    int kept;  // kUsual: the usual stop
    const char* line;
  } cases[] = {
      {"0.5", kUsual, "wndCredits: \"stopy\" 0.5 in scripts/game.lua is not a whole number of pixels the scroll can "
                      "stop at; the usual stop, "},
      {"800.5", kUsual, "wndCredits: \"stopy\" 800.5 in scripts/game.lua is not a whole number of pixels"},
      {"2^40", kUsual, "wndCredits: \"stopy\" 1099511627776 in scripts/game.lua is not a whole number of pixels"},
      {"'high'", kUsual, "wndCredits: \"stopy\" \"high\" in scripts/game.lua is not a whole number of pixels"},
      {"0/0", kUsual, "is not a whole number of pixels the scroll can stop at; the usual stop, "},
      {"-1", -1, "wndCredits: \"stopy\" -1 in scripts/game.lua stops the credits 1 pixels below their place; they "
                 "never rise to it"},
      {"1e6", kCreditsSideMax, "wndCredits: \"stopy\" 1000000 in scripts/game.lua is past the 2048 pixels the "
                               "credits are laid out in; 2048 is used"},
      {"250", 250, nullptr},
  };
  for (const auto& c : cases) {
    zvtest::DebugCapture capture;
    ASSERT_TRUE(Lua("gScreenFile = 'scripts/game.lua'"));
    OpenDialog(std::string("wndCredits { name = 'wndCreditsWindow', x = 0, y = 0, w = 400, h = 300, time = 1000, "
                           "slotheight = 100, loop = false, file = 'credits_test.txt', stopy = ") +
               c.stop + " }");
    ASSERT_TRUE(Lua("gScreenFile = nil"));
    start = sNow;
    wndCredits* credits = Find<wndCredits>("wndCreditsWindow");
    ASSERT_TRUE(credits) << c.stop;
    EXPECT_FALSE(credits->isRefused()) << c.stop;
    EXPECT_EQ(capture.Count("wndCredits: \"stopy\""), c.line ? 1u : 0u) << capture.Text();
    if (c.line) {
      EXPECT_EQ(capture.Count(c.line), 1u) << capture.Text();
    }
    At(credits, 60000);
    Frames(1, 16);
    EXPECT_TRUE(credits->isFinish()) << c.stop;
    if (c.kept != kUsual) {
      EXPECT_EQ(Top(credits), -c.kept) << c.stop;
    } else {
      // At rest the last name is read at the foot of the window: ink on
      // the window's last rows, as high as a line, and none below it.
      EXPECT_LT(Top(credits), -100) << c.stop << ": the credits rose past their first rows";
      EXPECT_GT(InkIn(QL51::TRect(0, 300 - 30, 400, 300)).count, 20) << c.stop;
      EXPECT_EQ(InkIn(QL51::TRect(0, 300, 400, 400)).count, 0) << c.stop;
      EXPECT_TRUE(capture.Contains(QL51::str::getFormatted("the usual stop, %i, where the credits' last line rests "
                                                           "in view, is used",
                                                           -Top(credits)).get_utf8()))
          << capture.Text();
    }
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
}

}  // namespace
