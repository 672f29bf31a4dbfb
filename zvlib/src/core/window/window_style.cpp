/*
 * Reads typed settings from a Lua style table, falling back to a shared default style and its
 * ancestors. Getters go through PushValue, which pushes the style table for _GetTag to replace
 * with the value found. They hold a stack guard around this, as the value is left for the caller
 * to drop. The caller's fallback answers for a missing key or state.
 */
#include "zv/window_style.h"

#include <lua.hpp>

#include "zv/debug.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"

namespace QL51 {

namespace {

// A "parent" chain longer than this is taken to loop back on itself.
const int kMaxStyleChain = 64;

// Hands the table over on the stack: mTable's constructor is given only the state.
lua_State* PushedState(const TLuaTable& table) {
  table.Push();
  return table.GetState();
}

}  // namespace

TWindowStyle::TWindowStyle(lua_State* L) : mTable(L) {}

TWindowStyle::TWindowStyle(const TLuaTable& table) : mTable(PushedState(table)) {}

TWindowStyle::~TWindowStyle() {}

// Uses up the style table on top of the stack and leaves the value found, or nothing. With 5
// values under the table, a hit leaves 6 and returns true.
bool TWindowStyle::_GetTag(const char* key) const {
  lua_State* L = GetState();
  const int below = lua_gettop(L) - 1;
  // Tables along the chain may have metatables whose code runs on every
  // read: the search is a protected call on the style table. Each step
  // replaces the table it searched, so the stack stays two values deep
  // however long the chain.
  lua::ProtectedCall(L, 1, LUA_MULTRET, "Lua error reading a window style", [key](lua_State* S) -> int {
    for (int step = 0; step <= kMaxStyleChain; ++step) {
      if (lua_istable(S, 1)) {
        lua_getfield(S, 1, key);
      } else {
        // Only the first step can get here: later ones have put a table in slot 1.
        lua_getfield(S, LUA_GLOBALSINDEX, key);
      }
      // A stored false isn't nil, so it ends the search.
      if (!lua_isnil(S, -1)) return 1;
      lua_pop(S, 1);
      // The style's own "parent" isn't followed: the default style comes second and parents count
      // from there, 65 tables at most.
      if (step == 0) {
        lua_getfield(S, LUA_GLOBALSINDEX, "gCurrentDefaultStyle");
      } else {
        lua_getfield(S, 1, "parent");
      }
      if (!lua_istable(S, -1)) return 0;
      lua_replace(S, 1);
    }
    return 0;
  });
  return lua_gettop(L) > below;
}

bool TWindowStyle::PushValue(const str& key) const {
  lua_State* L = GetState();
  if (!L) return false;
  mTable.Push();
  return _GetTag(key.get_utf8());
}

bool TWindowStyle::HasKey(const str& key) const {
  lua_State* L = GetState();
  if (!L) return false;
  lua::TStackGuard guard(L);
  return PushValue(key);
}

TLuaTable* TWindowStyle::GetTable(const str& key) const {
  lua_State* L = GetState();
  if (!L) return nullptr;
  lua::TStackGuard guard(L);
  return PushValue(key) ? new TLuaTable(L) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(const str& key) const {
  lua_State* L = GetState();
  if (!L) return nullptr;
  lua::TStackGuard guard(L);
  return PushValue(key) ? new TLuaFunction(L) : nullptr;
}

str TWindowStyle::GetString(const str& key, const str& fallback) const {
  lua_State* L = GetState();
  if (!L) return fallback;
  lua::TStackGuard guard(L);
  if (!PushValue(key)) return fallback;
  // A value of another type gives an empty string, not the fallback.
  if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER) return str();
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return str(text, length);
}

double TWindowStyle::GetNumber(const str& key, double fallback) const {
  lua_State* L = GetState();
  if (!L) return fallback;
  lua::TStackGuard guard(L);
  if (!PushValue(key)) return fallback;
  // Numeric text passes too: "12" gives 12, "wide" gives 0.
  return lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0;
}

bool TWindowStyle::GetBool(const str& key, bool fallback) const {
  lua_State* L = GetState();
  if (!L) return fallback;
  lua::TStackGuard guard(L);
  if (!PushValue(key)) return fallback;
  // Unlike in Lua, 0 is false here, and so is text, even "true".
  switch (lua_type(L, -1)) {
    case LUA_TNIL:
      return false;
    case LUA_TBOOLEAN:
      return lua_toboolean(L, -1) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, -1) != 0;
    case LUA_TSTRING:
      zvWriteDbg(str::getFormatted("PopBool used on lua string %s", lua_tostring(L, -1)));
      return false;
    default:
      zvWriteDbg(str::getFormatted(
          "PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(L, -1)));
      return false;
  }
}

TColor TWindowStyle::GetColor(const str& key, const TColor& fallback) const {
  lua_State* L = GetState();
  if (!L) return fallback;
  lua::TStackGuard guard(L);
  if (!PushValue(key) || !lua_istable(L, -1)) return fallback;
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    // Raw reads run no metatable code outside the protected call. Missing parts become 0: {1, 0.5}
    // gives 1, 0.5, 0, 0.
    lua_rawgeti(L, -1, i + 1);
    parts[i] = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
  }
  return TColor(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace QL51
