#include <lua.hpp>

#include "razu5/gui/swt_text_edit.h"
#include "zv/lua_support.h"
#include "zv/window_manager.h"

namespace {

// Pushes the value the dotted name ("onNameEntered", "screen.onEnter")
// reaches from the globals; nil where a part is missing.
void PushNamed(lua_State* L, const std::string& name) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    const std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_getfield(L, -1, part.c_str());
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

}  // namespace

// The text reaches the function as a Lua string: quotes or code in it stay
// text. A name that reaches no function gives the script layer's Lua error.
void swtTextEdit::onEnterKey() {
  if (mOnEnter.empty()) return;
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  QL51::lua::TStackGuard guard(L);
  PushNamed(L, std::string(mOnEnter.get_utf8(), static_cast<size_t>(mOnEnter.bytes())));
  QL51::lua::PushStr(L, GetText());
  script->RunFunction(1, 0);
}
