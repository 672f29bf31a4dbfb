// The Lua responder on the real UI script: each outcome runs its function
// once per call, errors end in the script's error handler, a missing
// function or a missing UI state is a warning, and releasing the responder
// releases its functions.
#include "gamecenter/lua_responder.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/window_manager.h"

namespace {

class LuaResponderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The services member is built before SetUp runs, so the window manager and its script already
    // exist here.
    script = QL51::TWindowManager::GetInstance()->GetScript();
    ASSERT_TRUE(script);
    L = script->GetOwnState();
    Run("gCalls = { success = 0, error = 0, cancel = 0 }");
  }
  void Run(const char* text) { script->DoLuaString(text); }
  // A responder on the global table of that name.
  std::unique_ptr<LuaResponder> Make(const char* global) {
    // The table handle is gone when this returns, so the responder must hold the functions itself.
    // The result is null when no table was found.
    std::unique_ptr<QL51::TLuaTable> table(script->GetGlobalTable(global));
    return table ? std::make_unique<LuaResponder>(*table) : nullptr;
  }
  int Calls(const char* outcome) {
    // The count is copied to a global first, because GetGlobalNumber takes the name of a global
    // and the counts are fields of a table.
    Run((std::string("gCount = gCalls.") + outcome).c_str());
    return static_cast<int>(script->GetGlobalNumber("gCount"));
  }

  zvtest::EngineServices services;
  QL51::TWindowScript* script = nullptr;
  lua_State* L = nullptr;
};

