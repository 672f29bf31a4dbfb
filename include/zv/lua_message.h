// Messages that Lua made: a Lua message is a userdata holding a TMessage
// pointer. Native code that queues one holds a TLuaMessageWrapper, whose
// TLuaMessage anchor keeps the userdata alive in the Lua registry until the
// wrapper goes, so the script later receives its own userdata again.
#pragma once

#include "zv/lua_object_wrapper.h"
#include "zv/message.h"

struct lua_State;

namespace QL51 {

class TLuaMessage : public TLuaObjectWrapper {
 public:
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
  // The message held by the kept userdata; null when the value is nil or no
  // message userdata.
  TMessage* Get() const;
};

class TLuaMessageWrapper : public TMessage {
  ZV_CLASS_IDENTITY(TLuaMessageWrapper)

 public:
  // Expects the Lua message userdata on top of the stack (and pops it).
  explicit TLuaMessageWrapper(lua_State* L);
  ~TLuaMessageWrapper() override;

  const TLuaMessage& GetLuaMessage() const { return mLuaMessage; }

 private:
  TLuaMessage mLuaMessage;
};

// The registry name of the metatable of Lua message userdata.
extern const char* const kMessageMetatable;
// Pushes a new full userdata owning `message` with the message metatable
// (made on first use: "__gc" deletes the message, "__index" answers "type"
// and "name").
void zvPushLuaMessage(lua_State* L, TMessage* message);
void zvCreateMessageMetatable(lua_State* L);

}  // namespace QL51
