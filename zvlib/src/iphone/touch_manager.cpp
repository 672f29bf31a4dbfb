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

TTouchHandler::~TTouchHandler() { TTouchManager::GetInstance().UnregisterTouchHandler(this); }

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
  if (!Holds(mRegistered, handler)) {
    Remove(mPendingAdditions, handler);
  } else if (!Holds(mPendingRemovals, handler)) {
    mPendingRemovals.push_back(handler);
  }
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
    mTouches[i].mInvalid = true;
    mTouches[i].mPhase = 3;
    UpdateRegisteredTouchHandlers();
    const TTouch touch = mTouches[i];
    const std::vector<TTouchHandler*> handlers = mRegistered;
    for (TTouchHandler* handler : handlers) {
      if (!Holds(mPendingRemovals, handler) && touch.mCapturedBy == handler) handler->HandleCaptured(touch);
    }
    UpdateRegisteredTouchHandlers();
  }
}

void TTouchManager::InvalidateTouch(uint32_t id) {
  for (TTouch& touch : mTouches) {
    if (touch.mId == id) touch.mInvalid = true;
  }
}

}  // namespace QL51
