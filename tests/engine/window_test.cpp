// The window base: ids, flags, the tree, hit testing and enabled state.
#include <gtest/gtest.h>

#include <memory>

#include "support/debug_capture.h"
#include "zv/modal_window.h"
#include "zv/window.h"

namespace {

using QL51::str;
using QL51::TModalWindow;
using QL51::TPoint;
using QL51::TRect;
using QL51::TWindow;

// The rectangle is in the parent's coordinates. The parent owns the new window, so tests delete it
// only after orphaning it.
TWindow* Child(TWindow* parent, const char* name, TRect rect) {
  TWindow* child = new TWindow();
  child->SetName(name);
  child->SetWindowPos(rect.left, rect.top);
  // The casts need a rectangle whose right and bottom are not less than its left and top; a
  // negative width would turn into a huge unsigned one.
  child->SetWindowSize(unsigned(rect.Width()), unsigned(rect.Height()));
  parent->AdoptChild(child, true);
  return child;
}

TEST(WindowTest, ANewWindowHasItsIdInTheTopByteAndAnEightCharacterIdText) {
  TWindow first;
  TWindow second;
  EXPECT_EQ(second.GetIDNumber(), first.GetIDNumber() + 1);
  // Only the low byte of the id fits in the flags: id 0x105 would give 0x05000300.
  EXPECT_EQ(second.GetFlags(), 0x300u | ((second.GetIDNumber() & 0xFF) << 24));
  const std::string id = second.GetID().get_utf8();
  char expected[16];
  // The format pads with spaces on the left, not zeros, so id 0x1f is six spaces followed by 1f.
  std::snprintf(expected, sizeof expected, "%8x", second.GetIDNumber());
  EXPECT_EQ(id, expected);
  EXPECT_EQ(id.size(), 8u);
}

TEST(WindowTest, SetFlagsChangesOnlyTheChangeableBitsAndWarnsOfTheOthers) {
  TWindow window;
  window.SetName("w");
  // Kept aside because the id byte differs from window to window and must survive both SetFlags
  // calls.
  const uint32_t top = window.GetFlags() & 0xFF000000u;
  zvtest::DebugCapture capture;
  window.SetFlags(window.GetFlags() | 0x1 | 0x1000);
  EXPECT_EQ(window.GetFlags(), top | 0x1300u) << "0x1 refused, 0x1000 applied";
  EXPECT_TRUE(capture.Contains("Warning: SetFlags["));
  EXPECT_TRUE(capture.Contains(":w] will ignore your attempt to change these unchangeable flags: 00000001"));
  // This value replaces the whole set, so 0x100 and 0x1000 are cleared. It also has zeros where
  // the id byte is, and that part is refused.
  window.SetFlags(0x8 | 0x200);
  EXPECT_EQ(window.GetFlags(), top | 0x208u);
  EXPECT_EQ(capture.Count("will ignore"), 2u) << "clearing the id bits is refused too";
}

TEST(WindowTest, HitTestingFindsTheFrontEnabledChildAndDepthReordersIt) {
  TModalWindow root;
  root.SetWindowSize(100, 100);
  TWindow* back = Child(&root, "back", TRect(0, 0, 50, 50));
  TWindow* front = Child(&root, "front", TRect(0, 0, 50, 50));
  // The child list runs front to back: hit testing starts at its beginning and drawing at its end.
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(10, 10), -1), front) << "adopted last: hit first";
  front->SetWindowDepth(TWindow::kDepthBack);
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(10, 10), -1), back);
  EXPECT_EQ(root.GetChildren().back(), front) << "and drawn first";
  back->SetFlag(TWindow::kEnabled, false);
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(10, 10), -1), front) << "a disabled child is skipped";
  // Both children cover 0 to 50 with the far edges exclusive, so the point falls through to the
  // root itself.
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(50, 50), -1), &root) << "right and bottom are exclusive";
  TWindow* inner = Child(front, "inner", TRect(5, 5, 10, 10));
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(6, 6), -1), inner);
  EXPECT_EQ(root.ChildWindowFromPoint(TPoint(6, 6), 1), front) << "depth 1 stops at the children";

  // One place forward and backward, and in front of a reference window.
  TWindow* third = Child(&root, "third", TRect(0, 0, 1, 1));  // order: third, back, front
  // One step swaps front with its neighbour back, turning third, back, front into third, front,
  // back.
  front->SetWindowDepth(TWindow::kDepthForward);
  EXPECT_EQ(root.GetChildren(), (std::vector<TWindow*>{third, front, back}));
  third->SetWindowDepth(TWindow::kDepthForward);
  EXPECT_EQ(root.GetChildren().front(), third) << "already at the front";
  // Mode 4 places the window directly before the reference window in the list, so third moves from
  // the first place to just in front of back.
  third->_SetWindowDepth(4, back);
  EXPECT_EQ(root.GetChildren(), (std::vector<TWindow*>{front, third, back}));
}

