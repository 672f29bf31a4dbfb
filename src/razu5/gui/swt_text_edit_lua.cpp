#include <lua.hpp>

#include <algorithm>

#include "razu5/gui/swt_text_edit.h"
#include "zv/lua_support.h"
#include "zv/window_manager.h"

// The text reaches the function as a Lua string: quotes or code in it stay
// text. A name that reaches no function gives the script layer's Lua error.
// The dotted name ("onNameEntered", "screen.onEnter") is followed from the
// globals inside a protected call: a screen table's metamethod that raises
// gives an error line instead of unwinding through the edit.
void swtTextEdit::onEnterKey() {
  if (mOnEnter.empty()) return;
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  QL51::lua::TStackGuard guard(L);
  const char* const name = mOnEnter.get_utf8();
  const char* const end = name + mOnEnter.bytes();
  const int status = QL51::lua::ProtectedCall(L, 0, 1, "onEnterKey", [name, end](lua_State* S) -> int {
    lua_pushvalue(S, LUA_GLOBALSINDEX);
    for (const char* part = name;; ) {
      const char* const dot = std::find(part, end, '.');
      if (!lua_istable(S, -1)) {
        lua_pop(S, 1);
        lua_pushnil(S);
        return 1;
      }
      lua_pushlstring(S, part, static_cast<size_t>(dot - part));
      lua_gettable(S, -2);
      lua_remove(S, -2);
      if (dot == end) return 1;
      part = dot + 1;
    }
  });
  if (status != 0) return;
  QL51::lua::PushStr(L, GetText());
  script->RunFunction(1, 0);
}
