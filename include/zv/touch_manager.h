// A registry of widgets that want raw touches. Buttons register handlers;
// the device feeds no live touches into it, so input reaches windows as
// mouse events and the registry mostly records who is interested.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/enable_shared_from_this.hpp>

#include "zv/class_identity.h"

namespace QL51 {

class TTouchHandler;

// One live touch, compared by its id alone.
struct TTouch {
  uint32_t mId = 0;
  uint32_t mPhase = 0;
  int32_t mX = 0;
  int32_t mY = 0;
  uint32_t mTime = 0;
  TTouchHandler* mCapturedBy = nullptr;
  bool mInvalid = false;

  bool operator==(const TTouch& o) const { return mId == o.mId; }
};

class TTouchHandler : public boost::enable_shared_from_this<TTouchHandler> {
  ZV_ROOT_CLASS_IDENTITY(TTouchHandler)

 public:
  // Registers with the manager.
  TTouchHandler();
  // Leaves the manager without being called: by now only this base part is
  // left.
  virtual ~TTouchHandler();
  // Offered a touch nobody captured; true captures it.
  virtual bool HandleUncaptured(const TTouch& touch) = 0;
  // Further phases of a captured touch, and phase 3 when touches are
  // cancelled.
  virtual bool HandleCaptured(const TTouch& touch) = 0;
};

class TTouchManager {
 public:
  static TTouchManager& GetInstance();

  void RegisterTouchHandler(TTouchHandler* handler);
  void UnregisterTouchHandler(TTouchHandler* handler);
  // For a handler being destroyed: taken out of every list and released by
  // every touch it captured before the live touches are cancelled, so the
  // cancelling never calls into what is left of it.
  void ForgetTouchHandler(TTouchHandler* handler);
  // Moves pending additions into the registered handlers, then takes out
  // pending removals.
  void UpdateRegisteredTouchHandlers();
  // Cancels every live touch once, telling its capturing handler.
  void InvalidateAllTouches();
  void InvalidateTouch(uint32_t id);

  std::vector<TTouch>& GetTouches() { return mTouches; }
  const std::vector<TTouchHandler*>& GetRegistered() const { return mRegistered; }
  const std::vector<TTouchHandler*>& GetPendingAdditions() const { return mPendingAdditions; }
  const std::vector<TTouchHandler*>& GetPendingRemovals() const { return mPendingRemovals; }

 private:
  TTouchManager() = default;

  std::vector<TTouch> mTouches;
  std::vector<TTouchHandler*> mRegistered;
  std::vector<TTouchHandler*> mPendingAdditions;
  std::vector<TTouchHandler*> mPendingRemovals;
};

}  // namespace QL51
