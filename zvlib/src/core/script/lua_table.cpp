#include "zv/lua_table.h"

#include <lua.hpp>

#include <memory>

#include "zv/lua_support.h"
#include "zv/script.h"

namespace QL51 {

TLuaTable::~TLuaTable() {}
TLuaFunction::~TLuaFunction() {}

int TLuaTable::GetSize() const {
  if (!mState) return 0;
  Push();
  const int size = lua_istable(mState, -1) ? static_cast<int>(lua_objlen(mState, -1)) : 0;
  lua_pop(mState, 1);
  return size;
}

namespace {

// Leaves the entry on top and returns true, or leaves nothing and returns
// false when it is nil. The table value is pushed first and removed.
template <class PushKey>
bool PushEntry(lua_State* L, const TLuaTable& table, PushKey pushKey) {
  if (!L) return false;
  table.Push();
  if (!lua_istable(L, -1)) {
    // Indexing anything else could raise a Lua error here.
    lua_pop(L, 1);
    return false;
  }
  pushKey();
  // Metatables apply, so the read may run script code: a protected call,
  // after which only the entry is left.
  const int status = lua::ProtectedCall(L, 2, 1, "Lua error reading a table", [](lua_State* S) {
    lua_gettable(S, 1);
    return 1;
  });
  if (status != 0) return false;
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

}  // namespace

bool TLuaTable::PushValue(double key) const {
  return PushEntry(mState, *this, [&]() { lua_pushnumber(mState, key); });
}

bool TLuaTable::PushValue(const char* key) const {
  return PushEntry(mState, *this, [&]() { lua_pushstring(mState, key); });
}

namespace {

double PopNumber(lua_State* L) {
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

str PopString(lua_State* L) {
  size_t length = 0;
  const char* text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tolstring(L, -1, &length)
                                                                                       : nullptr;
  str out = text ? str(text, length) : str();
  lua_pop(L, 1);
  return out;
}

TLuaTable* PopTable(lua_State* L) {
  if (lua_istable(L, -1)) return new TLuaTable(L);
  lua_pop(L, 1);
  return nullptr;
}

}  // namespace

double TLuaTable::GetNumber(double key, double fallback) const { return PushValue(key) ? PopNumber(mState) : fallback; }
double TLuaTable::GetNumber(const char* key, double fallback) const {
  return PushValue(key) ? PopNumber(mState) : fallback;
}
str TLuaTable::GetString(double key, const str& fallback) const { return PushValue(key) ? PopString(mState) : fallback; }
str TLuaTable::GetString(const char* key, const str& fallback) const {
  return PushValue(key) ? PopString(mState) : fallback;
}
TLuaTable* TLuaTable::GetTable(double key) const { return PushValue(key) ? PopTable(mState) : nullptr; }
TLuaTable* TLuaTable::GetTable(const char* key) const { return PushValue(key) ? PopTable(mState) : nullptr; }

TLuaFunction* TLuaTable::GetFunction(const char* key) const {
  if (!PushValue(key)) return nullptr;
  if (lua_isfunction(mState, -1)) return new TLuaFunction(mState);
  lua_pop(mState, 1);
  return nullptr;
}

TColor TLuaTable::GetColor(double key, const TColor& fallback) const {
  std::unique_ptr<TLuaTable> components(GetTable(key));
  if (!components) return fallback;
  return TColor(static_cast<float>(components->GetNumber(1, fallback.r)),
                static_cast<float>(components->GetNumber(2, fallback.g)),
                static_cast<float>(components->GetNumber(3, fallback.b)),
                static_cast<float>(components->GetNumber(4, fallback.a)));
}

namespace {

const char* const kOrphanTableMetatable = "zvOrphanTable";

int DeleteOrphanTable(lua_State* L) {
  TLuaTable** slot = static_cast<TLuaTable**>(lua_touserdata(L, 1));
  delete *slot;
  *slot = nullptr;
  return 0;
}

}  // namespace

void TLuaTable::DeferDelete(TLuaTable* table) {
  if (!table) return;
  lua_State* L = table->GetState();
  if (TScript* root = TScript::GetRoot(L)) {
    root->DeferDeleteTable(table);
    return;
  }
  // No script owns the state: a userdata left on the stack deletes the
  // handle when it is collected, after the native call has returned.
  if (luaL_newmetatable(L, kOrphanTableMetatable)) {
    lua_pushcfunction(L, DeleteOrphanTable);
    lua_setfield(L, -2, "__gc");
  }
  lua_pop(L, 1);
  lua::NewUserdata(L, table, kOrphanTableMetatable);
}

}  // namespace QL51
