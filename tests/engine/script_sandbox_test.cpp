// What scripts may not do, checked in every kind of state the engine makes:
// a script's own state, the UI script's, a coroutine's, the preloader's
// scratch state and the compiled-script cache's.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

#include "core/script/lua_loader.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/memory_files.h"
#include "zv/asset_loader.h"
#include "zv/script.h"
#include "zv/script_code.h"
#include "zv/window_script.h"

using QL51::str;

namespace {

// Each case runs protected; the names of failed cases end up in the global
// sandbox_failures.
const char* const kSandboxCases = R"(
local failures = {}
local function check(name, f)
  local ok, err = pcall(f)
  if not ok then failures[#failures + 1] = name .. ": " .. tostring(err) end
end
local function refused(f, message) return f == nil and string.find(message, "precompiled", 1, true) end
-- require(name) with package.path set to `path` for this call only.
local function require_from(path, name)
  local saved = package.path
  package.path = path
  local ok, message = pcall(require, name)
  package.path = saved
  return ok, message
end
local bytecode = string.dump(function() return 42 end)

check("no io, os, debug or math library", function()
  assert(io == nil and os == nil and debug == nil and math == nil)
end)
check("loadstring refuses bytecode", function() assert(refused(loadstring(bytecode))) end)
check("loadstring refuses a bare signature", function() assert(refused(loadstring("\27Lua"))) end)
check("load refuses bytecode, also when it comes in pieces", function()
  local pieces = { string.sub(bytecode, 1, 1), string.sub(bytecode, 2) }
  local i = 0
  assert(refused(load(function() i = i + 1 return pieces[i] end)))
end)
check("loadfile refuses a precompiled file", function() assert(refused(loadfile("sandbox/chunk.luac"))) end)
check("loadfile refuses bytecode after a # line", function() assert(refused(loadfile("sandbox/hashed.luac"))) end)
check("dofile refuses a precompiled file", function()
  local ok, message = pcall(dofile, "sandbox/chunk.luac")
  assert(not ok and string.find(message, "precompiled", 1, true))
end)
check("require refuses a precompiled module", function()
  local ok, message = require_from("sandbox/?.luac", "chunk")
  assert(not ok and string.find(message, "precompiled", 1, true), message)
end)
check("module names with '..' are refused", function()
  local ok, message = require_from("sandbox/sub/?.lua", "../secret")
  assert(not ok and string.find(message, "refused", 1, true), message)
  assert(not pcall(require, "a..b"))
end)
check("LUA_PATH and LUA_CPATH are ignored", function()
  assert(not string.find(package.path, "evil", 1, true), package.path)
  assert(package.cpath == "./?.so;/usr/local/lib/lua/5.1/?.so;/usr/local/lib/lua/5.1/loadall.so", package.cpath)
end)
check("no native library opens", function() assert(package.loadlib("sandbox/secret.lua", "f") == nil) end)
check("text still loads", function() assert(loadstring("return 1")() == 1) end)

sandbox_failures = table.concat(failures, "\n")
)";

// The constructor sets the environment variables before a test body builds its script or loader.
// The package library of Lua 5.1 reads LUA_PATH and LUA_CPATH when it is opened, so setting them
// later would leave the "ignored" case with nothing to detect.
class Sandbox : public testing::Test {
 protected:
  Sandbox() {
    setenv("LUA_PATH", "/evil/?.lua", 1);
    setenv("LUA_CPATH", "/evil/?.so", 1);
    // The bytecode is dumped here at run time, not kept as a literal, because precompiled chunks
    // depend on the interpreter's version and number sizes. A chunk of the wrong format could be
    // turned down for that reason alone.
    std::string bytecode;
    lua_State* L = luaL_newstate();
    luaL_loadstring(L, "return 42");
    // lua_dump hands the chunk over in pieces, so the writer appends. Its return value of 0 means
    // "go on"; another value would stop the dump and leave a truncated chunk.
    lua_dump(
        L, [](lua_State*, const void* p, size_t n, void* out) {
          static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &bytecode);
    lua_close(L);
    files.Add("sandbox/chunk.luac", bytecode);
    // Lua's own file loader skips a first line that starts with "#" and looks for the bytecode
    // signature after it. A check of the file's first byte alone would let this one through.
    files.Add("sandbox/hashed.luac", "#!/usr/bin/lua\n" + bytecode);
    // The case for ".." looks for the word "refused" in the message, so an ordinary "module not
    // found" error does not satisfy it.
    files.Add("sandbox/secret.lua", "return 'secret'");
    // The preloader's state is out of the test's reach, so the global cannot be read back. The
    // added assert turns a failed case into an error of the spec file itself, with the list of
    // failures as its message.
    files.Add("sandbox/spec.lua", std::string(kSandboxCases) + "\nassert(sandbox_failures == '', sandbox_failures)\n");
  }
  ~Sandbox() override {
    unsetenv("LUA_PATH");
    unsetenv("LUA_CPATH");
  }

  // Runs the cases on the script; the failures, empty when all held.
  static std::string Failures(QL51::TScript& script) {
    // If the cases do not compile or stop before their last statement, the global keeps "not run"
    // and the comparison with an empty string fails. That is why the result of DoLuaString can be
    // ignored here.
    script.SetGlobalString("sandbox_failures", "not run");
    script.DoLuaString(kSandboxCases);
    return script.GetGlobalString("sandbox_failures").get_utf8();
  }

  zvtest::EngineServices services;
  zvtest::MemoryFiles files;
};

TEST_F(Sandbox, HoldsInAScriptsOwnState) {
  QL51::TScript script(nullptr);
  EXPECT_EQ(Failures(script), "");
}

TEST_F(Sandbox, HoldsInTheUiScript) {
  QL51::TWindowScript script(nullptr);
  EXPECT_EQ(Failures(script), "");
}

TEST_F(Sandbox, HoldsInsideACoroutine) {
  QL51::TScript script(nullptr);
  // Failures() would read the global straight after DoLuaString, while the coroutine still waits
  // at its yield, so the steps are written out here.
  script.SetGlobalString("sandbox_failures", "not run");
  // The yield comes before the cases, so loading stops there and Animate() runs them on the
  // coroutine's own thread.
  const std::string coroutine = std::string("return function() coroutine.yield()\n") + kSandboxCases + "\nend";
  ASSERT_EQ(script.DoLuaString(coroutine.c_str()), 0);
  ASSERT_TRUE(script.CoroutineWaiting());
  script.Animate();
  EXPECT_EQ(script.GetGlobalString("sandbox_failures"), str());
}

TEST_F(Sandbox, HoldsInThePreloadersState) {
  zvtest::DebugCapture capture;
  QL51::TAssetLoader loader;
  EXPECT_TRUE(loader.LoadSpec("sandbox/spec.lua", "")) << capture.Text();
}

// Two ways in are covered: Get() returns null and fills the error text, while RunScript() returns
// false and reports the reason in the debug output.
TEST_F(Sandbox, TheCompiledScriptCacheRefusesPrecompiledFiles) {
  str error;
  EXPECT_FALSE(QL51::TScriptCode::Get("sandbox/chunk.luac", str(), &error));
  EXPECT_NE(std::string(error.get_utf8()).find("precompiled"), std::string::npos) << error.get_utf8();
  QL51::TScript script(nullptr);
  zvtest::DebugCapture capture;
  EXPECT_FALSE(script.RunScript("sandbox/hashed.luac"));
  EXPECT_TRUE(capture.Contains("precompiled")) << capture.Text();
}

}  // namespace
