/*
 * Runs Lua text and files through the script host and checks the results in globals, on the stack
 * and in the debug output. A chunk that returns a function becomes a coroutine: DoLuaString or
 * RunScript takes it to its first yield, and Animate or an update pass of a task list resumes it.
 * While it waits, GetState() is the coroutine's thread and differs from the own state that the
 * fixture keeps in L. Later tests bind C++ member functions and follow arguments, results, errors
 * and table handles across the boundary.
 */
#include "zv/script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/script/lua_loader.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/memory_files.h"
#include "zv/asset_manager.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/script_code.h"

using QL51::str;
using QL51::TScript;

namespace {

class Script : public testing::Test {
 protected:
  Script() : script(new TScript(nullptr)), L(script->GetOwnState()) {
    QL51::lua::SetGlobal(L, "Tick", this, &Script::Tick);
  }

  // Runs Lua on the script's state outside the host, for set-up and checks.
  void Lua(const char* code) {
    // Going straight to luaL_dostring keeps the host's error reports and coroutine start out of
    // the set-up. The ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(luaL_dostring(script->GetState(), code), 0) << lua_tostring(script->GetState(), -1);
  }
  std::string Global(const char* name) { return script->GetGlobalString(name).get_utf8(); }

  // A clock the scripts read: each call advances it by one.
  int Tick() { return ++ticks; }

  zvtest::EngineServices services;
  // The order of these members matters: L is initialised from script, so script comes first, and
  // being declared after services it is destroyed before them.
  std::unique_ptr<TScript> script;
  lua_State* L;
  zvtest::MemoryFiles files;
  int ticks = 0;
};

TEST_F(Script, AReturnedFunctionRunsAsACoroutineOncePerPass) {
  const int top = lua_gettop(L);
  EXPECT_EQ(script->GetTimeUntilReady(), -1);
  ASSERT_EQ(script->DoLuaString("log = 'a'\n"
                                "return function()\n"
                                "  log = log .. 'b'; coroutine.yield()\n"
                                "  local wake = Tick() + 2\n"
                                "  while Tick() < wake do log = log .. 'w'; coroutine.yield() end\n"
                                "  log = log .. 'c'\n"
                                "end"),
            0);
  // Up to the first yield inside DoLuaString.
  EXPECT_EQ(Global("log"), "ab");
  // A waiting coroutine moves GetState() to its own thread, and the function that the chunk
  // returned must not stay behind on the own state's stack.
  EXPECT_TRUE(script->CoroutineWaiting());
  EXPECT_NE(script->GetState(), L);
  EXPECT_EQ(lua_gettop(L), top);
  // Due now: the platform clock may have moved on a millisecond since.
  EXPECT_GE(script->GetTimeUntilReady(), 0);

  QL51::TTaskList tasks;
  // The fixture's unique_ptr still holds the script, so the script is taken out of the list again
  // before the list goes out of scope.
  tasks.AdoptTask(script.get());
  // In the first pass wake becomes 1 + 2 = 3 and the loop's Tick() gives 2, so a "w" is added and
  // the coroutine yields. In the second pass Tick() gives 3, the loop ends and "c" is added. The
  // other three passes find nothing to resume.
  for (int pass = 0; pass < 5; ++pass) tasks.DoAll(QL51::TTask::kTaskUpdate);
  tasks.OrphanTask(script.get());
  EXPECT_EQ(Global("log"), "abwc");
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_EQ(script->GetState(), L);
  EXPECT_EQ(script->GetTimeUntilReady(), -1);
}

TEST_F(Script, AnErrorInsideTheCoroutineIsReportedWithItsTraceback) {
  zvtest::DebugCapture capture;
  // fail() is called as a statement on purpose. With "return fail()" the tail call would lose the
  // function's name, which the traceback check below looks for.
  ASSERT_EQ(script->DoLuaString("local function fail() error('lost the tape') end\n"
                                "return function()\n"
                                "  coroutine.yield()\n"
                                "  fail()\n"
                                "end"),
            0);
  script->Animate();
  EXPECT_EQ(capture.Count("ERROR: Lua error in coroutine: "), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains("lost the tape")) << capture.Text();
  EXPECT_TRUE(capture.Contains("stack traceback:")) << capture.Text();
  EXPECT_TRUE(capture.Contains(":1: in function 'fail'")) << capture.Text();
  // A coroutine that died by an error is cleared away like one that finished: nothing waits, the
  // time is -1 and the own state is current again.
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_EQ(script->GetTimeUntilReady(), -1);
  EXPECT_EQ(script->GetState(), L);
}

TEST_F(Script, OtherResultsStartNoCoroutine) {
  EXPECT_EQ(script->DoLuaString("return 5"), 0);
  EXPECT_EQ(script->GetTimeUntilReady(), -1);
  EXPECT_EQ(script->GetState(), L);
  // Results asked for stay on the stack.
  EXPECT_EQ(script->DoLuaString("return 5, 'six'", -1, 2), 0);
  // Lua pushes results in order, so the last one is on top: "six" comes off first, then 5.
  EXPECT_EQ(script->PopString(), str("six"));
  EXPECT_EQ(script->PopNumber(), 5);
}

TEST_F(Script, CompileAndRunErrorsAreReportedAsTheirPhaseSays) {
  Lua("seen = {}; function LuaErrorMessage(text) seen[#seen + 1] = text end");
  // Taken after the set-up. The failing calls below must bring the stack back to this height, or
  // error messages would pile up on a state that lives long.
  const int top = lua_gettop(L);
  zvtest::DebugCapture capture;
  EXPECT_NE(script->DoLuaString("x = = 1"), 0);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(capture.Count("DoLuaString Lua Error: "), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains("\n\twhen parsing x = = 1")) << capture.Text();
  // seen gains one entry per call of the hook, so a length of 1 shows that the parse error reached
  // it once. The same query after the running error still gives 1, because that error does not go
  // to the hook.
  EXPECT_EQ(script->DoLuaString("return #seen", -1, 1), 0);
  EXPECT_EQ(script->PopNumber(), 1);

  // A running error goes to _ALERT only.
  capture.Clear();
  EXPECT_NE(script->DoLuaString("error('mid-take')"), 0);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains("Lua error: ")) << capture.Text();
  EXPECT_TRUE(capture.Contains("mid-take")) << capture.Text();
  EXPECT_EQ(script->DoLuaString("return #seen", -1, 1), 0);
  EXPECT_EQ(script->PopNumber(), 1);

