// The window manager's modal stack, its frame drawing and deferred deletion.
#include <gtest/gtest.h>

#include "support/debug_capture.h"
#include "window_fixture.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TRect;
using QL51::TWindow;
using zvtest::TTestModal;
using zvtest::TTestWindow;

class WindowManagerTest : public zvtest::WindowFixture {};

TEST_F(WindowManagerTest, AWindowFillsItsRectangleAndAChildIsClippedToItsParent) {
  TTestModal* modal = Push("dialog");
  TTestWindow* parent = Add(modal, "parent", TRect(10, 20, 110, 120));
  parent->SetFill(TColor(1, 0, 0, 1));
  // Reaches 50 pixels beyond its parent's right and bottom edges.
  TTestWindow* child = Add(parent, "child", TRect(50, 50, 150, 150));
  child->SetFill(TColor(0, 0, 1, 1));

  // A known background colour makes any pixel the windows leave alone recognisable.
  Clear(TColor32(0, 0, 0, 255));
  manager->DrawStack();

  // Child coordinates are relative to the parent, so the child starts at 10 + 50, 20 + 50 on
  // screen. This pixel lies before that corner and shows the parent's red.
  EXPECT_EQ(Pixel(15, 25).value, TColor32(255, 0, 0, 255).value) << "parent";
  EXPECT_EQ(Pixel(65, 75).value, TColor32(0, 0, 255, 255).value) << "child inside its parent";
  // The parent covers 10 to 110 and 20 to 120 with the far edges exclusive, which makes 109, 119
  // its last pixel.
  EXPECT_EQ(Pixel(109, 119).value, TColor32(0, 0, 255, 255).value) << "child at the parent's last pixel";
  EXPECT_EQ(Pixel(110, 119).value, TColor32(0, 0, 0, 255).value) << "child cut at the parent's right edge";
  EXPECT_EQ(Pixel(109, 120).value, TColor32(0, 0, 0, 255).value) << "child cut at the parent's bottom edge";
  EXPECT_EQ(Pixel(5, 5).value, TColor32(0, 0, 0, 255).value) << "outside both";
}

TEST_F(WindowManagerTest, TheOpaqueCutDrawsOnlyFromTheCoveringModalUp) {
  TTestModal* a = Push("a");
  TTestWindow* cover = Add(a, "cover", TRect(0, 0, kWidth, kHeight));
  cover->SetFlag(TWindow::kOpaque, true);
  ASSERT_TRUE(a->GetFlags() & TWindow::kOpaque) << "a modal covered by an opaque child is opaque";
  TTestModal* b = Push("b", TRect(40, 40, 140, 140));
  TTestWindow* inB = Add(b, "inB", TRect(0, 0, 10, 10));

  // The screen lies under both modals, so its child's draw count tells whether drawing started
  // below the cut.
  int screenDraws = 0;
  TTestWindow* onScreen = Add(screen, "onScreen", TRect(0, 0, 50, 50));
  onScreen->onDraw = [&] { ++screenDraws; };

  std::vector<std::string> order;
  a->onDraw = [&] { order.push_back("a"); };
  b->onDraw = [&] { order.push_back("b"); };
  manager->DrawStack();
  EXPECT_EQ(screenDraws, 0) << "windows below the cut are not drawn";
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(cover->Draws(), 1);
  EXPECT_EQ(inB->Draws(), 1);

  // Without its opaque cover the first modal no longer cuts.
  cover->SetFlag(TWindow::kOpaque, false);
  EXPECT_FALSE(a->GetFlags() & TWindow::kOpaque);
  manager->DrawStack();
  EXPECT_EQ(screenDraws, 1);

  order.clear();
  // The cover's flag is off by now, so it is this script call alone that keeps a from being drawn.
  manager->DoLuaString(b, "SetTopModalOnly(true)");
  manager->DrawStack();
  EXPECT_EQ(order, (std::vector<std::string>{"b"})) << "scripts can ask for the top modal alone";
}

TEST_F(WindowManagerTest, OpaqueStandingFollowsSizeFlagAndRemovalButNotVisibility) {
  TTestModal* dialog = Push("dialog", TRect(0, 0, 200, 200));
  TTestWindow* child = Add(dialog, "child", TRect(0, 0, 200, 200));
  child->SetFlag(TWindow::kOpaque, true);
  EXPECT_TRUE(dialog->GetFlags() & TWindow::kOpaque);
  child->SetFlag(TWindow::kVisible, false);
  EXPECT_TRUE(dialog->GetFlags() & TWindow::kOpaque) << "hiding plays no part";
  // One uncovered column is enough to end the dialog's opaque state, and restoring the size brings
  // it back without setting the flag again.
  child->SetWindowSize(199, 200);
  EXPECT_FALSE(dialog->GetFlags() & TWindow::kOpaque) << "shrunk";
  child->SetWindowSize(200, 200);
  EXPECT_TRUE(dialog->GetFlags() & TWindow::kOpaque);
  dialog->OrphanChild(child);
  EXPECT_FALSE(dialog->GetFlags() & TWindow::kOpaque) << "removed";
  // Once orphaned, the child has no owner but the test.
  delete child;
}

