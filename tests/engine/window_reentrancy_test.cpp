// Windows created, destroyed or moved from inside an update, a draw or a
// handler: the manager never keeps a dead pointer. These run under the
// address sanitizer, which turns any use of a deleted window into a failure.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

using QL51::TEvent;
using QL51::TMessage;
using QL51::TRect;
using QL51::TWindow;
using zvtest::TLog;
using zvtest::TTestModal;
using zvtest::TTestWindow;

// Notes its own deletion in the log.
struct Mortal : TTestWindow {
  Mortal(TLog* log, const char* name) : TTestWindow(log, name), mLog(log) {}
  ~Mortal() override { mLog->push_back(std::string(GetName().get_utf8()) + ": deleted"); }
  TLog* mLog;
};

class WindowReentrancyTest : public zvtest::WindowFixture {
 protected:
  void Destroy(TWindow* window) {
    if (window->GetParent()) window->GetParent()->OrphanChild(window);
    manager->SafeDestroyWindow(window);
  }
};

TEST_F(WindowReentrancyTest, AWindowDestroyedInItsOwnHandlerIsDeletedAfterThePass) {
  TTestModal* dialog = Push("dialog");
  Mortal* button = Add<Mortal>(dialog, "button", TRect(0, 0, 50, 50));
  button->onMouseUp = [&](QL51::TPoint) {
    Destroy(button);
    button->SetName("still alive");  // the window must outlive its handler
    log.push_back("handler end");
    return true;
  };
  Send(TEvent::kMouseUp, 10, 10);
  EXPECT_EQ(log, (TLog{"button: up 10,10", "handler end"}));
  Send(TEvent::kMouseMove, 10, 10);  // every event begins by deleting what was scheduled
  EXPECT_EQ(log, (TLog{"button: up 10,10", "handler end", "still alive: deleted", "dialog: move 10,10"}));

  Mortal* receiver = Add<Mortal>(dialog, "receiver", TRect(0, 0, 50, 50));
  receiver->onMessage = [&](TMessage*) {
    Destroy(receiver);
    log.push_back("message handled");
    return true;
  };
  manager->PostWindowMessage(new TMessage(1001, "m", receiver));
  manager->PostWindowMessage(new TMessage(1002, "after", receiver));  // loses its target
  log.clear();
  manager->Update();
  EXPECT_EQ(log, (TLog{"receiver: msg 1001 m", "message handled", "dialog: msg 1002 after", "receiver: deleted"}));
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"1002 after"})) << "delivered without its window";
}

TEST_F(WindowReentrancyTest, WindowsMadeDestroyedAndMovedDuringAnUpdate) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* spawner = Add(dialog, "spawner", TRect(0, 0, 10, 10));
  TTestWindow* left = Add(dialog, "left", TRect(0, 0, 100, 100));
  TTestWindow* right = Add(dialog, "right", TRect(100, 0, 200, 100));
  Mortal* doomed = Add<Mortal>(dialog, "doomed", TRect(0, 0, 5, 5));
  TTestWindow* wanderer = Add(left, "wanderer", TRect(0, 0, 5, 5));
  wanderer->SetMouseListen(true);
  TTestWindow* animated = nullptr;
  spawner->StartWindowAnimation(0, QL51::TAnimTask::kRepeatNone);
  spawner->onAnimate = [&] {
    animated = Add(dialog, "spawned", TRect(0, 0, 5, 5));
    animated->StartWindowAnimation(0, QL51::TAnimTask::kRepeatNone);
    Destroy(doomed);
    right->AdoptChild(wanderer, false);  // moved from one parent to another
    Destroy(spawner);                    // and the animating window itself
    return true;
  };
  manager->Update();
  EXPECT_EQ(log.back(), "doomed: deleted");
  EXPECT_FALSE(left->HasChild(wanderer));
  EXPECT_EQ(wanderer->GetParent(), right);
  manager->Update();
  manager->Update();
  EXPECT_GE(animated->Animations(), 1);
  manager->DrawStack();
}