  // A failing hook does not take the process down.
  Lua("function LuaErrorMessage(text) error('hook broke') end");
  EXPECT_NE(script->DoLuaString("y = = 2"), 0);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(Script, ScriptFilesRunThroughTheCompiledScriptCache) {
  QL51::TAssetManager* manager = QL51::TAssetManager::GetInstance();
  files.Add("scene.lua", "runs = (runs or 0) + 1\n\nif fail then error('cut') end\n");
  files.Add("broken.lua", "local = 1");
  zvtest::DebugCapture capture;
  // A missing file and an empty name are reported by the return value alone, with no debug output.
  EXPECT_FALSE(script->RunScript("missing.lua"));
  EXPECT_FALSE(script->RunScript(""));
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();

  // Held elsewhere, the compiled code is found again; not held, it is gone.
  {
    // This pointer keeps the compiled code alive while the block lasts. The manager's entry does
    // not do so by itself, which the lookup after the block shows.
    boost::shared_ptr<QL51::TScriptCode> held = QL51::TScriptCode::Get("scene.lua", str(), nullptr);
    ASSERT_TRUE(held);
    EXPECT_TRUE(script->RunScript("scene.lua"));
    EXPECT_TRUE(script->RunScript("scene.lua?preload"));
    EXPECT_EQ(manager->GetAsset("scene.lua"), held);
    // The "?preload" suffix is not part of the cache key, so both runs used the one entry under
    // the plain name.
    EXPECT_FALSE(manager->GetAsset("scene.lua?preload"));
  }
  EXPECT_FALSE(manager->GetAsset("scene.lua"));
  // The compiled code is shared but executed by both RunScript calls, so the counter goes from nil
  // to 1 to 2.
  EXPECT_EQ(script->GetGlobalNumber("runs"), 2);

  // The cached code keeps its lines.
  Lua("fail = true");
  EXPECT_FALSE(script->RunScript("scene.lua"));
  EXPECT_TRUE(capture.Contains("Lua error: scene.lua:3: cut")) << capture.Text();
  EXPECT_TRUE(capture.Contains("Failed to run script scene.lua: 2")) << capture.Text();

  capture.Clear();
  EXPECT_FALSE(script->RunScript("broken.lua"));
  EXPECT_EQ(capture.Count("Lua error: broken.lua:1:"), 1u) << capture.Text();

  // Loaded by name, a script is an asset.
  boost::shared_ptr<QL51::TAsset> asset = manager->LoadAsset("scene", true, false);
  ASSERT_TRUE(asset);
  EXPECT_TRUE(asset->GetSharedCast<QL51::TScriptCode>());
  EXPECT_EQ(manager->GetAsset("scene"), asset);
}

TEST_F(Script, AScriptFileThatReturnsAFunctionBecomesTheCoroutine) {
  files.Add("screens/intro.lua",
            "#!lua\nstep = 'start'\nreturn function()\n  coroutine.yield()\n  step = 'end'\n  error('late')\nend\n");
  zvtest::DebugCapture capture;
  ASSERT_TRUE(script->RunScript("screens/intro.lua"));
  EXPECT_TRUE(script->CoroutineWaiting());
  EXPECT_EQ(Global("step"), "start");
  script->Animate();
  EXPECT_EQ(Global("step"), "end");
  EXPECT_FALSE(script->CoroutineWaiting());
  // The line survives the "#" line and the cache.
  EXPECT_TRUE(capture.Contains("screens/intro.lua:6: late")) << capture.Text();
}

TEST_F(Script, EachClosureKeepsItsOwnArguments) {
  // The first closure is called after the second is made, so arguments kept in one shared place
  // would show up as "b" twice. The nil in the middle checks that arguments are counted and not
  // measured with "#", which is unreliable for tables with holes.
  Lua("function join(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
      "  return table.concat(t, ',') end\n"
      "first = GetClosure(join, 1, nil, 3)\n"
      "second = GetClosure(join, 'b')\n"
      "result = first() .. '|' .. second()\n"
      "params = select('#', toparams({ 1, nil, 3 })) .. ',' .. select('#', toparams(7))");
  EXPECT_EQ(Global("result"), "1,nil,3|b");
  EXPECT_EQ(Global("params"), "3,0");
}

TEST_F(Script, TableDumpsIndentNestedTablesAndStopAtDepth) {
  Lua("dump = _Internal_DumpTable({ x = { y = 1 } }, 2)\n"
      "deep = _Internal_DumpTable({}, 12)\n"
      "_accumulated_table_data = 'old'; Dumptable({ a = { b = { c = { d = { e = {} } } } } })");
  // The second argument is the starting indent: at 2 the outer key gets two spaces and the nested
  // one four. At 12 the dump gives up and writes "..." behind twelve spaces.
  EXPECT_EQ(Global("dump"), "  x -> {\n    y -> 1\n  }\n");
  EXPECT_EQ(Global("deep"), "            ...\n");
  // Text left over from before the call must not survive it.
  EXPECT_EQ(Global("_accumulated_table_data"), "");
  Lua("assert(DumpTable == Dumptable)");
}

TEST_F(Script, SetLuaPathPassesThePathAsAValue) {
  // Pasted into Lua source between single quotes, this path would end the string and run the
  // assignment. Passed as a value it comes back unchanged and injected stays unset.
  const str path("x';injected=1;--");
  script->SetLuaPath(path);
  Lua("same = package.path");
  EXPECT_EQ(script->GetGlobalString("same"), path);
  EXPECT_EQ(script->GetGlobalString("injected"), str());
  EXPECT_EQ(script->GetLuaPath(), path);
}

TEST_F(Script, GlobalsAndStackHelpers) {
  script->SetGlobalString("name", "Dorov");
  script->SetGlobalNumber("takes", 3.5);
  Lua("colour = { 1, 0.5, 0.25 }");
  EXPECT_EQ(script->GetGlobalString("name"), str("Dorov"));
  EXPECT_EQ(script->GetGlobalString("takes"), str("3.5"));
  EXPECT_EQ(script->GetGlobalString("colour"), str());
  EXPECT_EQ(script->GetGlobalNumber("absent"), 0);
  // GetGlobalTable hands over a pointer that the caller must delete, hence the unique_ptr. It is
  // null when the global is not a table.
  EXPECT_FALSE(std::unique_ptr<QL51::TLuaTable>(script->GetGlobalTable("name")));
  std::unique_ptr<QL51::TLuaTable> colour(script->GetGlobalTable("colour"));
  ASSERT_TRUE(colour);
  colour->Push();
  const QL51::TColor popped = script->PopColor();
  EXPECT_EQ(popped.g, 0.5f);
  // The table has three entries, so the missing alpha reads as 0, not as opaque.
  EXPECT_EQ(popped.a, 0.0f);
}

// A script whose coroutine takes functions offered while it waits.
class TakingScript : public TScript {
 public:
  // Returning true accepts the offer: DoLuaString then reports success without running the text,
  // and the handle stored here keeps the function for later.
  bool InjectFunction() override {
    lua_State* L = GetState();
    taken.emplace_back(new QL51::TLuaFunction(L));
    return true;
  }
  std::vector<std::unique_ptr<QL51::TLuaFunction>> taken;
};

TEST_F(Script, TextRunWhileTheCoroutineWaitsIsOfferedToIt) {
  // The plain host refuses the offer and runs the text at once.
  ASSERT_EQ(script->DoLuaString("return function() coroutine.yield() end"), 0);
  ASSERT_TRUE(script->CoroutineWaiting());
  EXPECT_EQ(script->DoLuaString("direct = 'ran'"), 0);
  EXPECT_EQ(Global("direct"), "ran");

  TakingScript taking;
  ASSERT_EQ(taking.DoLuaString("return function() coroutine.yield() end"), 0);
  EXPECT_EQ(taking.DoLuaString("offered = 'ran'"), 0);
  // Success was returned, yet the global is still unset: the text has been handed over, not run.
  EXPECT_EQ(taking.GetGlobalString("offered"), str());
  ASSERT_EQ(taking.taken.size(), 1u);
  // The closure runs the text when the coroutine calls it.
  lua_State* T = taking.GetState();
  taking.taken[0]->Push();
  ASSERT_EQ(lua_pcall(T, 0, 0, 0), 0);
  EXPECT_EQ(taking.GetGlobalString("offered"), str("ran"));
}

// Text run on a waiting coroutine's state (as the plain host does) runs to
// its end, however long: the script interrupt's hook, which counts
// instructions, watches a coroutine only while it runs, since the
// interpreter takes a hook met on a waiting coroutine for a yield and drops
// the rest of the call.
TEST_F(Script, TextRunOnAWaitingCoroutinesStateRunsToItsEnd) {
  // The resumed part appends to the global that the text sets. If the loop were cut short, counted
  // would stay nil and the concatenation would fail as well.
  ASSERT_EQ(script->DoLuaString("return function() coroutine.yield() counted = counted .. ' resumed' end"), 0);
  ASSERT_TRUE(script->CoroutineWaiting());
  EXPECT_EQ(script->DoLuaString("local n = 0 for i = 1, 50000 do n = n + 1 end counted = tostring(n)"), 0);
  EXPECT_EQ(Global("counted"), "50000");
  script->Animate();
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_EQ(Global("counted"), "50000 resumed");
}

// What bound functions receive and give back.
class Bound {
 public:
  str Describe(str text, int whole, unsigned count, float part, double exact, bool flag) {
    return str::getFormatted("%s|%d|%u|%.2f|%.3f|%d", text, whole, count, static_cast<double>(part), exact, flag ? 1 : 0);
  }
  // The table handle is borrowed: it is not deleted here, and kept lets a test look at it after
  // the call. It must not be used once the next host call has released it.
  double Sum(QL51::TLuaTable* table) {
    kept = table;
    return table->GetNumber(1, 0) + table->GetNumber(2, 0);
  }
  std::unique_ptr<QL51::TLuaTable> MakeTable() {
    lua_State* L = script->GetOwnState();
    lua_newtable(L);
    lua_pushstring(L, "made");
    lua_setfield(L, -2, "tag");
    return std::unique_ptr<QL51::TLuaTable>(new QL51::TLuaTable(L));
  }
  // A null table reaches Lua as an empty table, not as nil, so scripts can pass the result to
  // next() without a check.
  QL51::TLuaTable* NoTable() { return nullptr; }
  QL51::TMessage* MakeMessage() { return new QL51::TMessage(1001, "fresh", nullptr); }
  int MessageType(QL51::TMessage* message) { return message ? message->GetType() : -1; }
  void Refuse(str reason) { throw QL51::TLuaError(std::string("refused: ") + reason.get_utf8()); }
  int Depth() const { return QL51::lua::NativeCallDepth(); }
  // The inner call runs one level deeper and stores 2 in inner. The value returned afterwards
  // shows that the depth has dropped back to 1.
  int Nested() {
    script->DoLuaString("inner = Depth()");
    return QL51::lua::NativeCallDepth();
  }
  // Suspends the calling coroutine, as waiting functions do.
  int Wait(lua_State* L) {
    ++waits;
    return lua_yield(L, 0);
  }
  // The height is read before the push, so Raw(1, 2, 3) gives 3: the bound object does not appear
  // among the arguments.
  int Raw(lua_State* L) {
    lua_pushinteger(L, lua_gettop(L));
    return 1;
  }

