// A Lua script and the UI's script: the owner of the Lua state in which the
// engine publishes its Lua functions. The scripting subsystem's window script
// (with the window library, bindings and coroutine support) replaces it.
#pragma once

struct lua_State;

namespace QL51 {

class TScript {
 public:
  explicit TScript(lua_State* state = nullptr) : mState(state) {}
  virtual ~TScript() = default;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // The script's Lua state (may be null).
  lua_State* GetState() const { return mState; }

 protected:
  lua_State* mState;
};

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a Lua 5.1 state of its own with the
  // standard libraries open; given a state, uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

 private:
  bool mOwnsState;
};

}  // namespace QL51
