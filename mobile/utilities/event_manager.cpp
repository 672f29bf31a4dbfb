#include "utilities/event_manager.h"

#include <algorithm>

TEventManager* TEventManager::mInstance = nullptr;

TEventHandler::~TEventHandler() {
  if (TEventManager* bus = TEventManager::GetInstance()) bus->UnregisterEventHandler(this);
}

void TEventManager::Create() { mInstance = new TEventManager(); }

void TEventManager::Destroy() {
  TEventManager* bus = mInstance;
  mInstance = nullptr;
  if (!bus) return;
  if (bus->mDeliveries > 0) {
    bus->mDestroyPending = true;
  } else {
    delete bus;
  }
}

TEventManager::~TEventManager() { mHandlers.clear(); }

void TEventManager::RegisterEventHandler(TEventHandler* handler, int type) { mHandlers[type].push_back(handler); }

bool TEventManager::RemoveFirst(std::vector<TEventHandler*>& handlers, TEventHandler* handler) {
  auto found = std::find(handlers.begin(), handlers.end(), handler);
  if (found == handlers.end()) return false;
  // A list being walked keeps its places; the gap goes when the walk ends.
  if (mDeliveries > 0) {
    *found = nullptr;
    mHasGaps = true;
  } else {
    handlers.erase(found);
  }
  return true;
}

void TEventManager::UnregisterEventHandler(TEventHandler* handler, int type) {
  auto list = mHandlers.find(type);
  if (list != mHandlers.end()) RemoveFirst(list->second, handler);
}

void TEventManager::UnregisterEventHandler(TEventHandler* handler) {
  for (auto& list : mHandlers) RemoveFirst(list.second, handler);
}

void TEventManager::Compact() {
  if (!mHasGaps) return;
  mHasGaps = false;
  for (auto& list : mHandlers) {
    list.second.erase(std::remove(list.second.begin(), list.second.end(), nullptr), list.second.end());
  }
}

void TEventManager::HandleEvent(const QL51::TEvent& event) {
  auto list = mHandlers.find(static_cast<int>(event.mType));
  if (list == mHandlers.end()) return;
  ++mDeliveries;
  // By index over the handlers there were when the delivery began: the list
  // may grow meanwhile, and removed entries turn null.
  std::vector<TEventHandler*>& handlers = list->second;
  const size_t count = handlers.size();
  // A bus destroyed meanwhile delivers no further.
  for (size_t i = 0; i < count && !mDestroyPending; ++i) {
    if (TEventHandler* handler = handlers[i]) handler->HandleEvent(event);
  }
  if (--mDeliveries > 0) return;
  if (mDestroyPending) {
    delete this;
    return;
  }
  Compact();
}
