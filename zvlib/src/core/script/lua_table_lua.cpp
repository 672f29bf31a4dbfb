// JsonStringify and JsonParse as scripts see them.
#include <lua.hpp>

#include <memory>

#include "zv/lua_support.h"
#include "zv/lua_table.h"

namespace QL51 {

namespace {

// A value without JSON form (an infinite number, a table inside itself)
// raises an error instead of writing text no reader accepts.
int LuaJsonStringify(lua_State* L) {
  luaL_checkany(L, 1);
  bool written = false;
  {
    lua_pushvalue(L, 1);
    const TLuaTable value(L);
    str text;
    str error;
    written = value.TryJsonStringify(&text, &error);
    lua::PushStr(L, written ? text : str("JsonStringify: ") + error);
  }
  return written ? 1 : lua_error(L);
}

// The parsed value, or an empty table when the text does not parse.
int LuaJsonParse(lua_State* L) {
  size_t length = 0;
  const char* text = lua::CheckString(L, 1, &length);
  const std::unique_ptr<TLuaTable> value(TLuaTable::JsonParse(L, text, length));
  value->Push();
  return 1;
}

}  // namespace

void RegisterLuaTableLua(lua_State* L) {
  lua::SetRawGlobal(L, "JsonStringify", LuaJsonStringify);
  lua::SetRawGlobal(L, "JsonParse", LuaJsonParse);
}

}  // namespace QL51
