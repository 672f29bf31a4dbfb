#include "zv/lua_object_wrapper.h"

#include <lua.hpp>

namespace QL51 {

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(L) {
  if (!L) return;
  lua_pushlightuserdata(L, this);
  lua_insert(L, -2);
  lua_settable(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::TLuaObjectWrapper(const TLuaObjectWrapper& other) : mState(other.mState) {
  if (!mState) return;
  lua_pushlightuserdata(mState, this);
  other.Push();
  lua_settable(mState, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
  if (!mState) return;
  lua_pushlightuserdata(mState, this);
  lua_pushnil(mState);
  lua_settable(mState, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const {
  lua_pushlightuserdata(mState, const_cast<TLuaObjectWrapper*>(this));
  lua_gettable(mState, LUA_REGISTRYINDEX);
}

}  // namespace QL51
