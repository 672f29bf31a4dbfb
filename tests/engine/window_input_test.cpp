// Input routed by the window manager: pointer events to the window under the
// point and through what lies underneath, listeners and overlays first, keys
// to the focus, and the message queue.
#include <gtest/gtest.h>

#include <algorithm>

#include "window_fixture.h"
#include "hostkit/browser.h"
#include "zv/lua_message.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace window_input_test {

using QL51::TEvent;
using QL51::TMessage;
using QL51::TRect;
using QL51::TWindow;
using QL51::TWindowManager;
using zvtest::TLog;
using zvtest::TTestModal;
using zvtest::TTestWindow;

// Adds nothing to the fixture but a suite name. Each test gets a fresh fixture object, and with it
// its own services, window manager, screen and empty log.
class WindowInputTest : public zvtest::WindowFixture {};

TEST_F(WindowInputTest, APointerEventReachesTheTopmostWindowAndFallsThroughToWhatLiesUnderneath) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* panel = Add(dialog, "panel", TRect(10, 10, 210, 210));
  TTestWindow* below = Add(panel, "below", TRect(0, 0, 100, 100));
  TTestWindow* above = Add(panel, "above", TRect(50, 50, 150, 150));  // adopted last: in front
  TTestWindow* disabled = Add(panel, "disabled", TRect(60, 60, 70, 70));
  // The point (70, 70) is (60, 60) in the panel, which is this window's top left corner. It was
  // adopted last and would be asked first, so its absence from the log shows that a disabled
  // window is passed over.
  disabled->SetFlag(TWindow::kEnabled, false);

  // Inside both: the front one first, then the sibling underneath (in its own
  // coordinates), then the parent. Nothing handles it, so it ends at the modal.
  Send(TEvent::kMouseDown, 70, 70);
  EXPECT_EQ(log, (TLog{"above: down 10,10", "below: down 60,60", "panel: down 60,60", "dialog: down 70,70"}));

  log.clear();
  below->onMouseDown = [](QL51::TPoint) { return true; };
  EXPECT_TRUE(Send(TEvent::kMouseDown, 70, 70));
  EXPECT_EQ(log, (TLog{"above: down 10,10", "below: down 60,60"})) << "the parent is not asked";

  log.clear();
  // In the panel this is (140, 140), past the 100 by 100 of below but inside above, whose origin
  // at (50, 50) makes it (90, 90) there.
  Send(TEvent::kMouseDown, 150, 150);  // only above and the panel
  EXPECT_EQ(log, (TLog{"above: down 90,90", "panel: down 140,140", "dialog: down 150,150"}));
  // No window has been drawn yet, so the routing above cannot depend on anything a draw sets up.
  EXPECT_EQ(above->Draws(), 0);
}

TEST_F(WindowInputTest, AnUnhandledMouseUpPostsMouseUpAndAKeyDownPostsItsKeyText) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* focus = Add(dialog, "focus", TRect(0, 0, 10, 10));
  Send(TEvent::kMouseDown, 100, 100);
  EXPECT_TRUE(ScriptMessages().empty()) << "a mouse down posts nothing";
  // The test windows decline a mouse up unless given a body, so this one goes unhandled and its
  // message is posted.
  Send(TEvent::kMouseUp, 100, 100);
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"4 mouse:up"}));

  ClearScriptMessages();
  manager->SetFocus(focus);
  Send(TEvent::kKeyDown, 0, 0, 97);
  // Function keys count from kFnBase as F1, so one above it is F2. The key up that follows posts
  // nothing, which leaves two messages.
  Send(TEvent::kKeyDown, 0, 0, uint32_t(TEvent::kFnBase + 1));
  Send(TEvent::kKeyUp, 0, 0, 97);
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"4 raw:a", "4 key:F2"}));

  ClearScriptMessages();
  manager->SetFocus(nullptr);
  log.clear();
  Send(TEvent::kKeyDown, 0, 0, 97);
  EXPECT_EQ(log, (TLog{"dialog: key 97"})) << "without a focus the top modal gets the key";
  EXPECT_TRUE(ScriptMessages().empty()) << "and nothing is posted";
}