  TScript* script = nullptr;
  QL51::TLuaTable* kept = nullptr;
  int waits = 0;
};

TEST_F(Script, BoundFunctionsConvertArgumentsAndResultsByType) {
  Bound bound;
  bound.script = script.get();
  QL51::lua::SetGlobal(L, "Describe", &bound, &Bound::Describe);
  QL51::lua::SetGlobal(L, "Sum", &bound, &Bound::Sum);
  QL51::lua::SetGlobal(L, "MakeTable", &bound, &Bound::MakeTable);
  QL51::lua::SetGlobal(L, "NoTable", &bound, &Bound::NoTable);
  QL51::lua::SetGlobal(L, "MakeMessage", &bound, &Bound::MakeMessage);
  QL51::lua::SetGlobal(L, "MessageType", &bound, &Bound::MessageType);
  QL51::lua::SetGlobal(L, "Refuse", &bound, &Bound::Refuse);
  // The cast selects the binding for const objects with const member functions.
  QL51::lua::SetGlobal(L, "Depth", static_cast<const Bound*>(&bound), &Bound::Depth);
  QL51::lua::SetGlobal(L, "Nested", &bound, &Bound::Nested);
  QL51::lua::SetRawGlobal(L, "Raw", &bound, &Bound::Raw);

  Lua("full = Describe('cue', -2.9, 7.9, 0.5, 0.125, 1)\n"
      "empty = Describe()\n"
      "sum = Sum({ 2, 3 })\n"
      "tag = MakeTable().tag\n"
      "none = type(NoTable()) .. tostring(next(NoTable()))\n"
      "message = MakeMessage()\n"
      "types = MessageType(message) .. ',' .. MessageType(nil) .. ',' .. MessageType({})\n"
      "ok, refused = pcall(Refuse, 'no extras')\n"
      "depth = Depth() .. ',' .. Nested() .. ',' .. inner\n"
      "raw = Raw(1, 2, 3)");
  // Fractions are cut towards zero, so -2.9 becomes -2 and 7.9 becomes 7. In the next check,
  // missing arguments turn into an empty string, zeros and false.
  EXPECT_EQ(Global("full"), "cue|-2|7|0.50|0.125|1");
  EXPECT_EQ(Global("empty"), "|0|0|0.00|0.000|0");
  EXPECT_EQ(Global("sum"), "5");
  EXPECT_EQ(Global("tag"), "made");
  EXPECT_EQ(Global("none"), "tablenil");
  EXPECT_EQ(Global("types"), "1001,-1,-1");
  // A boolean has no string form in lua_tostring, so ok reads as empty. The next line shows that
  // the C++ exception arrived as a Lua error with its text unchanged.
  EXPECT_EQ(Global("ok"), "");
  EXPECT_EQ(Global("refused"), "refused: no extras");
  EXPECT_EQ(Global("depth"), "1,1,2");
  EXPECT_EQ(Global("raw"), "3");
  // The depth is back to zero although Refuse left its call by an exception.
  EXPECT_EQ(QL51::lua::NativeCallDepth(), 0);
}

TEST_F(Script, ABoundFunctionCanSuspendTheCoroutine) {
  Bound bound;
  QL51::lua::SetRawGlobal(L, "Wait", &bound, &Bound::Wait);
  ASSERT_EQ(script->DoLuaString("return function() Wait(); stage = 'one'; Wait(); stage = 'two' end"), 0);
  // The first Wait() already ran inside DoLuaString. Each Animate() then sets one stage, and the
  // first of them stops at the second Wait().
  EXPECT_EQ(bound.waits, 1);
  EXPECT_TRUE(script->CoroutineWaiting());
  script->Animate();
  EXPECT_EQ(Global("stage"), "one");
  EXPECT_TRUE(script->CoroutineWaiting());
  script->Animate();
  EXPECT_EQ(Global("stage"), "two");
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_EQ(QL51::lua::NativeCallDepth(), 0);
}

// Registry entries keyed by a light userdata: the live handles.
int LiveHandles(lua_State* L) {
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX)) {
    // The key is at -2 and the value at -1. Popping just the value leaves the key in place, which
    // lua_next needs to find the following entry.
    if (lua_islightuserdata(L, -2)) ++count;
    lua_pop(L, 1);
  }
  return count;
}

