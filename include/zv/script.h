// A Lua script: the owner of the Lua state in which the engine publishes its
// Lua functions, run as a task of the platform's task list. The scripting
// subsystem's script (with coroutine support) replaces it.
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

}  // namespace QL51
