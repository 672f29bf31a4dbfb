/*
 * Holds the state that a whole window subtree shares: a clock and task list for animations, a list
 * of mouse listeners, a list of children that cover the modal, and a default focus. Windows below
 * find it by climbing to the kModalRoot flag and enter themselves in its lists; TWindow takes them
 * out again when they are detached or deleted. The lists hold plain pointers and do not own the
 * windows. Focus that lands on the modal itself is passed on to the default focus.
 */
#include "zv/modal_window.h"

#include <algorithm>

#include "zv/browser_link.h"
#include "zv/message.h"
#include "zv/platform.h"
#include "zv/window_manager.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TModalWindow, TWindow, ZV_OWN_CLASS_ID(TModalWindow))

TModalWindow::TModalWindow() : mListenersChanged(false), mDefaultFocus(nullptr), mClock(TClock::Create()) {
  // Upward walks in TWindow stop at this flag: the search for the modal, the enabled test, and the
  // bubbling of events and messages.
  mFlags |= kModalRoot;
}

TModalWindow::~TModalWindow() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    manager->PostWindowMessage(new TMessage(TWindowManager::kModalClosed, GetID(), nullptr));
  }
  // The tasks go first: a window animation still running would otherwise
  // outlive the clock and the windows it animates.
  mTaskList.DestroyAll();
}

// Runs from AdoptChild, so the clock starts when the modal gets a parent; returning false there
// would get the window destroyed.
bool TModalWindow::OnNewParent() {
  mClock->Start();
  return true;
}

// Fitting comes first because the base class aligns by the current size, and a size of zero cannot
// be centred.
void TModalWindow::PostChildrenInit(TWindowStyle& style) {
  FitToChildren();
  TWindow::PostChildrenInit(style);
}

void TModalWindow::DoModalProcess(TTask::ETaskContext context) { mTaskList.DoAll(context); }

void TModalWindow::AdoptTask(TTask* task) {
  if (task) mTaskList.AdoptTask(task);
}

void TModalWindow::DestroyTasks() { mTaskList.DestroyAll(); }

// Moves the focus at once if the modal itself holds it; a focus held by another window is left
// alone until OnSetFocus runs.
void TModalWindow::SetDefaultFocus(TWindow* window) {
  mDefaultFocus = window;
  TWindowManager* manager = TWindowManager::GetInstance();
  if (manager && manager->GetFocus() == this) manager->SetFocus(window);
}

void TModalWindow::OnSetFocus(TWindow*) {
  if (!mDefaultFocus) return;
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocus(mDefaultFocus);
}

// Reports the click as handled just when it moved the focus.
bool TModalWindow::OnMouseDown(TPoint) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!mDefaultFocus || !manager || manager->GetFocus() == mDefaultFocus) return false;
  manager->SetFocus(mDefaultFocus);
  return true;
}

void TModalWindow::AddMouseListener(TWindow* window) {
  if (window && !IsMouseListener(window)) mMouseListeners.push_back(window);
}

void TModalWindow::RemoveMouseListener(TWindow* window) {
  auto at = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
  if (at == mMouseListeners.end()) return;
  mListenersChanged = true;
  mMouseListeners.erase(at);
}

bool TModalWindow::IsMouseListener(const TWindow* window) const {
  return std::find(mMouseListeners.begin(), mMouseListeners.end(), window) != mMouseListeners.end();
}

// Keeps the modal's own kOpaque flag equal to "the list is not empty". With two covering children,
// removing one changes no flag; removing the second clears it.
void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque) {
  auto at = std::find(mOpaqueChildren.begin(), mOpaqueChildren.end(), window);
  if (opaque && at == mOpaqueChildren.end()) mOpaqueChildren.push_back(window);
  if (!opaque && at != mOpaqueChildren.end()) mOpaqueChildren.erase(at);
  const bool flagged = (mFlags & kOpaque) != 0;
  if (flagged != !mOpaqueChildren.empty()) SetFlag(kOpaque, !mOpaqueChildren.empty());
}

bool TModalWindow::IsOpaqueChild(const TWindow* window) const {
  return std::find(mOpaqueChildren.begin(), mOpaqueChildren.end(), window) != mOpaqueChildren.end();
}

bool TModalWindow::OnMessage(TMessage* message) {
  if (message->GetType() == TWindowManager::kCloseWindow) {
    if (message->GetName().empty()) return false;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal(message->GetName());
    return true;
  }
  const str& name = message->GetName();
  // An empty link opens nothing, yet the message still counts as handled.
  if (name.substr(0, 5) == "http=") {
    const str link = name.substr(5, -1);
    if (!link.empty()) zvOpenBrowserLink(link);
    return true;
  }
  return false;
}

}  // namespace QL51
