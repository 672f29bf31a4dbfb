#pragma once
// Lua globals an object publishes on the UI script, taken back when the
// object goes: each global that still holds the value the object set becomes
// nil, so a script that calls it later gets a Lua error instead of reaching a
// dead object. A global that another module has set since is left alone, and
// nothing is touched once the script itself is gone. The globals are read and
// written raw: no script metatable runs from a constructor or destructor.

#include <boost/shared_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

#include "razu5/application/swt_string_lua.h"

class swtLuaGlobals {
 public:
  swtLuaGlobals() = default;
  ~swtLuaGlobals() { clear(); }
  swtLuaGlobals(const swtLuaGlobals&) = delete;
  swtLuaGlobals& operator=(const swtLuaGlobals&) = delete;

  // Publishes a bound function (see zv/lua_support.h) as the global `name`.
  template <class... Bound>
  void setFunction(lua_State* L, const char* name, Bound... bound) {
    QL51::lua::PushFunction(L, bound...);
    set(L, name);
  }
  // Pops the value on top of the stack into the global `name`.
  void set(lua_State* L, const char* name);
  // Takes back every global still holding what was published.
  void clear();

 private:
  lua_State* mState = nullptr;
  // The script that owns mState; false once it is gone.
  boost::shared_ptr<bool> mStateAlive;
  // Name and registry reference of the value published under it.
  std::vector<std::pair<std::string, int>> mGlobals;
};
