// The online services' event bus: handlers register for event types and
// every event sent is delivered to the handlers of its type, in the order
// they registered, synchronously. The game's draw callback sends the frame
// tick (kFrameTick) once per frame. The bus does not own its handlers; a
// handler leaves the bus when it is deleted. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "zv/event.h"

class TEventHandler {
 public:
  TEventHandler() = default;
  // Unregisters the handler from every type, when the bus exists.
  virtual ~TEventHandler();
  // The result is not used by the bus.
  virtual bool HandleEvent(const QL51::TEvent& event) = 0;
};

class TEventManager {
 public:
  enum EEventType {
    // Once per frame, after drawing; every other field zero.
    kFrameTick = 1000019,
    // The installed application is too old for the downloadable content.
    kApplicationTooOld = 1000020,
    // Downloaded content has been moved into place.
    kContentInstalled = 1000021,
  };

  // Makes the bus (replacing the pointer to an earlier one).
  static void Create();
  // Deletes the bus; from inside a delivery, once that delivery has ended.
  static void Destroy();
  // Null before Create and after Destroy.
  static TEventManager* GetInstance() { return mInstance; }

  virtual ~TEventManager();

  // Appends the handler to the type's list; twice registered, it is called
  // twice.
  void RegisterEventHandler(TEventHandler* handler, int type);
  // Removes the handler's first entry from the type's list.
  void UnregisterEventHandler(TEventHandler* handler, int type);
  // Removes the handler's first entry from every type's list.
  void UnregisterEventHandler(TEventHandler* handler);
  // Delivers the event to the handlers of its type. A handler removed (or
  // deleted) during the delivery is not called after; one added during it
  // gets the next event.
  void HandleEvent(const QL51::TEvent& event);

 private:
  TEventManager() = default;
  bool RemoveFirst(std::vector<TEventHandler*>& handlers, TEventHandler* handler);
  void Compact();

  static TEventManager* mInstance;

  // Type to handlers in registration order; a removed entry is null until
  // no delivery walks the list any more.
  std::map<int, std::vector<TEventHandler*>> mHandlers;
  int mDeliveries = 0;
  bool mDestroyPending = false;
  // A removal during a delivery left a null place to close up afterwards.
  bool mHasGaps = false;
};