TEST_F(LuaResponderTest, EachOutcomeRunsItsFunctionOncePerCall) {
  Run("gRequest = { successcmd = function() gCalls.success = gCalls.success + 1 end,"
      "             errorcmd = function() gCalls.error = gCalls.error + 1 end,"
      "             cancelcmd = function() gCalls.cancel = gCalls.cancel + 1 end }");
  zvtest::DebugCapture capture;
  std::unique_ptr<LuaResponder> responder = Make("gRequest");
  ASSERT_TRUE(responder);
  // The stack height is compared after the calls: a callback that left a value behind would make
  // the shared UI stack grow with each request.
  const int top = lua_gettop(L);
  responder->doOnSuccess();
  EXPECT_EQ(Calls("success"), 1);
  responder->doOnSuccess();
  EXPECT_EQ(Calls("success"), 2);
  responder->doOnError();
  responder->doOnCancel();
  EXPECT_EQ(Calls("error"), 1);
  EXPECT_EQ(Calls("cancel"), 1);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(LuaResponderTest, AnErrorInTheCallbackGoesToTheErrorHandlerAndReturns) {
  Run("gRequest = { successcmd = function() error('no server') end,"
      "             errorcmd = function() end, cancelcmd = function() end }");
  std::unique_ptr<LuaResponder> responder = Make("gRequest");
  zvtest::DebugCapture capture;
  const int top = lua_gettop(L);
  responder->doOnSuccess();
  // The error is reported once and does not leave doOnSuccess, so the lines after the call still
  // run.
  EXPECT_EQ(capture.Count("Lua error: "), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains("no server"));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaResponderTest, AMissingFunctionIsAWarningAndThatOutcomeRunsNothing) {
  // Two ways for a function to be missing: errorcmd has the wrong type and cancelcmd is absent.
  // Both must give the same warning.
  Run("gRequest = { successcmd = function() gCalls.success = gCalls.success + 1 end, errorcmd = 'not a function' }");
  zvtest::DebugCapture capture;
  std::unique_ptr<LuaResponder> responder = Make("gRequest");
  EXPECT_TRUE(capture.Contains("Warning: NSASSERT : errorFn in LuaResponder")) << capture.Text();
  EXPECT_TRUE(capture.Contains("Warning: NSASSERT : cancelFn in LuaResponder")) << capture.Text();
  EXPECT_FALSE(capture.Contains("successFn"));
  EXPECT_EQ(responder->errorFn(), nullptr);
  // With no function held, these two calls do nothing, and the success function still works after
  // them.
  responder->doOnError();
  responder->doOnCancel();
  responder->doOnSuccess();
  EXPECT_EQ(Calls("success"), 1);
}

TEST_F(LuaResponderTest, ReleasingTheResponderReleasesItsFunctions) {
  // The values of gKept are weak, so an entry disappears at a collection once nothing else refers
  // to its function. Counting the entries shows which functions are still held.
  Run("gKept = setmetatable({}, { __mode = 'v' })"
      "gKept.success = function() end gKept.error = function() end gKept.cancel = function() end "
      "gRequest = { successcmd = gKept.success, errorcmd = gKept.error, cancelcmd = gKept.cancel }");
  std::unique_ptr<LuaResponder> responder = Make("gRequest");
  // With gRequest gone, the responder's own references are all that can keep the three functions.
  Run("gRequest = nil collectgarbage('collect') gLeft = 0 for _ in pairs(gKept) do gLeft = gLeft + 1 end");
  EXPECT_EQ(script->GetGlobalNumber("gLeft"), 3) << "the responder keeps its functions alive";
  // A function set in place of another releases the one it replaces.
  Run("gKept.other = function() end");
  lua_getfield(L, LUA_GLOBALSINDEX, "gKept");
  lua_getfield(L, -1, "other");
  // The function is on top of the stack when the handle is made from it. The responder takes over
  // the handle, which is why nothing is left after the reset below.
  responder->setSuccessFn(new QL51::TLuaFunction(L));
  lua_pop(L, 1);
  // Gives 1 only if the old function was collected and the new one is still alive.
  Run("collectgarbage('collect') gLeft = (gKept.success == nil and gKept.other ~= nil) and 1 or 0");
  EXPECT_EQ(script->GetGlobalNumber("gLeft"), 1);
  responder.reset();
  Run("collectgarbage('collect') gLeft = 0 for _ in pairs(gKept) do gLeft = gLeft + 1 end");
  EXPECT_EQ(script->GetGlobalNumber("gLeft"), 0);
}

// A table handed over inside a coroutine belongs to that coroutine's
// thread, which may be collected before the request completes.
TEST_F(LuaResponderTest, ATableFromAFinishedCoroutineStillServes) {
  Run("gRequest = { successcmd = function() gCalls.success = gCalls.success + 1 end,"
      "             errorcmd = function() end, cancelcmd = function() end }");
  Run("gThreads = setmetatable({}, { __mode = 'v' })");
  std::unique_ptr<LuaResponder> responder;
  {
    lua_getfield(L, LUA_GLOBALSINDEX, "gThreads");
    lua_State* thread = lua_newthread(L);
    // The thread moves from the stack into a table with weak values. After the pop nothing on the
    // main stack holds it, so a collection may take it.
    lua_rawseti(L, -2, 1);
    lua_pop(L, 1);
    lua_getfield(thread, LUA_GLOBALSINDEX, "gRequest");
    // The table handle lives only in this block, so it is released before the collection below and
    // cannot keep the thread alive.
    QL51::TLuaTable table(thread);
    responder = std::make_unique<LuaResponder>(table);
  }
  // The handles live on the UI state itself, not on the thread.
  EXPECT_EQ(responder->successFn()->GetState(), L);
  // The collection is forced before the callback runs. A handle that still used the thread's state
  // would then point at freed memory.
  Run("collectgarbage('collect') gThreadLeft = gThreads[1] ~= nil");
  lua_getfield(L, LUA_GLOBALSINDEX, "gThreadLeft");
  EXPECT_FALSE(lua_toboolean(L, -1)) << "the coroutine's thread is gone";
  lua_pop(L, 1);
  responder->doOnSuccess();
  EXPECT_EQ(Calls("success"), 1);
  responder.reset();
}

TEST(LuaResponderWithoutUi, AMissingUiStateIsAWarningAndRunsNothing) {
  // A bare Lua state with no engine services, so there is no window manager to supply the UI
  // state.
  lua_State* L = luaL_newstate();
  luaL_dostring(L, "gRan = false");
  // The chunk returns its function, which stays on the stack for the handle made next.
  luaL_dostring(L, "return function() gRan = true end");
  auto* success = new QL51::TLuaFunction(L);
  zvtest::DebugCapture capture;
  {
    // The inner block ends the responder, and with it the function's handle, before lua_close
    // frees the state they refer to.
    LuaResponder responder(success, nullptr, nullptr);
    responder.doOnSuccess();
  }
  EXPECT_TRUE(capture.Contains("Warning: NSASSERT : state in LuaResponder")) << capture.Text();
  lua_getfield(L, LUA_GLOBALSINDEX, "gRan");
  // The function itself was valid, so the flag is still false because the responder refused to run
  // it without a UI state.
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_close(L);
}

}  // namespace