TEST_F(WindowManagerTest, PopModalByNameOrIdClosesEverythingAboveAndRestartsTheNewTop) {
  TTestModal* a = Push("a");
  TTestModal* b = Push("b");
  Push("c");
  // The screen counts as the bottom entry, below a, b and c.
  EXPECT_EQ(manager->GetModalStack().size(), 4u);
  EXPECT_EQ(b->GetParent(), a) << "each modal is a child of the one below";

  manager->PopModal("b");
  EXPECT_EQ(manager->GetTopModalWindow(), a);
  EXPECT_EQ(manager->GetFocus(), a);
  // The clock is read before and after a real wait of 20 milliseconds; a clock still paused from
  // being covered would give the same value twice.
  const unsigned before = a->GetClock()->GetTime();
  QL51::TPlatform::GetInstance()->Sleep(20);
  EXPECT_GT(a->GetClock()->GetTime(), before) << "the modal on top runs again";

  TTestModal* d = Push("d");
  // The same PopModal call takes a name or the eight-character id text, so a modal can be closed
  // by either.
  const QL51::str id = d->GetID();
  ASSERT_EQ(id.bytes(), 8);
  manager->PopModal(id);
  EXPECT_EQ(manager->GetTopModalWindow(), a);

  manager->PopModal("nothing of that name");
  EXPECT_EQ(manager->GetTopModalWindow(), a);
  manager->Update();
}

TEST_F(WindowManagerTest, APoppedModalsChildrenHearOfItDeepestFirst) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* outer = Add(dialog, "outer", TRect(0, 0, 50, 50));
  Add(outer, "inner", TRect(0, 0, 10, 10));
  // Drops what pushing and adding logged, leaving only the entries the pop causes.
  log.clear();
  manager->_PopModal();
  EXPECT_EQ(log, (zvtest::TLog{"inner: popped", "outer: popped"})) << "the modal itself is not told";
}

TEST_F(WindowManagerTest, AModalOfWidthZeroTakesItsParentsSize) {
  TTestModal* modal = Push("sized-by-parent");
  EXPECT_EQ(modal->GetRect(), TRect(0, 0, kWidth, kHeight));
}

TEST_F(WindowManagerTest, PoppingFromInsideADrawStopsTheStackForThatFrame) {
  TTestModal* a = Push("a");
  TTestModal* b = Push("b");
  // The top modal is b, so drawing a removes the very window that was due to be drawn next.
  a->onDraw = [&] { manager->_PopModal(); };
  manager->DrawStack();
  EXPECT_EQ(a->Draws(), 1);
  EXPECT_EQ(b->Draws(), 0);
  // From here b is a dangling pointer and must not be used.
  manager->Update();  // deletes b
  manager->DrawStack();
  // The draw hook is still set, so this second draw pops a itself. Reading a stays valid because a
  // popped modal is deleted later, not during the pop.
  EXPECT_EQ(a->Draws(), 2);
}

TEST_F(WindowManagerTest, SchedulingAWindowTwiceWarnsOnceAndDeletesItOnce) {
  TTestModal* modal = Push("dialog");
  TTestWindow* window = Add(modal, "twice", TRect(0, 0, 10, 10));
  // Taken from its parent first, so the deletion list is the only place left that will delete it.
  modal->OrphanChild(window);
  zvtest::DebugCapture capture;
  manager->SafeDestroyWindow(window);
  manager->SafeDestroyWindow(window);
  EXPECT_EQ(capture.Count("Calling SafeDestroyWindow twice on the same window"), 1u);
  manager->ClearDestroyedWindows();  // a double delete would fail under the sanitizer
}

TEST_F(WindowManagerTest, DestroyingAModalPostsOneClosedMessageWithItsIdText) {
  TTestModal* modal = Push("dialog");
  // Copied while the modal still exists; the message is compared with it after the modal has been
  // deleted.
  const QL51::str id = modal->GetID();
  manager->_PopModal();
  manager->ClearDestroyedWindows();
  // The message is queued by the deletion, not by the pop, so the queue is counted only after
  // ClearDestroyedWindows.
  ASSERT_EQ(manager->GetQueuedMessageCount(), 1u);
  manager->DispatchMessages();
  // A script message is logged as its number, a space and its text; here the number is 6 and the
  // text is the closed modal's id.
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"6 " + std::string(id.get_utf8())}));
}

}  // namespace
