#include "zv/lua_support.h"

#include <cstdio>
#include <cstring>

#include "zv/diagnostic.h"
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

std::string ArgErrorMessage(lua_State* L, int index, const char* reason) {
  // luaL_argerror's wording and position, built here so that the caller can
  // raise it once its own objects are gone.
  std::string where;
  lua_Debug caller;
  if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sl", &caller) && caller.currentline > 0) {
    where = std::string(caller.short_src) + ":" + std::to_string(caller.currentline) + ": ";
  }
  lua_Debug self;
  if (!lua_getstack(L, 0, &self)) return where + "bad argument #" + std::to_string(index) + " (" + reason + ")";
  lua_getinfo(L, "n", &self);
  const std::string name = self.name ? self.name : "?";
  if (self.namewhat && std::strcmp(self.namewhat, "method") == 0) {
    --index;
    if (index == 0) return where + "calling '" + name + "' on bad self (" + reason + ")";
  }
  return where + "bad argument #" + std::to_string(index) + " to '" + name + "' (" + reason + ")";
}

void DescribeIntegerRange(double value, double lowest, double highest, char* text, size_t size) {
  std::snprintf(text, size, "integer from %.0f to %.0f expected, got %.14g", lowest, highest, value);
}

void* TestUserdata(lua_State* L, int index, const char* metatable) {
  void* block = lua_touserdata(L, index);
  if (!block || lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, metatable);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same ? block : nullptr;
}

namespace {

// The registry name of the closure that runs a protected body. It is made
// once per state, inside a protected call, and then only fetched.
const char* const kTrampolineKey = "zvProtectedCall";

int RunProtectedBody(lua_State* L) {
  const detail::TProtectedBody* body = static_cast<const detail::TProtectedBody*>(lua_touserdata(L, 1));
  lua_remove(L, 1);
  return body->run(body->body, L);
}

int StoreTrampoline(lua_State* L) {
  lua_pushcfunction(L, &RunProtectedBody);
  lua_setfield(L, LUA_REGISTRYINDEX, kTrampolineKey);
  return 0;
}

bool PushTrampoline(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kTrampolineKey);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  if (lua_cpcall(L, &StoreTrampoline, nullptr) != 0) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, LUA_REGISTRYINDEX, kTrampolineKey);
  return true;
}

}  // namespace

int detail::CallProtected(lua_State* L, int nargs, int nresults, const char* what, const TProtectedBody& body) {
  if (!lua_checkstack(L, 2) || !PushTrampoline(L)) {
    lua_pop(L, nargs);
    zvWriteError(str::getFormatted("%s: out of memory", what));
    return LUA_ERRMEM;
  }
  lua_insert(L, -(nargs + 1));
  lua_pushlightuserdata(L, const_cast<TProtectedBody*>(&body));
  lua_insert(L, -(nargs + 1));
  const int status = lua_pcall(L, nargs + 1, nresults, 0);
  if (status != 0) {
    zvWriteError(str::getFormatted("%s: %s", what,
                                   lua_isstring(L, -1) ? ToStr(L, -1) : str("(error object is not a string)")));
    lua_pop(L, 1);
  }
  return status;
}

void RawGetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
}

void RawSetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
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
