/*
 * Touch handlers register themselves on construction, but joining the list is deferred: additions
 * and removals wait in two queues until UpdateRegisteredTouchHandlers merges them. Registering,
 * unregistering or destroying a handler also invalidates the touches in progress, which calls the
 * handler that captured each one. Those calls may re-enter the manager, so the walk works on
 * copies and checks the live lists again.
 */
#include "zv/touch_manager.h"

#include <algorithm>

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TTouchHandler, ZV_OWN_CLASS_ID(TTouchHandler))

namespace {

bool Holds(const std::vector<TTouchHandler*>& list, const TTouchHandler* handler) {
  return std::find(list.begin(), list.end(), handler) != list.end();
}

void Remove(std::vector<TTouchHandler*>& list, const TTouchHandler* handler) {
  list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

}  // namespace

TTouchHandler::TTouchHandler() { TTouchManager::GetInstance().RegisterTouchHandler(this); }

// The derived part is already destroyed by now, so no call may reach the handler any more.
TTouchHandler::~TTouchHandler() { TTouchManager::GetInstance().ForgetTouchHandler(this); }

TTouchManager& TTouchManager::GetInstance() {
  static TTouchManager instance;
  return instance;
}

void TTouchManager::RegisterTouchHandler(TTouchHandler* handler) {
  if (!handler) return;
  InvalidateAllTouches();
  if (!Holds(mRegistered, handler) && !Holds(mPendingAdditions, handler)) mPendingAdditions.push_back(handler);
}

void TTouchManager::UnregisterTouchHandler(TTouchHandler* handler) {
  if (!handler) return;
  InvalidateAllTouches();
  // A handler that is still waiting was never in the registered list, so dropping it from the
  // queue is enough.
  if (!Holds(mRegistered, handler)) {
    Remove(mPendingAdditions, handler);
  } else if (!Holds(mPendingRemovals, handler)) {
    mPendingRemovals.push_back(handler);
  }
}

void TTouchManager::ForgetTouchHandler(TTouchHandler* handler) {
  if (!handler) return;
  Remove(mPendingAdditions, handler);
  Remove(mRegistered, handler);
  Remove(mPendingRemovals, handler);
  // Captures are cleared before the invalidation below, which would otherwise look for the dying
  // handler.
  for (TTouch& touch : mTouches) {
    if (touch.mCapturedBy == handler) touch.mCapturedBy = nullptr;
  }
  InvalidateAllTouches();
}

void TTouchManager::UpdateRegisteredTouchHandlers() {
  mRegistered.insert(mRegistered.end(), mPendingAdditions.begin(), mPendingAdditions.end());
  mPendingAdditions.clear();
  for (TTouchHandler* handler : mPendingRemovals) Remove(mRegistered, handler);
  mPendingRemovals.clear();
}

void TTouchManager::InvalidateAllTouches() {
  // Indexes, not iterators: a handler may change the touch list.
  for (size_t i = 0; i < mTouches.size(); ++i) {
    if (mTouches[i].mInvalid) continue;
    // Marked before any handler is called, so a nested invalidation skips this touch and the
    // recursion ends.
    mTouches[i].mInvalid = true;
    mTouches[i].mPhase = 3;
    UpdateRegisteredTouchHandlers();
    const TTouch touch = mTouches[i];
    const std::vector<TTouchHandler*> handlers = mRegistered;
    for (TTouchHandler* handler : handlers) {
      // Still listed: a handler called before may have destroyed it.
      if (touch.mCapturedBy != handler || Holds(mPendingRemovals, handler) || !Holds(mRegistered, handler)) continue;
      handler->HandleCaptured(touch);
    }
    UpdateRegisteredTouchHandlers();
  }
}

// Only sets the mark: the capturing handler is not called, and a later InvalidateAllTouches passes
// over the touch.
void TTouchManager::InvalidateTouch(uint32_t id) {
  for (TTouch& touch : mTouches) {
    if (touch.mId == id) touch.mInvalid = true;
  }
}

}  // namespace QL51
