// Hit testing and the bubbling of events and messages through the tree.
#include <algorithm>

#include "zv/diagnostic.h"
#include "zv/lua_message.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/window.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

// Event types whose position HandleEvent converts from one window's coordinates to another's.
bool IsPointerEvent(uint32_t type) {
  return type == TEvent::kMouseDown || type == TEvent::kMouseExtended || type == TEvent::kMouseUp ||
         type == TEvent::kMouseMove || type == TEvent::kMouseHover;
}

}  // namespace

// The first hit is the frontmost child. Hidden or disabled children are passed over, so the point
// reaches what lies behind them. The point is in this window's client coordinates.
TWindow* TWindow::ChildAt(TPoint point) const {
  for (TWindow* child : mChildren) {
    if (child->IsEnabledSimple() && child->mRect.Contains(point)) return child;
  }
  return nullptr;
}

void TWindow::ReportInitPending() {
  if (mFlags & kInitPending) {
    zvWriteError(str::getFormatted(
        "%s[%s][%p] being used before TWindow::Init() was called in the base class. Are you forgetting to call "
        "the base class?",
        GetTypeName().get_utf8(), mName.get_utf8(), static_cast<void*>(this)));
    // Cleared so that the error is reported once and not at each later hit test.
    mFlags &= ~kInitPending;
  }
  if (mFlags & kPostInitPending) {
    zvWriteError(str::getFormatted(
        "%s[%s][%p] being used before TWindow::PostChildrenInit() was called in the base class. Are you "
        "forgetting to call the base class?",
        GetTypeName().get_utf8(), mName.get_utf8(), static_cast<void*>(this)));
    mFlags &= ~kPostInitPending;
  }
}

// Descends to the deepest child under the point, moving the point into that child's coordinates at
// each step; -1 sets no limit. Just at depth 0 is the window's own area tested, with null for a
// miss. Otherwise a window without a hit child returns itself, even for a point outside it.
TWindow* TWindow::ChildWindowFromPoint(TPoint point, int depth) {
  ReportInitPending();
  if (depth == 0) {
    TRect own;
    GetClientRect(own);
    return own.Contains(point) ? this : nullptr;
  }
  TWindow* child = ChildAt(point);
  if (!child) return this;
  child->ParentToClient(point);
  return child->ChildWindowFromPoint(point, depth - 1);
}