TEST_F(WindowReentrancyTest, WindowsMadeDestroyedAndMovedDuringADraw) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* painter = Add(dialog, "painter", TRect(0, 0, 10, 10));
  TTestWindow* victim = Add(dialog, "victim", TRect(0, 0, 10, 10));  // in front: drawn after the painter
  TTestWindow* moved = Add(dialog, "moved", TRect(0, 0, 10, 10));
  bool done = false;
  painter->onDraw = [&] {
    if (done) return;
    done = true;
    delete victim;  // outright, not scheduled: the parent must stop listing it
    painter->AdoptChild(moved, false);
    Add(dialog, "new", TRect(0, 0, 5, 5));
  };
  // Drawn back to front: "painter" is at the back.
  painter->SetWindowDepth(TWindow::kDepthBack);
  manager->DrawStack();
  EXPECT_EQ(moved->GetParent(), painter);
  EXPECT_EQ(dialog->GetChildWindow("victim", -1), nullptr);
  manager->DrawStack();
  EXPECT_GE(moved->Draws(), 1);
}

TEST_F(WindowReentrancyTest, AWindowDeletedOutrightIsForgottenEverywhere) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* focus = Add(dialog, "focus", TRect(0, 0, 10, 10));
  TTestWindow* listener = Add(dialog, "listener", TRect(0, 0, 10, 10));
  TTestWindow* target = Add(dialog, "target", TRect(0, 0, 10, 10));
  listener->SetMouseListen(true);
  dialog->SetDefaultFocus(focus);
  manager->PostWindowMessage(new TMessage(1001, "to the dead", target));
  TTestWindow* overlay = new TTestWindow(&log, "overlay");
  manager->AdoptOverlayWindow(overlay);

  delete focus;
  delete listener;
  delete target;
  delete overlay;
  EXPECT_EQ(manager->GetFocus(), nullptr);
  EXPECT_EQ(dialog->GetDefaultFocus(), nullptr);
  EXPECT_FALSE(dialog->IsMouseListener(listener));
  Send(TEvent::kMouseMove, 5, 5);
  manager->Update();
  manager->DrawStack();
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"1001 to the dead"}));

  // A modal deleted while on the stack leaves it.
  TTestModal* over = Push("over");
  delete over;
  EXPECT_EQ(manager->GetTopModalWindow(), dialog);
  manager->Update();
  manager->DrawStack();
}

TEST_F(WindowReentrancyTest, AListenerDeletedDuringRoutingIsSkipped) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* first = Add(dialog, "first", TRect(0, 0, 10, 10));
  TTestWindow* second = Add(dialog, "second", TRect(0, 0, 10, 10));
  first->SetMouseListen(true);
  second->SetMouseListen(true);
  first->onMouseMove = [&](QL51::TPoint) {
    delete second;
    second = nullptr;
    return false;
  };
  Send(TEvent::kMouseMove, 5, 5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "second: move 5,5"), 0);
}

TEST_F(WindowReentrancyTest, AModalClosedByAListenerEndsTheRouting) {
  Push("below");
  TTestModal* dialog = Push("dialog");
  TTestWindow* grabber = Add(dialog, "grabber", TRect(0, 0, 10, 10));
  grabber->SetMouseListen(true);
  grabber->onMouseDown = [&](QL51::TPoint) {
    manager->PopModal("dialog");
    return false;
  };
  Send(TEvent::kMouseDown, 100, 100);
  // The event still bubbles from the listener to its (now closed) modal, but
  // nothing under the pointer is asked once the top modal changed.
  EXPECT_EQ(log, (TLog{"grabber: leave", "grabber: down 100,100", "below: focus", "grabber: popped",
                       "dialog: down 100,100"}));
  Send(TEvent::kMouseDown, 100, 100);  // deletes the dialog, then routes to the new top
  manager->DrawStack();
}

TEST_F(WindowReentrancyTest, TreeLinksStaySound) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* a = Add(dialog, "a", TRect(0, 0, 10, 10));
  TTestWindow* b = Add(dialog, "b", TRect(0, 0, 10, 10));
  TTestWindow* inA = Add(a, "inA", TRect(0, 0, 5, 5));
  EXPECT_FALSE(inA->AdoptChild(a, false)) << "a window cannot adopt its own ancestor";
  EXPECT_TRUE(b->AdoptChild(inA, false));
  EXPECT_FALSE(a->HasChild(inA)) << "one parent at a time";

  // Scheduled without being orphaned, then deleted with its parent: the
  // scheduled deletion must not run again.
  manager->SafeDestroyWindow(inA);
  delete b;
  manager->ClearDestroyedWindows();
  EXPECT_EQ(dialog->GetChildWindow("b", -1), nullptr);
}

}  // namespace
