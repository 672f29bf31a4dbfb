// The window manager as far as the engine's lower layers and the application
// shell need it: a singleton that keeps the UI script, the modal stack with
// the root screen window at the bottom, the cached screen image, and the
// per-frame Update and DrawStack. It routes no input: events are counted and
// ignored. The windows subsystem's manager (input routing, focus, messages,
// deferred destruction) replaces it.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/event.h"
#include "zv/window_script.h"

namespace QL51 {

class TModalWindow;
class TScreen;
class TTexture;

class TWindowManager {
 public:
  TWindowManager();
  // Deletes the modal windows it holds.
  virtual ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  // The singleton, or null before it is made and after its destruction.
  static TWindowManager* GetInstance();

  // Pops (and deletes) every modal window.
  void BeginShutdown();

  // Keeps `script` as the UI script and lets the platform's task list adopt
  // it (when the platform object exists), which owns it from then on.
  void AttachWindowScript(TWindowScript* script);
  // The UI script, or null.
  TWindowScript* GetScript() const;

  void EnableStringTable(bool enable) { mStringTableEnabled = enable; }
  bool IsStringTableEnabled() const { return mStringTableEnabled; }

  // Takes the screen window as the bottom modal window (owning it) and sizes
  // it to the renderer's viewport.
  void SetScreen(TScreen* screen);
  TScreen* GetScreen() const { return mScreen; }
  void PushModal(TModalWindow* window);
  TModalWindow* GetTopModalWindow() const;

  // The cached screen image; empty when there is none.
  boost::shared_ptr<TTexture> GetCache() const { return mCache; }
  void SetCache(boost::shared_ptr<TTexture> cache) { mCache = cache; }

  // Type 11 drops the cached image; every event is counted, none is routed.
  bool HandleEvent(const TEvent* event);
  unsigned GetEventCount(uint32_t type) const;

  // The platform's tasks and the top modal window's tasks in the update
  // context.
  void Update();
  // A renderer frame with the modal stack drawn bottom up.
  void DrawStack();

 private:
  TWindowScript* mScript;
  bool mStringTableEnabled;
  TScreen* mScreen;
  std::vector<TModalWindow*> mModals;
  boost::shared_ptr<TTexture> mCache;
  std::map<uint32_t, unsigned> mEventCounts;
  static TWindowManager* sInstance;
};

}  // namespace QL51
