/*
 * Keeps the window tree: parent and child links, stacking order, rectangles, state flags and the
 * animation task of a window. mChildren runs from front to back, with index 0 in front, and mRect
 * is relative to the parent. Adopting, orphaning and deleting keep both ends of a link in step,
 * and a leaving subtree is taken out of its modal's lists while the parent link still leads there.
 * Changes of size or flags also recompute whether the window covers its modal. Spiders visit
 * children through a snapshot, so they may remove windows as they go.
 */
#include "zv/window.h"

#include <algorithm>
#include <map>

#include "zv/diagnostic.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

uint32_t gNextWindowId = 0;

std::map<TClassId, TWindow::TFactory>& Factories() {
  // Built at the first call, so a factory registered during static initialisation of another
  // source file finds the map ready.
  static std::map<TClassId, TWindow::TFactory> factories = {
      {ZV_FACTORY_CLASS_ID(TWindowDynamicCreate), &TWindowDynamicCreate}};
  return factories;
}

void Invalidate() {
  TWindowManager::InvalidateCurrentScreen();
}

// Shared edges count as covered, so a rectangle covers its equal.
bool Covers(const TRect& outer, const TRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Forgets the window and its subtree as mouse listeners and opaque children
// of the modal, so a detached subtree leaves nothing behind in it.
void ForgetSubtree(TModalWindow* modal, TWindow* window) {
  modal->RemoveMouseListener(window);
  modal->SetOpaqueChild(window, false);
  for (TWindow* child : window->GetChildren()) ForgetSubtree(modal, child);
}

}  // namespace

ZV_IMPLEMENT_ROOT_IDENTITY(TWindow, ZV_FACTORY_CLASS_ID(TWindowDynamicCreate))

TWindow* TWindowDynamicCreate() { return new TWindow(); }

TWindowSpider::~TWindowSpider() {}

TWindow::TWindow()
    : mParent(nullptr), mFlags(kEnabled | kVisible), mId(gNextWindowId++), mWindowAnim(nullptr) {
  // The top eight flag bits carry the low byte of the id: id 0x123 adds 0x23000000. The byte
  // repeats after 256 windows, so it does not identify a window by itself.
  mFlags |= (mId & 0xFFu) << 24;
}

TWindow::~TWindow() {
  // The task belongs to the modal's list and may outlive this window, so it has to let go of the
  // window first.
  StopWindowAnimation();
  Invalidate();
  if (TModalWindow* modal = FindParentModal()) ForgetSubtree(modal, this);
  // A window deleted while still listed by its parent leaves every list the
  // parent keeps (a layered window's layers too), not only its children.
  if (mParent) mParent->OrphanChild(this);
  // The children keep their parent link while they go, so that each still
  // finds its modal and is forgotten there.
  std::vector<TWindow*> children;
  // With mChildren emptied first, a dying child's call to OrphanChild finds itself unlisted and
  // returns, and the vector being walked here stays unchanged.
  children.swap(mChildren);
  for (TWindow* child : children) delete child;
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->OnDestroyWindow(this);
}

TWindow* TWindow::CreateFromId(TClassId id) {
  const auto found = Factories().find(id);
  return found == Factories().end() ? nullptr : found->second();
}

// A later registration for the same id replaces the earlier one; a null factory is ignored.
void TWindow::RegisterFactory(TClassId id, TFactory factory) {
  if (factory) Factories()[id] = factory;
}

// Tree.

bool TWindow::HasChild(const TWindow* child) const {
  return std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end();
}