TEST_F(WindowInputTest, AKeyEventStopsAtTheModalRoot) {
  // A second modal underneath, so that a key climbing past the dialog would show up in the log.
  Push("lower");
  TTestModal* dialog = Push("dialog");
  TTestWindow* field = Add(dialog, "field", TRect(0, 0, 10, 10));
  manager->SetFocus(field);
  log.clear();
  Send(TEvent::kKeyDown, 0, 0, 98);
  ASSERT_GE(log.size(), 2u);
  // Only the first two entries are fixed. Later ones may come from the message posted for the key,
  // which the windows also log, so the rest is only required not to name the lower modal.
  EXPECT_EQ(TLog(log.begin(), log.begin() + 2), (TLog{"field: key 98", "dialog: key 98"}));
  for (const std::string& line : log) EXPECT_EQ(line.find("lower:"), std::string::npos) << line;
}

TEST_F(WindowInputTest, AMouseDownFocusesTheFirstFocusableWindowUpwardAndCountsAsHandled) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* field = Add(dialog, "field", TRect(0, 0, 100, 100));
  TTestWindow* label = Add(field, "label", TRect(0, 0, 50, 50));
  // Flag 0x2 is a constructor's; the test window sets it through a subclass.
  struct Focusable : TTestWindow {
    // Add creates the window as W(&log, name), so the constructor has to take these two arguments.
    Focusable(TLog* log, const char* name) : TTestWindow(log, name) { mFlags |= kTakesFocus; }
  };
  Focusable* edit = Add<Focusable>(dialog, "edit", TRect(200, 0, 300, 100));
  TTestWindow* inEdit = Add(edit, "inEdit", TRect(0, 0, 50, 50));
  (void)label;

  // The point hits inEdit, which does not take focus, so the search climbs to edit. The result is
  // true although no handler accepted the event: the change of focus alone counts as handling it.
  EXPECT_TRUE(Send(TEvent::kMouseDown, 210, 10));
  EXPECT_EQ(manager->GetFocus(), edit);
  log.clear();
  Send(TEvent::kMouseDown, 210, 10);
  EXPECT_EQ(log, (TLog{"inEdit: down 10,10", "edit: down 10,10", "dialog: down 210,10"}))
      << "already focused: the event bubbles on";
  // Label, field and dialog all lack the flag. Such a click leaves the focus where it was instead
  // of clearing it.
  Send(TEvent::kMouseDown, 10, 10);
  EXPECT_EQ(manager->GetFocus(), edit) << "no focusable window above the label";
  (void)inEdit;
}

TEST_F(WindowInputTest, ListenersHearThePointerEverywhereUntilTheyStopListening) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* slider = Add(dialog, "slider", TRect(0, 0, 50, 50));
  TTestWindow* other = Add(dialog, "other", TRect(100, 100, 200, 200));
  slider->SetMouseListen(true);

  // The pointer is outside the slider's 50 by 50 area, so the slider is told of the leave before
  // it gets the move.
  Send(TEvent::kMouseMove, 120, 120);
  // Unhandled by the listener, the move bubbles from it to the modal, and is
  // then routed to the window under the pointer.
  EXPECT_EQ(log, (TLog{"slider: leave", "slider: move 120,120", "dialog: move 120,120", "other: move 20,20",
                       "dialog: move 120,120"}));

  log.clear();
  slider->onMouseMove = [](QL51::TPoint) { return true; };
  // Inside the slider there is no leave, only the move. The second move is outside and brings
  // both, and neither reaches the dialog or other.
  Send(TEvent::kMouseMove, 10, 10);
  Send(TEvent::kMouseMove, 120, 120);
  EXPECT_EQ(log, (TLog{"slider: move 10,10", "slider: leave", "slider: move 120,120"}))
      << "a listener that handles the event ends the routing";

  log.clear();
  slider->onMouseLeave = [&] {
    // The listener takes itself off the list while the manager is delivering to it. Its
    // onMouseMove would still accept the event, so the missing "slider: move" shows that it was
    // dropped before the move, which then went to the window under the pointer.
    slider->SetMouseListen(false);
    return false;
  };
  Send(TEvent::kMouseMove, 120, 120);
  EXPECT_EQ(log, (TLog{"slider: leave", "other: move 20,20", "dialog: move 120,120"}));
  (void)other;
}