// Offers the event to this window, then settles the focus for a mouse down, then passes an
// unhandled event to a sibling behind or to the parent. The position is in this window's client
// coordinates.
bool TWindow::HandleEvent(const TEvent& event, bool noFocusChange) {
  bool handled = false;
  switch (event.mType) {
    case TEvent::kMouseDown: {
      // The tap guard learns which window takes a finger's down, and so
      // whether that window goes with what the down did.
      if (TWindowManager* manager = TWindowManager::GetInstance()) manager->GetTapGuard().TakingDown(this);
      handled = OnMouseDown(event.mPos);
      if (TWindowManager* manager = TWindowManager::GetInstance()) manager->GetTapGuard().TookDown(this, handled);
      break;
    }
    case TEvent::kMouseExtended:
      handled = OnExtendedMouseEvent(event.mPos, event.mParam);
      break;
    case TEvent::kMouseUp:
      handled = OnMouseUp(event.mPos);
      break;
    case TEvent::kMouseMove:
      handled = OnMouseMove(event.mPos);
      break;
    case TEvent::kMouseHover:
      handled = OnMouseHover(event.mPos);
      break;
    case TEvent::kKeyDown:
      handled = OnKeyDown(static_cast<signed char>(event.mParam), event.mFlags);
      break;
    case TEvent::kKeyUp:
      handled = OnKeyUp(static_cast<signed char>(event.mParam));
      break;
    case TEvent::kCharacter:
      // OnKeyDown sets this after a hot key; one character event is used up and the flag falls
      // back.
      if (gIgnoreNextChar) {
        gIgnoreNextChar = false;
        handled = true;
      } else {
        handled = OnChar(str(static_cast<int>(event.mParam)));
      }
      break;
    default:
      break;
  }

  if (event.mType == TEvent::kMouseDown && !noFocusChange) {
    // The focus walk stays inside this window's modal: a click in a dialog
    // never focuses a window of a screen it covers.
    for (TWindow* w = this; w; w = w->mParent) {
      // The nearest enabled window that takes focus decides. If the focus really moves, the click
      // counts as handled and goes no further; if that window already had it, the event carries on
      // below.
      if ((w->mFlags & kTakesFocus) && w->IsEnabled()) {
        TWindowManager* manager = TWindowManager::GetInstance();
        if (manager && manager->GetFocus() != w && manager->SetFocus(w)) return true;
        break;
      }
      if (w->mFlags & kModalRoot) break;
    }
  }

  if (handled) return true;
  // Nothing bubbles out of a modal, so windows it covers do not see its unhandled events.
  if (mFlags & kModalRoot) return false;
  if (!mParent) return false;

  TEvent copy(event);
  const bool pointer = IsPointerEvent(event.mType);
  if (pointer) ClientToParent(copy.mPos);

  if (pointer) {
    const std::vector<TWindow*>& siblings = mParent->mChildren;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at != siblings.end()) {
      // Later entries lie further back. An unhandled pointer event goes to the first enabled
      // sibling under the point, whose own HandleEvent carries it on to the siblings behind and
      // the parent.
      for (auto it = at + 1; it != siblings.end(); ++it) {
        TWindow* sibling = *it;
        if (!sibling->IsEnabledSimple() || !sibling->mRect.Contains(copy.mPos)) continue;
        // Goes through screen coordinates because the target may lie deep inside the sibling. With
        // the parent at screen x 100 and the sibling at 30, x 40 in the parent becomes 140 on
        // screen and 10 in the sibling.
        TPoint screenPoint = copy.mPos;
        mParent->ClientToScreen(screenPoint);
        TPoint inSibling = screenPoint;
        sibling->ScreenToClient(inSibling);
        TWindow* target = sibling->ChildWindowFromPoint(inSibling, -1);
        if (!target) target = sibling;
        TEvent moved(copy);
        moved.mPos = screenPoint;
        target->ScreenToClient(moved.mPos);
        return target->HandleEvent(moved, noFocusChange);
      }
    }
  }
  return mParent->HandleEvent(copy, noFocusChange);
}

// Takes ownership of the message. It climbs to the modal root, is then offered to the default
// focus, and last goes to the scripts.
void TWindow::SendWindowMessage(TMessage* message) {
  if (!message) return;
  TWindow* root = nullptr;
  for (TWindow* w = this; w; w = w->mParent) {
    if (w->OnMessage(message)) {
      delete message;
      return;
    }
    if (w->mFlags & kModalRoot) {
      root = w;
      break;
    }
  }
  // Without a modal root the message is dropped and does not reach the scripts.
  if (!root) {
    delete message;
    return;
  }
  TModalWindow* modal = root->GetCast<TModalWindow>();
  if (modal && modal->GetDefaultFocus()) {
    // The default focus sees the message held inside a Lua wrapper, not the wrapper; the deletion
    // below still applies to the wrapper, the object passed in.
    TMessage* offered = message;
    if (TLuaMessageWrapper* wrapper = message->GetCast<TLuaMessageWrapper>()) {
      if (TMessage* held = wrapper->GetLuaMessage().Get()) offered = held;
    }
    if (modal->GetDefaultFocus()->OnMessage(offered)) {
      delete message;
      return;
    }
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    // The message is handed on here, so it must not be deleted or used afterwards.
    manager->OnScriptMessage(message, nullptr);
  } else {
    delete message;
  }
}

}  // namespace QL51
