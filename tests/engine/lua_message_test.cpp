/*
 * Checks how a TMessage lives inside Lua: its fields as a script sees them, a wrapper that takes
 * the message from the stack and keeps it reachable, and values that are not messages at all.
 * Messages are created with new and handed to Lua, whose collector frees them, so the tests delete
 * the wrapper but not the message.
 */
#include "zv/lua_message.h"

#include <gtest/gtest.h>

#include <lua.hpp>

using QL51::TLuaMessageWrapper;
using QL51::TMessage;

namespace {

class LuaMessageTest : public testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
  }
  void TearDown() override { lua_close(L); }
  lua_State* L = nullptr;
};

TEST_F(LuaMessageTest, LuaReadsTypeAndNameAndNothingElse) {
  QL51::zvPushLuaMessage(L, new TMessage(3, "btnPlay", nullptr));
  lua_setglobal(L, "m");
  ASSERT_EQ(luaL_dostring(L, "return m.type, m.name, m.source"), 0);
  EXPECT_EQ(lua_tonumber(L, -3), 3);
  EXPECT_STREQ(lua_tostring(L, -2), "btnPlay");
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(LuaMessageTest, AWrapperKeepsTheLuaMessageAliveAndCopiesIt) {
  TMessage* original = new TMessage(1001, "go", nullptr);
  QL51::zvPushLuaMessage(L, original);
  // The constructor takes the message off the stack, so by the time the collector runs below the
  // stack no longer keeps it alive.
  TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L);
  EXPECT_EQ(lua_gettop(L), 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  // Still alive: the registry holds it.
  EXPECT_EQ(wrapper->GetLuaMessage().Get(), original);
  EXPECT_EQ(wrapper->GetType(), 1001);
  EXPECT_EQ(wrapper->GetName(), QL51::str("go"));

  EXPECT_TRUE(wrapper->IsKindOf(TMessage::ClassId()));
  EXPECT_TRUE(wrapper->IsKindOf(TLuaMessageWrapper::ClassId()));
  EXPECT_EQ(wrapper->GetCast<TLuaMessageWrapper>(), wrapper);
  EXPECT_EQ(original->GetCast<TLuaMessageWrapper>(), nullptr);
  EXPECT_EQ(wrapper->GetTypeName(), QL51::str("TLuaMessageWrapper"));
  // Freed by the collector once the wrapper lets go (checked by the leak
  // checker).
  delete wrapper;
  lua_gc(L, LUA_GCCOLLECT, 0);
}

TEST_F(LuaMessageTest, AnythingButAMessageReadsAsNull) {
  lua_pushstring(L, "not a message");
  QL51::TLuaMessage text(L);
  EXPECT_EQ(text.Get(), nullptr);
  // This userdata is as large as a pointer but has no metatable, so being userdata is not enough
  // to be read as a message.
  lua_newuserdata(L, sizeof(void*));
  QL51::TLuaMessage other(L);
  EXPECT_EQ(other.Get(), nullptr);
}

}  // namespace
