/*
 * Runs small Lua chunks against the engine's script libraries and checks where require, dofile and
 * loadfile look for code, how their errors read, and what finaliser errors and the script
 * interrupt do. The fixture opens a fresh state per test, and files.Add supplies script files by
 * name and content. The chunks run through Error, which turns the outcome into text that the tests
 * compare or search. The interrupt is set without naming a Lua state, so the test that installs
 * one also has to remove it.
 */
#include "core/script/lua_loader.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <atomic>
#include <string>

#include "support/debug_capture.h"
#include "support/memory_files.h"

namespace {

class LuaLoader : public testing::Test {
 protected:
  LuaLoader() : L(QL51::zvNewLuaState()) { QL51::zvOpenScriptLibraries(L); }
  ~LuaLoader() override { lua_close(L); }

  // Runs the code; the error message, or "" when it ran.
  std::string Error(const std::string& code) {
    // Loading leaves either the chunk or an error message on the stack; lua_pcall consumes the
    // chunk and on failure leaves one error value. The pop below therefore balances the stack on
    // both failure paths. An error value that is neither a string nor a number reads as "?".
    if (luaL_loadstring(L, code.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) return "";
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return message;
  }

  // Both members exist before the constructor body opens the libraries, and the destructor body
  // closes the state before files is destroyed, so Lua code run by lua_close still finds the files
  // in place.
  lua_State* L;
  zvtest::MemoryFiles files;
};

TEST_F(LuaLoader, RequireSearchesTheVirtualFileSystemWithThePathTemplates) {
  files.Add("mods/alpha.lua", "return { name = 'alpha' }");
  files.Add("mods/a.b.lua", "return 'dotted'");
  files.Add("plain", "return 'no extension'");
  // 'alpha' matches the first template, and 'a.b' keeps its dot in the file name. 'plain' has no
  // mods/plain.lua, so it falls through to the last template, a bare '?'.
  EXPECT_EQ(Error("package.path = 'mods/?.lua;;?'\n"
                  "assert(require('alpha').name == 'alpha')\n"
                  "assert(require('a.b') == 'dotted')\n"
                  "assert(require('plain') == 'no extension')"),
            "");

  const std::string missing = Error("require 'nope'");
  EXPECT_NE(missing.find("module 'nope' not found:"), std::string::npos) << missing;
  EXPECT_NE(missing.find("\n\tno file 'mods/nope.lua'\n\tno file 'nope'"), std::string::npos) << missing;
  // The empty template between the two semicolons is skipped, not tried as a file without a name.
  EXPECT_EQ(missing.find("no file ''"), std::string::npos) << missing;
}

TEST_F(LuaLoader, AFirstLineStartingWithHashKeepsLineNumbers) {
  files.Add("hash.lua", "#!/usr/bin/env lua\nlocal x = 1\nerror('boom')\n");
  files.Add("hashonly.lua", "# nothing else");
  EXPECT_NE(Error("dofile('hash.lua')").find("hash.lua:3: boom"), std::string::npos);
  EXPECT_NE(Error("package.path = '?.lua'; require 'hash'").find("hash.lua:3: boom"), std::string::npos);
  // The file has no newline after its hash line, yet it loads as an empty chunk.
  EXPECT_EQ(Error("assert(loadfile('hashonly.lua'))"), "");
  EXPECT_EQ(Error("local f, message = loadfile('absent.lua'); assert(f == nil)\n"
                  "assert(message:find('cannot open absent.lua', 1, true), message)"),
            "");
  EXPECT_EQ(Error("local f, message = loadfile(); assert(message == \"can't open NULL filename\")"), "");
}

TEST_F(LuaLoader, NativeLibrariesAreNeverLoaded) {
  files.Add("lib/native.so", "\x7f" "ELF");
  const std::string dynamic = "dynamic libraries not enabled; check your Lua installation";
  // The third result, 'absent', tells a build without dynamic loading apart from a library that
  // failed to open.
  EXPECT_EQ(Error("local f, message, where = package.loadlib('lib/native.so', 'luaopen_native')\n"
                  "assert(f == nil and message == '" + dynamic + "' and where == 'absent')"),
            "");
  const std::string native = Error("package.cpath = 'lib/?.so'; require 'native'");
  EXPECT_NE(native.find("error loading module 'native' from file 'lib/native.so':\n\t" + dynamic), std::string::npos)
      << native;
  // With no lib/native.sub.so present, the search goes on to the library of the root name
  // 'native', but the error still names the full module.
  const std::string allInOne = Error("package.cpath = 'lib/?.so'; require 'native.sub'");
  EXPECT_NE(allInOne.find("error loading module 'native.sub' from file 'lib/native.so':\n\t" + dynamic),
            std::string::npos)
      << allInOne;
}

TEST_F(LuaLoader, LoadFileReportsTheFileForSyntaxErrors) {
  files.Add("broken.lua", "local = 1");
  const std::string message = Error("assert(loadfile('broken.lua'))");
  EXPECT_NE(message.find("broken.lua:1:"), std::string::npos) << message;
}

// A finaliser runs wherever the collector steps, even in an allocation made
// outside every protected call: its error is an error line, and the proxies
// and their metatables work as before.
TEST_F(LuaLoader, AProxyFinalisersErrorIsAnErrorLineWhereverItRuns) {
  zvtest::DebugCapture capture;
  EXPECT_EQ(Error("local p = newproxy(true) local m = getmetatable(p)"
                  " m.__gc = function() error('finaliser failed') end m.__index = function() return 5 end"
                  " assert(p.anything == 5) assert(getmetatable(newproxy(p)) == m)"
                  " assert(getmetatable(newproxy(false)) == nil)"),
            "");
  // The chunk has ended, so p and the proxy made from it are garbage. They share the metatable m,
  // hence two error lines below; newproxy(false) has no metatable and adds none.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(capture.Count("ERROR: Lua error in a finaliser:"), 2u) << capture.Text();
  EXPECT_TRUE(capture.Contains("finaliser failed"));
}

}  // namespace

namespace {

// fetch_sub returns the value before the decrement: starting from 3, three looks see 3, 2 and 1
// and answer no, and the fourth sees 0 and answers yes. The count then stays below zero, so later
// looks answer yes as well.
std::atomic<int> gLooksLeft{0};
// Answers "stop" once a few looks have passed, so a script has run a while.
bool StopAfterAFewLooks() { return gLooksLeft.fetch_sub(1) <= 0; }

TEST_F(LuaLoader, ScriptsThatDoNotEndStopWhenTheInterruptAsksCoroutinesToo) {
  // Clears the interrupt however the test body is left, so that it cannot stop scripts in later
  // tests.
  struct Reset {
    ~Reset() { QL51::zvSetScriptInterrupt(nullptr); }
  } reset;
  const std::string stopped = QL51::kScriptInterrupted;
  const char* const loops[] = {
      "while true do end",
      "local co = coroutine.create(function() while true do end end)\n"
      "local ok, message = coroutine.resume(co)\n"
      "error(message, 0)",
      // Errors caught inside the loop do not keep it going.
      "while true do pcall(function() for i = 1, 1e9 do end end) end",
  };
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    // The previous loop drove the count below zero; without a new start the next script would be
    // stopped at its first look.
    gLooksLeft = 3;
    QL51::zvSetScriptInterrupt(&StopAfterAFewLooks);
    const std::string message = Error(loop);
    EXPECT_NE(message.find(stopped), std::string::npos) << message;
    EXPECT_TRUE(QL51::zvScriptInterruptRequested());
  }
  // Without the interrupt, or while it answers no, scripts run through.
  QL51::zvSetScriptInterrupt(nullptr);
  EXPECT_FALSE(QL51::zvScriptInterruptRequested());
  EXPECT_EQ(Error("local n = 0 for i = 1, 100000 do n = n + 1 end assert(n == 100000)"), "");
}

}  // namespace
