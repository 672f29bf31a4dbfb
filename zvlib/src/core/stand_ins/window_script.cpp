#include "zv/window_script.h"

#include "zv/lua_message.h"
#include "zv/lua_table.h"

namespace QL51 {

TWindowScript::TWindowScript(lua_State* state) : TScript(state), mCloseRequests(0) {
  if (!mState) return;
  zvCreateMessageMetatable(mState);
  RegisterLuaTableLua(mState);
}

TWindowScript::~TWindowScript() {}

void TWindowScript::CloseRequested() { ++mCloseRequests; }

}  // namespace QL51
