#include "core/script/lua_loader.h"

#include <lua.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zv/file.h"
#include "zv/lua_support.h"

namespace QL51 {

const char* const kDefaultPackagePath =
    "./?.lua;/usr/local/share/lua/5.1/?.lua;/usr/local/share/lua/5.1/?/init.lua;/usr/local/lib/lua/5.1/?.lua;"
    "/usr/local/lib/lua/5.1/?/init.lua;./?;/usr/local/share/lua/5.1/?;/usr/local/share/lua/5.1/?/init;"
    "/usr/local/lib/lua/5.1/?;/usr/local/lib/lua/5.1/scripts/?";
const char* const kDefaultPackageCPath = "./?.so;/usr/local/lib/lua/5.1/?.so;/usr/local/lib/lua/5.1/loadall.so";
const char* const kNoDynamicLibraries = "dynamic libraries not enabled; check your Lua installation";
const char* const kPrecompiledRefused = "precompiled chunks are not accepted";
const char* const kScriptInterrupted = "the script is stopped: the program is ending";

namespace {

void* Allocate(void*, void* block, size_t, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

int Panic(lua_State* L) {
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
  return 0;
}

bool IsPrecompiled(const char* bytes, size_t length) { return length > 0 && bytes[0] == LUA_SIGNATURE[0]; }

struct TFileReader {
  TFile* file;
  bool pendingLineEnd;
  char buffer[1024];
};

const char* ReadFileBlock(lua_State*, void* data, size_t* size) {
  TFileReader* reader = static_cast<TFileReader*>(data);
  if (reader->pendingLineEnd) {
    reader->pendingLineEnd = false;
    *size = 1;
    return "\n";
  }
  if (zv_eof(reader->file)) return nullptr;
  *size = zv_read(reader->file, reader->buffer, sizeof reader->buffer);
  return *size > 0 ? reader->buffer : nullptr;
}

int FileError(lua_State* L, const char* what, int nameIndex) {
  const char* name = lua_tostring(L, nameIndex) + 1;
  const char* reason = errno ? std::strerror(errno) : std::strerror(ENOENT);
  lua_pushfstring(L, "cannot %s %s: %s", what, name, reason);
  lua_remove(L, nameIndex);
  return LUA_ERRFILE;
}

struct TBufferReader {
  const char* bytes;
  size_t length;
};

const char* ReadBuffer(lua_State*, void* data, size_t* size) {
  TBufferReader* reader = static_cast<TBufferReader*>(data);
  if (reader->length == 0) return nullptr;
  *size = reader->length;
  reader->length = 0;
  return reader->bytes;
}

std::atomic<bool (*)()> gInterruptPoll{nullptr};
// Instructions between two looks: a look is one call and one atomic load,
// and a script in a loop is stopped within a fraction of a millisecond.
const int kInterruptPeriod = 10000;

void InterruptHook(lua_State* L, lua_Debug*) {
  if (!zvScriptInterruptRequested()) return;
  // From here on at every instruction: a script that catches the error
  // meets it again at once, outside the call that caught it.
  lua_sethook(L, &InterruptHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "%s", kScriptInterrupted);
}

}  // namespace

lua_State* zvNewLuaState() {
  lua_State* L = lua_newstate(Allocate, nullptr);
  if (!L) return L;
  lua_atpanic(L, Panic);
  // The main thread never waits; coroutines take the hook over from the
  // thread that makes them.
  zvWatchScript(L);
  return L;
}

void zvSetScriptInterrupt(bool (*poll)()) { gInterruptPoll.store(poll); }

void zvWatchScript(lua_State* L) { lua_sethook(L, &InterruptHook, LUA_MASKCOUNT, kInterruptPeriod); }

void zvUnwatchScript(lua_State* L) { lua_sethook(L, nullptr, 0, 0); }

bool zvScriptInterruptRequested() {
  bool (*poll)() = gInterruptPoll.load();
  return poll && poll();
}

namespace {

int OpenLibraries(lua_State* L) {
  const struct {
    lua_CFunction open;
    const char* name;
  } libraries[] = {{luaopen_base, ""}, {luaopen_package, LUA_LOADLIBNAME}, {luaopen_table, LUA_TABLIBNAME},
                   {luaopen_string, LUA_STRLIBNAME}};
  for (const auto& library : libraries) {
    lua_pushcfunction(L, library.open);
    lua_pushstring(L, library.name);
    lua_call(L, 1, 0);
  }
  RegisterLuaLoaderLua(L);
  return 0;
}

}  // namespace

void zvOpenScriptLibraries(lua_State* L) {
  if (lua_cpcall(L, &OpenLibraries, nullptr) != 0) lua_pop(L, 1);
  zvGuardScriptFinalisers(L);
}

void zvSetPackagePath(lua_State* L, const char* path) {
  lua::ProtectedCall(L, 0, 0, "Lua error setting package.path", [path](lua_State* S) {
    lua_getfield(S, LUA_GLOBALSINDEX, LUA_LOADLIBNAME);
    if (lua_istable(S, -1)) {
      lua_pushstring(S, path);
      lua_setfield(S, -2, "path");
    }
    return 0;
  });
}

int zvLoadFile(lua_State* L, const char* name) {
  if (!name) {
    lua_pushliteral(L, "can't open NULL filename");
    return LUA_ERRFILE;
  }
  const int nameIndex = lua_gettop(L) + 1;
  lua_pushfstring(L, "@%s", name);
  errno = 0;
  TFileReader reader;
  reader.pendingLineEnd = false;
  reader.file = ::zv_open(name, 0);
  if (!reader.file) return FileError(L, "open", nameIndex);
  int c = zv_getc(reader.file);
  if (c == '#') {
    while ((c = zv_getc(reader.file)) != EOF && c != '\n') {
    }
    reader.pendingLineEnd = true;
    if (c != EOF) c = zv_getc(reader.file);
  }
  if (c == LUA_SIGNATURE[0]) {
    zv_close(reader.file);
    lua_pushfstring(L, "%s: %s", name, kPrecompiledRefused);
    lua_remove(L, nameIndex);
    return LUA_ERRSYNTAX;
  }
  if (c != EOF) zv_ungetc(reader.file, c);
  const int status = lua_load(L, ReadFileBlock, &reader, lua_tostring(L, nameIndex));
  const bool readError = zv_error(reader.file) != 0;
  zv_close(reader.file);
  if (readError) {
    lua_settop(L, nameIndex);
    return FileError(L, "read", nameIndex);
  }
  lua_remove(L, nameIndex);
  return status;
}

int zvLoadText(lua_State* L, const char* text, size_t length, const char* chunkName) {
  if (IsPrecompiled(text, length)) {
    lua_pushstring(L, kPrecompiledRefused);
    return LUA_ERRSYNTAX;
  }
  TBufferReader reader{text, length};
  return lua_load(L, ReadBuffer, &reader, chunkName);
}

int zvLoadOwnBytecode(lua_State* L, const char* bytes, size_t length, const char* chunkName) {
  TBufferReader reader{bytes, length};
  return lua_load(L, ReadBuffer, &reader, chunkName);
}

}  // namespace QL51