TEST_F(WindowInputTest, AnOverlayThatHandlesAMouseDownHidesItFromTheStack) {
  TTestModal* dialog = Push("dialog");
  Add(dialog, "button", TRect(0, 0, 100, 100));
  // Made by hand because Add would adopt it into a parent window, while an overlay is handed to
  // the manager itself.
  TTestWindow* cursor = new TTestWindow(&log, "cursor");
  cursor->SetWindowSize(20, 20);
  manager->AdoptOverlayWindow(cursor);
  Send(TEvent::kMouseDown, 10, 10);
  EXPECT_EQ(log.front(), "cursor: down 10,10");
  EXPECT_EQ(log[1], "button: down 10,10") << "an overlay that declines passes it on";
  log.clear();
  cursor->onMouseDown = [](QL51::TPoint) { return true; };
  Send(TEvent::kMouseDown, 10, 10);
  EXPECT_EQ(log, (TLog{"cursor: down 10,10"}));
}

TEST_F(WindowInputTest, MessagesPostedFromAHandlerAreDeliveredAfterItInOrder) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* button = Add(dialog, "button", TRect(0, 0, 100, 100));
  TTestWindow* target = Add(dialog, "target", TRect(200, 200, 210, 210));
  button->onMouseUp = [&](QL51::TPoint) {
    manager->PostWindowMessage(new TMessage(1001, "first", target));
    manager->PostWindowMessage(new TMessage(1002, "second", target));
    // Logged after both posts, so its place before the two messages shows that posting only queues
    // them.
    log.push_back("handler done");
    return true;
  };
  target->onMessage = [&](TMessage* m) {
    // Posts during the delivery itself, and the third message still goes out in the same pass.
    // Posting only for "first" keeps that pass finite, since every delivered message comes back
    // through this handler.
    if (m->GetName() == "first") manager->PostWindowMessage(new TMessage(1003, "third", target));
    return true;
  };
  // No Update follows: handling an event also empties the message queue before it returns.
  Send(TEvent::kMouseUp, 10, 10);
  EXPECT_EQ(log, (TLog{"button: up 10,10", "handler done", "target: msg 1001 first", "target: msg 1002 second",
                       "target: msg 1003 third"}));
  EXPECT_EQ(manager->GetQueuedMessageCount(), 0u) << "all delivered before HandleEvent returned";
}

TEST_F(WindowInputTest, AMessageBubblesToItsModalThenTheDefaultFocusThenTheScript) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* panel = Add(dialog, "panel", TRect(0, 0, 100, 100));
  TTestWindow* inner = Add(panel, "inner", TRect(0, 0, 10, 10));
  TTestWindow* keeper = Add(dialog, "keeper", TRect(0, 0, 10, 10));
  dialog->SetDefaultFocus(keeper);
  log.clear();
  inner->SendWindowMessage(new TMessage(1001, "m", nullptr));
  // The message climbs by parent as long as it is declined. The keeper is no ancestor of inner, so
  // it is reached only as the dialog's default focus, and the script comes after it.
  EXPECT_EQ(log, (TLog{"inner: msg 1001 m", "panel: msg 1001 m", "dialog: msg 1001 m", "keeper: msg 1001 m"}));
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"1001 m"}));

  // A message that Lua made reaches the default-focus window as the Lua side's
  // own message.
  keeper->onMessage = [&](TMessage* m) {
    log.push_back(m->GetCast<QL51::TLuaMessageWrapper>() ? "wrapper" : "lua message");
    return true;
  };
  lua_State* L = manager->GetScript()->GetOwnState();
  // The wrapper below is given nothing but the Lua state, so the message has to be pushed on that
  // state first.
  QL51::zvPushLuaMessage(L, new TMessage(1002, "from lua", nullptr));
  log.clear();
  inner->SendWindowMessage(new QL51::TLuaMessageWrapper(L));
  // The window logs the message before calling its body, and the body accepts it, so the last
  // entry is the one that tells which kind arrived.
  EXPECT_EQ(log.back(), "lua message");
}

