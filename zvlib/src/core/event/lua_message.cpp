#include "zv/lua_message.h"

#include <lua.hpp>

#include <cstring>

namespace QL51 {

const char* const kMessageMetatable = "zvMessageMetatable";

TMessage* TLuaMessage::Get() const {
  if (!mState) return nullptr;
  Push();
  TMessage* message = nullptr;
  // Only a userdata carrying the message metatable holds a message pointer.
  if (lua_type(mState, -1) == LUA_TUSERDATA && lua_getmetatable(mState, -1)) {
    luaL_getmetatable(mState, kMessageMetatable);
    if (lua_rawequal(mState, -1, -2)) message = *static_cast<TMessage**>(lua_touserdata(mState, -3));
    lua_pop(mState, 2);
  }
  lua_pop(mState, 1);
  return message;
}

// The wrapper is a kind of TMessage, but its own-class test is the
// message's, so code asking for exactly a TMessage accepts a wrapper.
TClassId TLuaMessageWrapper::ClassId() { return ZV_OWN_CLASS_ID(TLuaMessageWrapper); }
str TLuaMessageWrapper::GetTypeName() const { return "TLuaMessageWrapper"; }
bool TLuaMessageWrapper::IsKindOf(TClassId id) const { return id == ClassId() || TMessage::IsKindOf(id); }
bool TLuaMessageWrapper::_IsKindOf(TClassId id) const { return TMessage::_IsKindOf(id); }

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : TMessage(0, str(), nullptr), mLuaMessage(L) {
  if (const TMessage* wrapped = mLuaMessage.Get()) {
    mType = wrapped->GetType();
    mName = wrapped->GetName();
    mSource = wrapped->GetSource();
  }
}

TLuaMessageWrapper::~TLuaMessageWrapper() {}

namespace {

int MessageGc(lua_State* L) {
  TMessage** slot = static_cast<TMessage**>(luaL_checkudata(L, 1, kMessageMetatable));
  delete *slot;
  *slot = nullptr;
  return 0;
}

int MessageIndex(lua_State* L) {
  TMessage** slot = static_cast<TMessage**>(luaL_checkudata(L, 1, kMessageMetatable));
  const char* key = lua_tostring(L, 2);
  if (!*slot || !key) {
    lua_pushnil(L);
  } else if (std::strcmp(key, "type") == 0) {
    lua_pushnumber(L, (*slot)->GetType());
  } else if (std::strcmp(key, "name") == 0) {
    lua_pushstring(L, (*slot)->GetName().get_utf8());
  } else {
    lua_pushnil(L);
  }
  return 1;
}

}  // namespace

void zvCreateMessageMetatable(lua_State* L) {
  if (!luaL_newmetatable(L, kMessageMetatable)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcfunction(L, &MessageGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &MessageIndex);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
}

void zvPushLuaMessage(lua_State* L, TMessage* message) {
  zvCreateMessageMetatable(L);
  TMessage** slot = static_cast<TMessage**>(lua_newuserdata(L, sizeof(TMessage*)));
  *slot = message;
  luaL_getmetatable(L, kMessageMetatable);
  lua_setmetatable(L, -2);
}

}  // namespace QL51
