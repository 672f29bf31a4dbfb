/*
 * Moves messages between C++ and Lua. zvPushLuaMessage wraps a message pointer in a userdata whose
 * metatable lets scripts read "type" and "name" and deletes the message when Lua collects it. In
 * the other direction, TLuaMessage::Get recovers the pointer from a Lua value, and
 * TLuaMessageWrapper copies its fields so that the script's message can travel as an ordinary
 * TMessage.
 */
#include "zv/lua_message.h"

#include <lua.hpp>

#include <cstring>

#include "zv/lua_support.h"

namespace QL51 {

const char* const kMessageMetatable = "zvMessageMetatable";

TMessage* TLuaMessage::Get() const {
  if (!mState) return nullptr;
  Push();
  // Only a userdata carrying the message metatable holds a message pointer.
  TMessage* message = lua::ToUserdata<TMessage>(mState, -1, kMessageMetatable);
  lua_pop(mState, 1);
  return message;
}

// The wrapper is a kind of TMessage, but its own-class test is the
// message's, so code asking for exactly a TMessage accepts a wrapper.
TClassId TLuaMessageWrapper::ClassId() { return ZV_OWN_CLASS_ID(TLuaMessageWrapper); }
str TLuaMessageWrapper::GetTypeName() const { return "TLuaMessageWrapper"; }
bool TLuaMessageWrapper::IsKindOf(TClassId id) const { return id == ClassId() || TMessage::IsKindOf(id); }
bool TLuaMessageWrapper::_IsKindOf(TClassId id) const { return TMessage::_IsKindOf(id); }

// The base starts with type 0, an empty name and no source, and keeps them when the Lua value
// holds no message. Otherwise the fields are copied once, so later changes to the wrapped message
// do not show here.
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
  if (TMessage** slot = static_cast<TMessage**>(lua::TestUserdata(L, 1, kMessageMetatable))) {
    delete *slot;
    *slot = nullptr;
  }
  return 0;
}

int MessageIndex(lua_State* L) {
  const TMessage* message = lua::CheckUserdata<TMessage>(L, 1, kMessageMetatable);
  const char* key = lua_tostring(L, 2);
  if (!message || !key) {
    lua_pushnil(L);
  } else if (std::strcmp(key, "type") == 0) {
    lua_pushnumber(L, message->GetType());
  } else if (std::strcmp(key, "name") == 0) {
    lua::PushStr(L, message->GetName());
  } else {
    lua_pushnil(L);
  }
  return 1;
}

}  // namespace

void zvCreateMessageMetatable(lua_State* L) {
  // luaL_newmetatable pushes the table even when the name is already registered, so both paths pop
  // one value.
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

// The userdata takes over the message: MessageGc deletes it, so the caller must not.
void zvPushLuaMessage(lua_State* L, TMessage* message) {
  zvCreateMessageMetatable(L);
  lua::NewUserdata(L, message, kMessageMetatable);
}

}  // namespace QL51
