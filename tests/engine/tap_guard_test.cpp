// The second tap of a double tap on the real window manager: dropped whole
// when the first one changed the screen (a modal opened or closed, the
// tapped window hidden, even if shown again at once) and the second comes
// soon and at the same spot; taken as ever otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "window_fixture.h"
#include "zv/tap_guard.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace tap_guard_test {

using QL51::TEvent;
using QL51::TPoint;
using QL51::TRect;
using QL51::TWindow;
using zvtest::TLog;
using zvtest::TTestModal;
using zvtest::TTestWindow;

class TapGuardTest : public zvtest::WindowFixture {
 protected:
  // A finger's event at platform time `ms`.
  void Finger(uint32_t type, int x, int y, uint32_t ms) {
    manager->HandleEvent(TEvent(type, 0, TPoint(x, y), 0, ms));
  }
  void Tap(int x, int y, uint32_t ms) {
    Finger(TEvent::kMouseDown, x, y, ms);
    Finger(TEvent::kMouseMove, x, y, ms + 20);
    Finger(TEvent::kMouseUp, x, y, ms + 50);
  }
};

// The screen's width is 320 pixels here: a fingertip is 26 of them.
TEST_F(TapGuardTest, TheSecondTapOfADoubleTapThatChangedTheScreenReachesNothing) {
  enum Change { kNothing, kOpens, kCloses, kHidesItself, kHidesAndShowsAgain };
  struct Case {
    const char* name;
    Change change;
    uint32_t firstMs, gapMs;
    int dx;
    bool reached;
  };
  const Case cases[] = {
      {"a tap that changed nothing", kNothing, 1000, 180, 0, true},
      {"a modal opened", kOpens, 1000, 180, 0, false},
      {"a modal opened, 499 ms", kOpens, 1000, 499, 0, false},
      {"a modal opened, the double tap's time past", kOpens, 1000, 500, 0, true},
      {"its modal closed", kCloses, 1000, 400, 0, false},
      {"the tapped window hidden", kHidesItself, 1000, 400, 0, false},
      {"hidden and shown again at once", kHidesAndShowsAgain, 1000, 400, 0, false},
      {"a modal opened, within a fingertip", kOpens, 1000, 180, 26, false},
      {"a modal opened, beyond a fingertip", kOpens, 1000, 180, 27, true},
      {"a modal opened, across the clock's wrap", kOpens, 0xFFFFFF00u, 0x180, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Beneath: a window where the second tap lands once the first's modal
    // closes; the first's modal holds the button tapped and, behind it, a
    // window where the second lands once the button is hidden.
    TTestModal* beneath = Push("beneath");
    Add(beneath, "under", TRect(0, 0, 100, 100))->onMouseDown = [](TPoint) { return true; };
    TTestModal* first = Push("first");
    Add(first, "behind", TRect(0, 0, 100, 100))->onMouseDown = [](TPoint) { return true; };
    TTestWindow* button = Add(first, "button", TRect(0, 0, 100, 100));
    button->onMouseDown = [&](TPoint) {
      switch (c.change) {
        case kOpens:
          Add(Push("next"), "next", TRect(0, 0, 100, 100))->onMouseDown = [](TPoint) { return true; };
          break;
        case kCloses:
          manager->PopModal("first");
          break;
        case kHidesItself:
        case kHidesAndShowsAgain:
          button->SetFlag(TWindow::kVisible, false);
          break;
        case kNothing:
          break;
      }
      return true;
    };
    Tap(50, 50, c.firstMs);
    if (c.change == kHidesAndShowsAgain) button->SetFlag(TWindow::kVisible, true);
    log.clear();
    ClearScriptMessages();
    Tap(50 + c.dx, 50, c.firstMs + c.gapMs);
    EXPECT_EQ(!log.empty(), c.reached) << testing::PrintToString(log);
    if (!c.reached) EXPECT_TRUE(ScriptMessages().empty()) << "its up posts nothing either";
    manager->PopModal("beneath");
    manager->ClearDestroyedWindows();
  }
}

// Taps in a quick run at one spot wait for the player's pause: each is
// measured from the one before, dropped or not. Events no finger made (no
// time) are never dropped.
TEST_F(TapGuardTest, AQuickRunOfTapsWaitsForAPauseAndProgramEventsPass) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* button = Add(dialog, "button", TRect(0, 0, 100, 100));
  int opened = 0;
  button->onMouseDown = [&](TPoint) {
    ++opened;
    TTestWindow* next = Add(Push("next"), "catch", TRect(0, 0, 100, 100));
    next->onMouseDown = next->onMouseMove = next->onMouseUp = [](TPoint) { return true; };
    return true;
  };
  Tap(50, 50, 1000);
  ASSERT_EQ(opened, 1);
  log.clear();
  Tap(50, 50, 1300);
  Tap(50, 50, 1700);
  EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
  Tap(50, 50, 2200);
  EXPECT_EQ(log, (TLog{"catch: down 50,50", "catch: move 50,50", "catch: up 50,50"}));

  manager->PopModal("next");
  manager->ClearDestroyedWindows();
  Tap(50, 50, 3000);
  ASSERT_EQ(opened, 2);
  log.clear();
  Click(50, 50);
  EXPECT_EQ(log, (TLog{"catch: down 50,50", "catch: up 50,50"})) << "a program's click is not a finger's";
}

}  // namespace tap_guard_test