// Puts a new child in front of its siblings; one already listed keeps its place but still gets the
// size refresh and the OnNewParent call. False has two meanings: a null or looping child is left
// as it was, while a child whose OnNewParent refuses is destroyed, so its pointer must not be used
// again.
bool TWindow::AdoptChild(TWindow* child, bool callOnNewParent) {
  if (!child) return false;
  // A window inside its own subtree would make the tree a loop.
  for (const TWindow* w = this; w; w = w->mParent) {
    if (w == child) return false;
  }
  if (!HasChild(child)) {
    // One parent at a time: a window listed by two parents would be deleted
    // twice.
    if (child->mParent) child->mParent->OrphanChild(child);
    mChildren.insert(mChildren.begin(), child);
    child->mParent = this;
  }
  // The size stays the same. The call is made for its effects: now that the parent link is set,
  // the modal can be found and the opaque standing worked out.
  child->SetWindowSize(static_cast<unsigned>(child->GetWindowWidth()),
                       static_cast<unsigned>(child->GetWindowHeight()));
  if (callOnNewParent && !child->OnNewParent()) {
    child->mParent = nullptr;
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
      manager->SafeDestroyWindow(child);
    } else {
      delete child;
    }
    return false;
  }
  return true;
}

// Unlinks without deleting, so whoever calls this has to destroy the child or give it a new
// parent.
bool TWindow::OrphanChild(TWindow* child) {
  if (!child || !HasChild(child)) return false;
  Invalidate();
  // Must come before the parent link is cut, since the modal is found by climbing that link.
  if (TModalWindow* modal = child->FindParentModal()) ForgetSubtree(modal, child);
  child->mParent = nullptr;
  mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
  return true;
}

void TWindow::DestroyAllChildren() {
  ChildrenDelete spider(this);
  ForEachChild(spider);
}

void TWindow::ForEachChild(TWindowSpider& spider, bool reverse) {
  // Process may orphan or delete windows, so the walk uses a copy. HasChild compares pointers
  // without touching the window, which skips those already gone.
  std::vector<TWindow*> snapshot(mChildren);
  if (reverse) std::reverse(snapshot.begin(), snapshot.end());
  for (TWindow* child : snapshot) {
    if (!HasChild(child)) continue;
    if (!spider.Process(child)) break;
  }
}

// Depth-first search, front child first, that can return the window itself. Depth 0 tests this
// window alone and 1 adds its children; -1 counts away from zero and so covers the whole subtree.
TWindow* TWindow::GetChildWindow(const str& name, int depth) {
  if (mName == name) return this;
  if (depth == 0) return nullptr;
  for (TWindow* child : mChildren) {
    if (TWindow* found = child->GetChildWindow(name, depth - 1)) return found;
  }
  return nullptr;
}

// Starts at the parent, so a modal does not find itself; code that needs that case, such as
// GetWindowAnim, tests the flag first. A detached window gets null.
TModalWindow* TWindow::FindParentModal() const {
  for (TWindow* w = mParent; w; w = w->mParent) {
    if (w->mFlags & kModalRoot) return w->GetCast<TModalWindow>();
  }
  return nullptr;
}

// Reorders the window among its siblings. Moving forward at the front or backward at the back
// leaves the order as it is.
void TWindow::_SetWindowDepth(int depth, TWindow* reference) {
  if (!mParent) return;
  std::vector<TWindow*>& list = mParent->mChildren;
  auto at = std::find(list.begin(), list.end(), this);
  if (at == list.end()) return;
  const size_t index = static_cast<size_t>(at - list.begin());
  switch (depth) {
    case kDepthBack:
      list.erase(at);
      list.push_back(this);
      break;
    case kDepthFront:
      list.erase(at);
      list.insert(list.begin(), this);
      break;
    case kDepthForward:
      if (index > 0) std::swap(list[index], list[index - 1]);
      break;
    case kDepthBackward:
      if (index + 1 < list.size()) std::swap(list[index], list[index + 1]);
      break;
    default: {
      // A depth outside the four named cases places the window directly in front of the reference.
      // With the order A, B, C, moving C to reference B gives A, C, B. The reference is looked up
      // after the erase, which invalidates iterators; if it is null or no sibling, the window goes
      // to the back.
      list.erase(at);
      auto ref = std::find(list.begin(), list.end(), reference);
      if (reference && ref != list.end()) {
        list.insert(ref, this);
      } else {
        list.push_back(this);
      }
      break;
    }
  }
  Invalidate();
}

// Geometry.

