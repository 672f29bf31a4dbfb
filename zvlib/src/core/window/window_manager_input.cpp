// The window manager's input routing, focus and message queue.
#include <algorithm>

#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/window_manager.h"

namespace QL51 {

bool TWindowManager::HandleEvent(const TEvent* event) {
  if (!event) return false;
  if (TAssetManager* assets = TAssetManager::GetInstance()) assets->Idle();
  DispatchMessages();
  if (event->mType == TEvent::kDropScreenCache) mCache.reset();
  if (event->mType == TEvent::kClose && mScript) mScript->Resume(0);
  ClearDestroyedWindows();
  TModalWindow* top = GetTopModalWindow();
  if (!top) return false;
  const TEvent copy(*event);
  bool handled = false;
  switch (copy.mType) {
    case TEvent::kMouseDown:
    case TEvent::kMouseExtended:
    case TEvent::kMouseUp:
    case TEvent::kMouseMove:
    case TEvent::kMouseHover:
      if (!mTapGuard.Admit(copy, TapSlop())) {
        // Taken and dropped: nothing under the finger hears of it.
        DispatchMessages();
        return true;
      }
      handled = RoutePointer(copy, top);
      mTapGuard.Routed();
      break;
    case TEvent::kMouseLeave:
      RouteMouseLeave(top);
      DispatchMessages();
      break;
    case TEvent::kKeyDown:
    case TEvent::kKeyUp:
    case TEvent::kCharacter:
      handled = RouteKey(copy, top);
      DispatchMessages();
      break;
    case TEvent::kActivate:
      break;
    default:
      DispatchMessages();
      if (IsOnStack(top)) handled = top->HandleEvent(copy, false);
      break;
  }
  return handled;
}

// Two taps count as one spot within about a fingertip: a twelfth of the
// screen's width (40 points on a phone's screen).
int TWindowManager::TapSlop() const {
  const TModalWindow* bottom = mModals.empty() ? nullptr : mModals.back();
  return bottom ? bottom->GetWindowWidth() / 12 : 0;
}

void TWindowManager::RouteMouseLeave(TModalWindow* top) {
  const std::vector<TWindow*> snapshot(top->GetMouseListeners());
  for (TWindow* listener : snapshot) {
    if (GetTopModalWindow() != top) return;
    if (top->IsMouseListener(listener)) listener->OnMouseLeave();
  }
}

// The remembered top modal stays alive while it is on the stack or waits
// for deferred deletion; only a modal deleted outright leaves both.
TWindowManager::EListenerResult TWindowManager::RouteToListeners(const TEvent& event, TModalWindow* top) {
  if (top->GetMouseListeners().empty()) return kListenersPassed;
  top->SetListenersChanged(false);
  const std::vector<TWindow*> snapshot(top->GetMouseListeners());
  for (TWindow* listener : snapshot) {
    if (GetTopModalWindow() != top) return kRoutingEnded;
    if (!top->IsMouseListener(listener)) continue;
    TRect rect;
    listener->GetWindowRect(rect);
    if (!rect.Contains(event.mPos)) {
      listener->OnMouseLeave();
      if (GetTopModalWindow() != top) return kListenersPassed;
      if (!top->IsMouseListener(listener)) continue;
    }
    TEvent local(event);
    listener->ScreenToClient(local.mPos);
    if (listener->HandleEvent(local, false)) return kRoutingHandled;
    if (GetTopModalWindow() != top) return kRoutingEnded;
    top->SetListenersChanged(false);
  }
  return kListenersPassed;
}

bool TWindowManager::RoutePointer(const TEvent& event, TModalWindow* top) {
  const EListenerResult listeners = RouteToListeners(event, top);
  if (listeners == kRoutingHandled) return true;
  if (listeners == kRoutingEnded) {
    DispatchMessages();
    return false;
  }
  const std::vector<TWindow*> overlays(mOverlays);
  for (TWindow* overlay : overlays) {
    if (!IsOverlay(overlay)) continue;
    if ((overlay->GetFlags() & (TWindow::kEnabled | TWindow::kVisible)) != (TWindow::kEnabled | TWindow::kVisible)) {
      continue;
    }
    TPoint point = event.mPos;
    overlay->ScreenToClient(point);
    TWindow* target = overlay->ChildWindowFromPoint(point, -1);
    if (!target) continue;
    TEvent local(event);
    target->ScreenToClient(local.mPos);
    if (target->HandleEvent(local, false)) {
      DispatchMessages();
      return true;
    }
  }
  bool handled = false;
  if (IsOnStack(top) || IsScheduled(top)) {
    TPoint point = event.mPos;
    top->ScreenToClient(point);
    TWindow* target = top->ChildWindowFromPoint(point, -1);
    if (!target) target = top;
    TEvent local(event);
    target->ScreenToClient(local.mPos);
    handled = target->HandleEvent(local, false);
  }
  if (!handled && event.mType == TEvent::kMouseUp) {
    PostWindowMessage(new TMessage(kPressAnyKey, "mouse:up", nullptr));
  }
  DispatchMessages();
  return handled;
}

bool TWindowManager::RouteKey(const TEvent& event, TModalWindow* top) {
  if (!mFocus) return top->HandleEvent(event, false);
  const bool handled = mFocus->HandleEvent(event, false);
  if (!handled && event.mType == TEvent::kKeyDown) {
    const int key = static_cast<int32_t>(event.mParam);
    const str name = key >= 0 ? str("raw:") + key : str("key:") + TEvent::GetKeyName(key);
    PostWindowMessage(new TMessage(kPressAnyKey, name, nullptr));
  }
  return handled;
}

// The window that had the focus hears that it lost it before the new one
// hears that it has it: a text field puts the keyboard away however its
// dialog ends (a tap on a button, the dialog closed under it, another modal
// pushed over it), and a field given the focus next brings it up again.
bool TWindowManager::SetFocus(TWindow* window) {
  TWindow* previous = mFocus;
  mFocus = window;
  if (previous && previous != window) previous->OnLoseFocus(window);
  if (window && mFocus == window) window->OnSetFocus(previous);
  return mFocus != previous;
}

bool TWindowManager::OnMouseHover(TWindow*, TPoint) { return false; }

void TWindowManager::PostWindowMessage(TMessage* message) {
  if (message) mMessages.push_back(message);
}

void TWindowManager::DispatchMessages() {
  while (!mMessages.empty()) {
    TMessage* message = mMessages.front();
    mMessages.pop_front();
    DispatchWindowMessage(message);
  }
}

void TWindowManager::DispatchWindowMessage(TMessage* message) {
  if (!message) return;
  if (message->GetType() == kQuitNow) {
    delete message;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
    return;
  }
  TWindow* target = message->GetSource();
  if (!target) target = mFocus;
  if (!target) target = GetTopModalWindow();
  if (!target) {
    delete message;
    return;
  }
  target->SendWindowMessage(message);
}

void TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* function) {
  if (mScript) {
    mScript->OnMessage(message, function);
    return;
  }
  zvWriteDbg(str::getFormatted("TWindowManager::OnScriptMessage dumps message[%p] command[%p] without processing [no script]",
                               static_cast<void*>(message), static_cast<void*>(function)));
  delete message;
  delete function;
}

}  // namespace QL51