TEST(WindowTest, EnabledStateWalksUpToTheModalRoot) {
  TWindow loose;
  // IsEnabled needs a modal at the top of the parent chain, so a detached window fails although
  // its own flags are untouched. IsEnabledSimple makes no such demand.
  EXPECT_FALSE(loose.IsEnabled()) << "no modal ancestor";
  EXPECT_TRUE(loose.IsEnabledSimple());
  TModalWindow root;
  TWindow* panel = Child(&root, "panel", TRect(0, 0, 10, 10));
  TWindow* leaf = Child(panel, "leaf", TRect(0, 0, 10, 10));
  EXPECT_TRUE(leaf->IsEnabled());
  panel->SetFlag(TWindow::kVisible, false);
  EXPECT_FALSE(leaf->IsEnabled());
  // The simple check looks at the ancestors too: only the panel was hidden, not the leaf.
  EXPECT_FALSE(leaf->IsEnabledSimple());
}

TEST(WindowTest, GetChildWindowSearchesToTheGivenDepthFrontFirst) {
  TModalWindow root;
  root.SetName("root");
  TWindow* a = Child(&root, "a", TRect());
  Child(a, "x", TRect());
  TWindow* b = Child(&root, "b", TRect());  // in front of a
  TWindow* bx = Child(b, "x", TRect());
  EXPECT_EQ(root.GetChildWindow("root", 0), &root);
  // Depth 0 looks at the window itself only, 1 adds its children, and -1 sets no limit.
  EXPECT_EQ(root.GetChildWindow("a", 0), nullptr);
  EXPECT_EQ(root.GetChildWindow("a", 1), a);
  EXPECT_EQ(root.GetChildWindow("x", 1), nullptr);
  EXPECT_EQ(root.GetChildWindow("x", -1), bx) << "the front subtree first";
}

TEST(WindowTest, GeometryAddsTheParentsOffsets) {
  TModalWindow root;
  root.SetWindowPos(5, 5);
  root.SetWindowSize(100, 100);
  TWindow* panel = Child(&root, "panel", TRect(10, 20, 60, 70));
  TWindow* leaf = Child(panel, "leaf", TRect(1, 2, 11, 12));
  TRect screen;
  leaf->GetWindowRect(screen);
  // Left is 5 + 10 + 1 = 16 and top 5 + 20 + 2 = 27; the leaf's size of 10 by 10 gives the other
  // two edges.
  EXPECT_EQ(screen, TRect(16, 27, 26, 37));
  TPoint p(0, 0);
  // The point is converted in place, so the call after it undoes this one and must return to 0, 0.
  leaf->ClientToScreen(p);
  EXPECT_EQ(p, TPoint(16, 27));
  leaf->ScreenToClient(p);
  EXPECT_EQ(p, TPoint(0, 0));
}

TEST(WindowTest, DisablingAWindowTellsItsListeningDescendantsThePointerLeft) {
  struct Listener : TWindow {
    int leaves = 0;
    bool OnMouseLeave() override {
      ++leaves;
      return false;
    }
  };
  TModalWindow root;
  TWindow* panel = Child(&root, "panel", TRect(0, 0, 10, 10));
  Listener* listening = new Listener();
  panel->AdoptChild(listening, true);
  Listener* deaf = new Listener();
  panel->AdoptChild(deaf, true);
  // Both children are alike except for this call, so the count on deaf shows that only registered
  // listeners are told.
  listening->SetMouseListen(true);
  panel->SetFlag(TWindow::kEnabled, false);
  EXPECT_EQ(listening->leaves, 1);
  EXPECT_EQ(deaf->leaves, 0);
  // Enabled again first, so that the hiding on the next line is itself a change from enabled to
  // disabled.
  panel->SetFlag(TWindow::kEnabled, true);
  panel->SetFlag(TWindow::kVisible, false);
  EXPECT_EQ(listening->leaves, 2) << "hiding counts as disabling";
}

TEST(WindowTest, ChildrenComeAndGo) {
  TModalWindow root;
  TWindow* child = Child(&root, "child", TRect());
  // Adopting a window the parent already has succeeds without listing it a second time.
  EXPECT_TRUE(root.AdoptChild(child, false));
  EXPECT_EQ(root.GetChildren().size(), 1u) << "adopted once";
  EXPECT_TRUE(root.OrphanChild(child));
  EXPECT_FALSE(root.OrphanChild(child));
  EXPECT_EQ(child->GetParent(), nullptr);
  // OrphanChild gives ownership back to the caller.
  delete child;

  struct Refusing : TWindow {
    bool OnNewParent() override { return false; }
  };
  // A false from OnNewParent refuses the adoption. The parent then disposes of the window, so a
  // caller must not use the pointer after a failed call like this.
  EXPECT_FALSE(root.AdoptChild(new Refusing(), true)) << "deleted, without a window manager, at once";
  EXPECT_TRUE(root.GetChildren().empty());
  // The created window has no parent, so the caller owns it.
  std::unique_ptr<TWindow> made(TWindow::CreateFromId(TWindow::ClassId()));
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(TWindow::CreateFromId(TModalWindow::ClassId()), nullptr) << "no factory";
}

}  // namespace
