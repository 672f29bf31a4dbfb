// The UI's script: the one script object whose sandboxed Lua state holds
// the engine's Lua functions, with the message metatable registered, and
// what the window manager hands it: the stack of windows that scripts build
// into, the top modal, the window types, and the messages no window
// consumed. The window library and its bindings arrive with the UI-script
// work.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "zv/class_identity.h"
#include "zv/script.h"
#include "zv/str.h"

namespace QL51 {

class TLuaFunction;
class TMessage;
class TModalWindow;
class TWindow;

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a state of its own; given a state,
  // uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

  // Closing was requested: a full-screen movie would be stopped here; there
  // is none on this device, and the Lua stack is left as it was.
  void CloseRequested();
  unsigned GetCloseRequests() const { return mCloseRequests; }

  // Windows that scripts create become children of the top of this stack.
  void PushWindow(TWindow* window) { mWindowStack.push_back(window); }
  void PopWindow() {
    if (!mWindowStack.empty()) mWindowStack.pop_back();
  }
  TWindow* GetCurrentWindow() const { return mWindowStack.empty() ? nullptr : mWindowStack.back(); }
  // Told of the new top modal (null when none is left).
  void NewModalWindow(TModalWindow* modal) { mTopModal = modal; }
  TModalWindow* GetTopModal() const { return mTopModal; }

  void AddWindowType(const str& name, TClassId id) { mWindowTypes[name] = id; }
  TClassId GetWindowType(const str& name) const;
  void EnableStringTable(bool enable) { mStringTableEnabled = enable; }
  bool IsStringTableEnabled() const { return mStringTableEnabled; }

  // A message (and/or command) that no window consumed; the script takes
  // both. Messages are kept, newest last, for the Lua side to read; the
  // oldest go once kMaxMessages are held. A command function is released
  // without running here.
  void OnMessage(TMessage* message, TLuaFunction* function);
  const std::deque<TMessage*>& GetMessages() const { return mMessages; }
  void ClearMessages();

  static const size_t kMaxMessages = 256;

 private:
  unsigned mCloseRequests;
  std::vector<TWindow*> mWindowStack;
  TModalWindow* mTopModal;
  std::map<str, TClassId> mWindowTypes;
  bool mStringTableEnabled;
  std::deque<TMessage*> mMessages;
};

}  // namespace QL51