void TWindow::GetWindowRect(TRect& out) const {
  // Adds up the origins of the ancestors: a left edge of 5 in a parent whose screen left is 100
  // gives 105.
  out = mRect;
  if (!mParent) return;
  TRect parent;
  mParent->GetWindowRect(parent);
  out.left += parent.left;
  out.right += parent.left;
  out.top += parent.top;
  out.bottom += parent.top;
}

void TWindow::GetClientRect(TRect& out) const { out = TRect(0, 0, GetWindowWidth(), GetWindowHeight()); }

void TWindow::ClientToParent(TPoint& point) const { point = point + TPoint(mRect.left, mRect.top); }

void TWindow::ParentToClient(TPoint& point) const { point = point - TPoint(mRect.left, mRect.top); }

void TWindow::ClientToScreen(TPoint& point) const {
  TRect r;
  GetWindowRect(r);
  point = point + TPoint(r.left, r.top);
}

void TWindow::ScreenToClient(TPoint& point) const {
  TRect r;
  GetWindowRect(r);
  point = point - TPoint(r.left, r.top);
}

TRect TWindow::GetClippedRect() const {
  TRect rect;
  GetWindowRect(rect);
  if (IsKindOf(TScreen::ClassId())) return rect;
  TWindowManager* manager = TWindowManager::GetInstance();
  const TWindow* screen = manager ? manager->GetScreen() : nullptr;
  // A modal root is cut by the screen and not by its parent; other windows are cut by the parent's
  // clipped rectangle, which is itself cut by the windows above it. A TScreen has already returned
  // uncut, which ends the recursion.
  const TWindow* cutter = (mFlags & kModalRoot) ? screen : (mParent ? mParent : screen);
  if (cutter && cutter != this) rect.Intersect(rect, cutter->GetClippedRect());
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  return rect;
}

void TWindow::SetWindowPos(int x, int y) {
  const int32_t width = GetWindowWidth();
  const int32_t height = GetWindowHeight();
  mRect = TRect(x, y, x + width, y + height);
  Invalidate();
}

void TWindow::SetWindowSize(unsigned width, unsigned height) {
  mRect.right = mRect.left + static_cast<int32_t>(width);
  mRect.bottom = mRect.top + static_cast<int32_t>(height);
  Invalidate();
  UpdateOpaqueStanding();
}

void TWindow::UpdateOpaqueStanding() {
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  // The clipped rectangle is compared, so an opaque window cut off by a smaller parent does not
  // count as covering the modal.
  bool covers = false;
  if (mFlags & kOpaque) {
    TRect modalRect;
    modal->GetWindowRect(modalRect);
    covers = Covers(GetClippedRect(), modalRect);
  }
  modal->SetOpaqueChild(this, covers);
}

// Flags and state.

void TWindow::SetFlags(uint32_t flags) {
  // The old flags and the old effective state are kept, since the steps below act on the
  // difference.
  const uint32_t old = mFlags;
  const bool wasEnabled = IsEnabled();
  // XOR finds the bits the caller wants changed, and the mask leaves those that may not change. If
  // 0x0F were changeable, old 0x12 and new 0x25 would give refused 0x30 and the result 0x15.
  const uint32_t refused = (flags ^ old) & ~kChangeableFlags;
  if (refused) {
    zvWriteWarning(str::getFormatted(
        "SetFlags[%p:%s] will ignore your attempt to change these unchangeable flags: %08x",
        static_cast<void*>(this), mName.get_utf8(), refused));
  }
  mFlags = (flags & kChangeableFlags) | (old & ~kChangeableFlags);
  if (mFlags != old) OnFlagsChanged();
  if ((mFlags ^ old) & kVisible) Invalidate();
  // Bits that went from on to off. The tap guard hears of a window being hidden or disabled, not
  // of it coming back.
  if (old & ~mFlags & (kEnabled | kVisible)) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->GetTapGuard().Withdrawn(this);
  }
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  UpdateOpaqueStanding();
  // The window has just dropped out of use, so listeners in its subtree get their mouse leave
  // here, descendants first and then the window itself.
  if (wasEnabled && !IsEnabled()) {
    TLeaveSpider leave(modal);
    ForEachChild(leave);
    if (modal->IsMouseListener(this)) OnMouseLeave();
  }
}

