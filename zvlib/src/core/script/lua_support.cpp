#include "zv/lua_support.h"

#include "zv/lua_message.h"

namespace QL51 {
namespace lua {

str ToStr(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return str();
  // A number is converted on a copy, so the value on the stack stays as it
  // is (a key under lua_next, say).
  lua_pushvalue(L, index);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  str out(text, length);
  lua_pop(L, 1);
  return out;
}

void* TestUserdata(lua_State* L, int index, const char* metatable) {
  void* block = lua_touserdata(L, index);
  if (!block || lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, metatable);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same ? block : nullptr;
}


TMessage* TArg<TMessage*>::Get(lua_State* L, int index) {
  return ToUserdata<TMessage>(L, index, kMessageMetatable);
}

void TResult<TLuaTable*>::Push(lua_State* L, const TLuaTable* table) {
  if (table) {
    table->Push();
  } else {
    lua_newtable(L);
  }
}

void TResult<TMessage*>::Push(lua_State* L, TMessage* message) { zvPushLuaMessage(L, message); }

}  // namespace lua
}  // namespace QL51