TEST_F(WindowInputTest, CloseWindowByIdPopsTwoModalsAndQuitNowRequestsTheExit) {
  TTestModal* a = Push("a");
  TTestModal* b = Push("b");
  Push("c");
  // The message's name carries the ID of the window to close. The stack is a, b, c, so closing b
  // takes c, which lies above it, along and leaves a on top.
  manager->PostWindowMessage(new TMessage(TWindowManager::kCloseWindow, b->GetID(), nullptr));
  manager->Update();
  EXPECT_EQ(manager->GetTopModalWindow(), a);

  EXPECT_FALSE(Send(TEvent::kClose, 0, 0)) << "a resume request with no script waiting is harmless";
  EXPECT_FALSE(QL51::TPlatform::GetInstance()->IsExitRequested());
  // Posting alone does not request the exit; that happens when Update delivers the message.
  manager->PostWindowMessage(new TMessage(TWindowManager::kQuitNow, "", nullptr));
  manager->Update();
  EXPECT_TRUE(QL51::TPlatform::GetInstance()->IsExitRequested());
}

TEST_F(WindowInputTest, OnlyWebAndMailLinksReachTheBrowser) {
  Push("dialog");
  // The list of opened links belongs to the class and not to the fixture, so entries from an
  // earlier test have to be cleared.
  hostkit::Browser::ClearOpened();
  const char* links[] = {"http=http://example.org/a", "http=https://example.org/b", "http=mailto:someone@example.org",
                         "http=", "http=file:///etc/passwd", "http=javascript:alert(1)", "http=sms:123",
                         "http=HTTPS://EXAMPLE.ORG/c"};
  for (const char* link : links) manager->PostWindowMessage(new TMessage(1001, link, nullptr));
  manager->Update();
  EXPECT_TRUE(ScriptMessages().empty()) << "every http= message is handled";
  // The scheme is matched without regard to case, but the link is passed on as written, without
  // its "http=" prefix. An empty link and the other schemes are dropped.
  EXPECT_EQ(hostkit::Browser::Opened(),
            (std::vector<std::string>{"http://example.org/a", "https://example.org/b", "mailto:someone@example.org",
                                      "HTTPS://EXAMPLE.ORG/c"}));
}

TEST_F(WindowInputTest, ListenersHearInTheOrderTheyStartedListening) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* late = Add(dialog, "late", TRect(0, 0, 50, 50));
  TTestWindow* early = Add(dialog, "early", TRect(0, 0, 50, 50));
  // Listening starts in the reverse of the adoption order, so adoption order cannot explain the
  // first result. Early also lies in front, so stacking order cannot explain the second one, where
  // late hears first.
  early->SetMouseListen(true);
  late->SetMouseListen(true);
  log.clear();
  Send(TEvent::kMouseMove, 10, 10);
  // Gives the index of the first matching entry, or the log's size when there is none, which is
  // why both lines are checked for presence before their order. The first match is the listener's
  // turn; the same line can come again when the declined move is routed to the windows under the
  // pointer.
  const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  ASSERT_LT(at("early: move 10,10"), static_cast<long>(log.size()));
  ASSERT_LT(at("late: move 10,10"), static_cast<long>(log.size()));
  EXPECT_LT(at("early: move 10,10"), at("late: move 10,10")) << "the first to listen hears first";

  // The list goes from early, late to the same order again, and then to late, early once early has
  // left and rejoined.
  late->SetMouseListen(false);
  late->SetMouseListen(true);
  early->SetMouseListen(false);
  early->SetMouseListen(true);
  log.clear();
  Send(TEvent::kMouseMove, 12, 12);
  EXPECT_LT(at("late: move 12,12"), at("early: move 12,12")) << "listening again joins the end of the list";
}

}  // namespace window_input_test
