// How the engine makes its Lua states and loads Lua text into them: scripts
// are read through the virtual file system, only the base (with
// coroutines), package, table and string libraries are opened, native
// modules are never loaded, and precompiled chunks are refused from every
// outside source (the interpreter cannot verify bytecode, and files under
// "user:" can be downloaded content). The compiled-script cache alone loads
// bytecode, and only what it compiled itself.
#pragma once

#include <cstddef>

struct lua_State;

namespace QL51 {

// package.path and package.cpath as a new state has them; the environment's
// LUA_PATH and LUA_CPATH are not consulted.
extern const char* const kDefaultPackagePath;
extern const char* const kDefaultPackageCPath;
// The message of every attempt to open a native library.
extern const char* const kNoDynamicLibraries;

// A state with the C library's allocator and a panic function that writes
// the message to the standard error stream. Its scripts, and the
// coroutines made from it, can be stopped (zvSetScriptInterrupt).
lua_State* zvNewLuaState();
// Scripts that must not run on: every few thousand instructions a running
// script asks `poll`, and when it answers true the script raises an error
// (kScriptInterrupted), which ends it as any error would. For a program
// that must end while a script does not (a loop that never ends). Null, the
// default, never stops a script. Any thread.
void zvSetScriptInterrupt(bool (*poll)());
// Whether scripts are being stopped now.
bool zvScriptInterruptRequested();
// Around a coroutine's run: the interrupt watches it while it runs (Watch,
// before each resume) and not while it waits (Unwatch, once it yields).
// Code the engine runs on the state of a waiting coroutine (a closure it
// offers, a global it reads) would otherwise meet the hook, and the
// interpreter takes any hook call there for a yield.
void zvWatchScript(lua_State* L);
void zvUnwatchScript(lua_State* L);
extern const char* const kScriptInterrupted;
// Opens the libraries scripts may use and replaces the file loading
// functions of the base and package libraries with the engine's.
void zvOpenScriptLibraries(lua_State* L);
// Makes newproxy keep every "__gc" stored into a proxy's metatable wrapped,
// so that a finaliser's error is written as an error line instead of
// escaping from whatever allocation ran the collector.
void zvGuardScriptFinalisers(lua_State* L);
// Sets package.path (the text is passed as a value, never run as code).
void zvSetPackagePath(lua_State* L, const char* path);

// Loads a script file by virtual name, as luaL_loadfile would: a first line
// beginning with "#" is skipped (line numbers stay right), and a precompiled
// chunk is refused with a syntax error. Leaves the function or the message.
int zvLoadFile(lua_State* L, const char* name);
// Loads script text, refusing precompiled chunks.
int zvLoadText(lua_State* L, const char* text, size_t length, const char* chunkName);
// Loads bytes the compiled-script cache produced in this process.
int zvLoadOwnBytecode(lua_State* L, const char* bytes, size_t length, const char* chunkName);

// The message a refused precompiled chunk gives.
extern const char* const kPrecompiledRefused;

// Publishes the engine's dofile, loadfile, loadstring and load, and its
// package loaders and loadlib, in the state.
void RegisterLuaLoaderLua(lua_State* L);

}  // namespace QL51