TEST_F(Script, HandlesForArgumentsLiveUntilTheNextCall) {
  Bound bound;
  QL51::lua::SetGlobal(L, "Sum", &bound, &Bound::Sum);
  const int before = LiveHandles(L);
  ASSERT_EQ(script->DoLuaString("Sum({ 1, 2 }); Sum({ 3, 4 })"), 0);
  // Both calls came from one chunk, so both handles are still alive, and kept, the second, can be
  // read. The next DoLuaString releases them, after which kept points at nothing usable.
  EXPECT_EQ(LiveHandles(L), before + 2);
  EXPECT_EQ(bound.kept->GetNumber(2, 0), 4);
  ASSERT_EQ(script->DoLuaString("x = 1"), 0);
  EXPECT_EQ(LiveHandles(L), before);
}

TEST(ScriptBindings, HandlesOnAStateWithoutScriptGoWhenCollected) {
  // There is no TScript on this state, so no later host call can release the handle. The full
  // collection below has to do it.
  lua_State* L = QL51::zvNewLuaState();
  QL51::zvOpenScriptLibraries(L);
  Bound bound;
  QL51::lua::SetGlobal(L, "Sum", &bound, &Bound::Sum);
  const int before = LiveHandles(L);
  ASSERT_EQ(luaL_dostring(L, "sum = Sum({ 5, 6 })"), 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(LiveHandles(L), before);
  lua_getglobal(L, "sum");
  EXPECT_EQ(lua_tonumber(L, -1), 11);
  lua_close(L);
}

}  // namespace
