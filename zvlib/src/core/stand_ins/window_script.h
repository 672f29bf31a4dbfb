// A Lua script and the UI's script: the owner of the Lua state in which the
// engine publishes its Lua functions, run as a task of the platform's task
// list. The scripting subsystem's window script (with the window library,
// bindings and coroutine support) replaces it.
#pragma once

#include "zv/task.h"

struct lua_State;

namespace QL51 {

class TScript : public TAnimTask {
 public:
  explicit TScript(lua_State* state = nullptr) : mState(state) {}
  ~TScript() override = default;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // The script's Lua state (may be null).
  lua_State* GetState() const { return mState; }

  // No coroutine to resume here: the task simply stays.
  bool Animate() override { return true; }

 protected:
  lua_State* mState;
};

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a Lua 5.1 state of its own with the
  // standard libraries open and the message metatable registered; given a
  // state, uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

  // Closing was requested: a full-screen movie would be stopped here; there
  // is none on this device, and the Lua stack is left as it was.
  void CloseRequested();
  unsigned GetCloseRequests() const { return mCloseRequests; }

 private:
  bool mOwnsState;
  unsigned mCloseRequests;
};

}  // namespace QL51
