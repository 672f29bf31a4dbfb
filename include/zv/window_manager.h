// The single root of the user interface: the modal stack (the screen window
// at the bottom, every open screen or dialog above it), the overlay windows
// drawn above everything, deferred window deletion, the focus, the queue of
// window messages and the link to the UI script. One Update and one
// DrawStack per frame; every input event arrives through HandleEvent. Main
// thread only.
//
// Handlers may open and close modals, destroy windows, change the listener
// lists and post messages while an event, an update or a draw is under way:
// every walk here works on a snapshot and re-checks what it holds, and a
// window deleted outright is forgotten everywhere (OnDestroyWindow), so the
// manager never keeps a dead pointer.
#pragma once

#include <deque>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/event.h"
#include "zv/tap_guard.h"
#include "zv/window_script.h"

namespace QL51 {

class TLuaFunction;
class TMessage;
class TModalWindow;
class TScreen;
class TTexture;
class TWindow;

class TWindowManager {
 public:
  // Window message types.
  enum EMessageType {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kLowMemoryWarning = 13,
    kUserMessageBase = 1000,
  };

  TWindowManager();
  virtual ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  // The window manager, or null before it is made and after its destruction.
  static TWindowManager* GetInstance();

  // Stack.
  TModalWindow* GetTopModalWindow() const { return mModals.empty() ? nullptr : mModals.front(); }
  // Top first.
  const std::vector<TModalWindow*>& GetModalStack() const { return mModals; }
  void PushModal(TModalWindow* modal);
  void _PopModal();
  // Closes the modal whose name or id text is `name`, with every modal above
  // it, and starts the clock of the modal then on top.
  void PopModal(const str& name);
  // Takes the screen window as the bottom modal, sized to the renderer's
  // viewport.
  void SetScreen(TScreen* screen);
  TScreen* GetScreen() const { return mScreen; }
  void SetTopModalOnly(bool on) { mTopModalOnly = on; }

  // Frame. Update returns false without a platform object.
  bool Update(float elapsed = 0);
  void DrawStack();
  void DrawLayer(int mode);
  // The modals DrawLayer draws, bottom first: from the topmost opaque one
  // that covers the screen up.
  std::vector<TModalWindow*> DrawnModals() const;
  void InvalidateScreen() { mScreenInvalid = true; }
  // Marks the screen for redrawing when there is a window manager.
  static void InvalidateCurrentScreen() {
    if (TWindowManager* manager = GetInstance()) manager->InvalidateScreen();
  }
  bool IsScreenInvalid() const { return mScreenInvalid; }

  // Overlays: drawn after the stack, offered pointer events before it.
  void AdoptOverlayWindow(TWindow* window);
  void OrphanOverlayWindow(TWindow* window);

  // Destruction. The caller detaches the window from its parent first.
  void SafeDestroyWindow(TWindow* window);
  void ClearDestroyedWindows();
  // Called by every window's destructor.
  void OnDestroyWindow(TWindow* window);
  void PurgeWindowListener(TWindow* window);

  // Input, focus and messages (window_manager_input.cpp).
  bool HandleEvent(const TEvent* event);
  bool HandleEvent(const TEvent& event) { return HandleEvent(&event); }
  bool SetFocus(TWindow* window);
  TWindow* GetFocus() const { return mFocus; }
  // The guard that drops the second tap of a double tap that changed the
  // screen: windows tell it which of them takes a mouse-down and when one
  // is hidden or disabled.
  TTapGuard& GetTapGuard() { return mTapGuard; }
  bool OnMouseHover(TWindow* window, TPoint point);
  // The manager takes ownership of the message.
  void PostWindowMessage(TMessage* message);
  void DispatchMessages();
  void DispatchWindowMessage(TMessage* message);
  // Hands a message and/or a command function to the UI script (owning both).
  void OnScriptMessage(TMessage* message, TLuaFunction* function);
  size_t GetQueuedMessageCount() const { return mMessages.size(); }

  // Script.
  // Keeps `script` as the UI script and lets the platform's task list adopt
  // it (when the platform object exists), which owns it from then on.
  void AttachWindowScript(TWindowScript* script);
  TWindowScript* GetScript() const { return mScript; }
  void AddWindowType(const str& typeName, TClassId id);
  void EnableStringTable(bool enable);
  // Runs Lua text with `window` as the parent of windows it creates.
  void DoLuaString(TWindow* window, const str& text);

  // The cached screen image; empty when there is none.
  boost::shared_ptr<TTexture> GetCache() const { return mCache; }
  void SetCache(boost::shared_ptr<TTexture> cache) { mCache = cache; }

  // Pops every modal, deletes the overlays and the queued messages.
  void BeginShutdown();

  unsigned GetLastDrawTime() const { return mLastDrawTime; }

 private:
  enum EListenerResult { kListenersPassed, kRoutingHandled, kRoutingEnded };
  bool RoutePointer(const TEvent& event, TModalWindow* top);
  EListenerResult RouteToListeners(const TEvent& event, TModalWindow* top);
  void RouteMouseLeave(TModalWindow* top);
  bool RouteKey(const TEvent& event, TModalWindow* top);
  int TapSlop() const;
  bool IsOnStack(const TModalWindow* modal) const;
  bool IsOverlay(const TWindow* window) const;
  bool IsScheduled(const TWindow* window) const;
  // Of the modals drawn, the topmost covered one kept when covered (what
  // the frames may keep is drawn up to it), or null: none, or the drawing
  // does not start by covering the whole screen.
  TModalWindow* KeptUnderlay(const std::vector<TModalWindow*>& drawn) const;

  boost::shared_ptr<TTexture> mCache;
  TScreen* mScreen;
  bool mModalPopped;
  unsigned mLastDrawTime;
  // Top first.
  std::vector<TModalWindow*> mModals;
  std::vector<TWindow*> mToDestroy;
  // Front first.
  std::vector<TWindow*> mOverlays;
  bool mTopModalOnly;
  bool mScreenInvalid;
  TWindow* mFocus;
  TWindowScript* mScript;
  std::deque<TMessage*> mMessages;
  // The second tap of a double tap that changed the screen is dropped.
  TTapGuard mTapGuard;
  static TWindowManager* sInstance;
};

}  // namespace QL51
