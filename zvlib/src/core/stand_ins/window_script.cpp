#include "core/stand_ins/window_script.h"

#include <lua.hpp>

namespace QL51 {

TWindowScript::TWindowScript(lua_State* state) : TScript(state), mOwnsState(false) {
  if (!mState) {
    mState = luaL_newstate();
    if (mState) {
      luaL_openlibs(mState);
      mOwnsState = true;
    }
  }
}

TWindowScript::~TWindowScript() {
  if (mOwnsState) lua_close(mState);
}

}  // namespace QL51
