#include "zv/window_script.h"

#include <lua.hpp>

#include "zv/lua_message.h"

namespace QL51 {

TWindowScript::TWindowScript(lua_State* state) : TScript(state), mOwnsState(false), mCloseRequests(0) {
  if (!mState) {
    mState = luaL_newstate();
    if (mState) {
      luaL_openlibs(mState);
      mOwnsState = true;
    }
  }
  if (mState) zvCreateMessageMetatable(mState);
}

TWindowScript::~TWindowScript() {
  if (mOwnsState) lua_close(mState);
}

void TWindowScript::CloseRequested() { ++mCloseRequests; }

}  // namespace QL51