void TWindow::SetFlag(uint32_t bits, bool on) { SetFlags(on ? (mFlags | bits) : (mFlags & ~bits)); }

// Needs the window and its ancestors up to the modal root to be both enabled and visible; without
// a modal root above, the answer is false.
bool TWindow::IsEnabled() const {
  for (const TWindow* w = this; w; w = w->mParent) {
    if ((w->mFlags & (kEnabled | kVisible)) != (kEnabled | kVisible)) return false;
    if (w->mFlags & kModalRoot) return true;
  }
  return false;
}

// Differs from IsEnabled in the last line: a tree without a modal root counts as enabled, so hit
// testing works there too.
bool TWindow::IsEnabledSimple() const {
  for (const TWindow* w = this; w; w = w->mParent) {
    if ((w->mFlags & (kEnabled | kVisible)) != (kEnabled | kVisible)) return false;
    if (w->mFlags & kModalRoot) return true;
  }
  return true;
}

// Padded with spaces to eight characters: id 255 gives six spaces and then ff.
str TWindow::GetID() const { return str::getFormatted("%8x", mId); }

bool TWindow::OnMouseHover(TPoint point) {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager && manager->OnMouseHover(this, point);
}

void TWindow::SetMouseListen(bool listen) {
  TModalWindow* modal = FindParentModal();
  // The request is not remembered, so a window has to be under a modal before it asks to listen.
  if (!modal) return;
  if (listen) {
    modal->AddMouseListener(this);
  } else {
    modal->RemoveMouseListener(this);
  }
}

// Animation.

TWindowAnim* TWindow::GetWindowAnim() {
  // Made on first use and owned by the modal's task list; the window keeps a plain pointer.
  // Returns null while there is no modal to supply the clock.
  if (mWindowAnim) return mWindowAnim;
  TModalWindow* modal = (mFlags & kModalRoot) ? GetCast<TModalWindow>() : FindParentModal();
  if (!modal) return nullptr;
  mWindowAnim = new TWindowAnim(this, modal->GetClock());
  modal->AdoptTask(mWindowAnim);
  return mWindowAnim;
}

void TWindow::StartWindowAnimation(int delayMs, TAnimTask::ERepeatType repeat) {
  if (TWindowAnim* anim = GetWindowAnim()) anim->SetDelay(static_cast<unsigned>(delayMs < 0 ? 0 : delayMs), repeat);
}

void TWindow::StopWindowAnimation() {
  if (!mWindowAnim) return;
  // Detached rather than deleted, because the task list still owns it. A later start makes a new
  // task.
  mWindowAnim->DetachWindow();
  mWindowAnim = nullptr;
}

TWindowAnim::TWindowAnim(TWindow* window, boost::shared_ptr<TClock> clock) : TAnimTask(clock), mWindow(window) {}

// Clears the window's pointer just when it still names this task, so an old task cannot drop its
// successor.
TWindowAnim::~TWindowAnim() {
  if (mWindow && mWindow->mWindowAnim == this) mWindow->mWindowAnim = nullptr;
}

bool TWindowAnim::Animate() { return mWindow ? mWindow->OnTaskAnimate() : false; }

// Spiders.

bool TLeaveSpider::Process(TWindow* child) {
  if (mModal->IsMouseListener(child)) child->OnMouseLeave();
  child->ForEachChild(*this);
  return true;
}

bool ChildrenDelete::Process(TWindow* child) {
  // Unlinked first, so the parent no longer lists the child, whenever its destruction takes place.
  mParent->OrphanChild(child);
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    manager->SafeDestroyWindow(child);
  } else {
    delete child;
  }
  return true;
}

// Compares far edges, not widths, because the window must reach them: a child at left 30 with
// width 50 needs 80.
bool GetLargest::Process(TWindow* child) {
  const TRect& r = child->GetRect();
  if (r.right > mWidth) mWidth = r.right;
  if (r.bottom > mHeight) mHeight = r.bottom;
  return true;
}

}  // namespace QL51
