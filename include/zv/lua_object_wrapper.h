// Keeps one Lua value alive from native code: the value lives in the Lua
// registry under a key equal to the wrapper's own address, so the wrapper
// never holds a stale value and releasing it is clearing that one entry.
#pragma once

struct lua_State;

namespace QL51 {

class TLuaObjectWrapper {
 public:
  // Takes (and pops) the value on top of the stack.
  explicit TLuaObjectWrapper(lua_State* L);
  // A second wrapper on the same Lua value.
  TLuaObjectWrapper(const TLuaObjectWrapper& other);
  // Sets the registry entry to nil.
  virtual ~TLuaObjectWrapper();
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

  // Pushes the kept value.
  void Push() const;
  lua_State* GetState() const { return mState; }

 protected:
  lua_State* mState;
};

}  // namespace QL51
