// The base and package library functions that touch files or native code,
// replaced in each state by versions that read through the virtual file
// system, load no native module and refuse precompiled chunks.
#include <lua.hpp>

#include <cstring>

#include "core/script/lua_loader.h"
#include "zv/file.h"

namespace QL51 {

namespace {

// Returns nil and the message on top, as the base library's loaders do.
int LoadResult(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int LuaLoadfile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  return LoadResult(L, zvLoadFile(L, name));
}

int LuaDofile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  const int top = lua_gettop(L);
  if (zvLoadFile(L, name) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - top;
}

int LuaLoadstring(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const char* chunkName = luaL_optstring(L, 2, text);
  return LoadResult(L, zvLoadText(L, text, length, chunkName));
}

struct TPieceReader {
  bool seenText;
  bool refused;
};

// Calls the function at index 1 for the next piece, kept alive in slot 3.
const char* ReadPiece(lua_State* L, void* data, size_t* size) {
  TPieceReader* reader = static_cast<TPieceReader*>(data);
  // Once refused, the stream stays ended: the parser asks again.
  if (reader->refused) {
    *size = 0;
    return nullptr;
  }
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);
  const char* piece = lua_tolstring(L, 3, size);
  if (!reader->seenText && *size > 0) {
    reader->seenText = true;
    if (piece[0] == LUA_SIGNATURE[0]) {
      reader->refused = true;
      *size = 0;
      return nullptr;
    }
  }
  return piece;
}

int LuaLoad(lua_State* L) {
  const char* chunkName = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3);
  TPieceReader reader{false, false};
  const int status = lua_load(L, ReadPiece, &reader, chunkName);
  if (reader.refused) {
    lua_pop(L, 1);
    lua_pushstring(L, kPrecompiledRefused);
    return LoadResult(L, LUA_ERRSYNTAX);
  }
  return LoadResult(L, status);
}

// The next template of a ";"-separated path pushed, or null at the end;
// empty templates are skipped.
const char* PushNextTemplate(lua_State* L, const char* path) {
  while (*path == ';') ++path;
  if (*path == '\0') return nullptr;
  const char* end = std::strchr(path, ';');
  if (!end) end = path + std::strlen(path);
  lua_pushlstring(L, path, static_cast<size_t>(end - path));
  return end;
}

// Every template of the path with each "?" replaced by the name as it
// stands (dots stay dots); the first file that exists is left on the stack
// and returned, else the "no file" lines are left and null returned. Only
// Lua strings are used, so a Lua error here skips no destructor.
const char* FindFile(lua_State* L, const char* name, const char* pathField) {
  lua_getfield(L, LUA_ENVIRONINDEX, pathField);
  const char* path = lua_tostring(L, -1);
  if (!path) luaL_error(L, "'package.%s' must be a string", pathField);
  lua_pushliteral(L, "");
  while ((path = PushNextTemplate(L, path)) != nullptr) {
    const char* file = luaL_gsub(L, lua_tostring(L, -1), "?", name);
    lua_remove(L, -2);
    if (zv_exists(file)) {
      lua_replace(L, -3);
      lua_pop(L, 1);
      return lua_tostring(L, -1);
    }
    lua_pushfstring(L, "\n\tno file '%s'", file);
    lua_remove(L, -2);
    lua_concat(L, 2);
  }
  lua_remove(L, -2);
  return nullptr;
}

// A module name may not step out of the folders of the path.
bool RefusedName(lua_State* L, const char* name) {
  if (!std::strstr(name, "..")) return false;
  lua_pushfstring(L, "\n\tmodule name '%s' refused: it contains '..'", name);
  return true;
}

int LoadError(lua_State* L, const char* name, const char* file, const char* message) {
  return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file, message);
}

int LuaFileLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (RefusedName(L, name)) return 1;
  const char* file = FindFile(L, name, "path");
  if (!file) return 1;
  if (zvLoadFile(L, file) != 0) return LoadError(L, lua_tostring(L, 1), file, lua_tostring(L, -1));
  return 1;
}

int LuaNativeLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (RefusedName(L, name)) return 1;
  const char* file = FindFile(L, name, "cpath");
  if (!file) return 1;
  return LoadError(L, name, file, kNoDynamicLibraries);
}

int LuaAllInOneLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* dot = std::strchr(name, '.');
  if (!dot) return 0;
  if (RefusedName(L, name)) return 1;
  lua_pushlstring(L, name, static_cast<size_t>(dot - name));
  const char* file = FindFile(L, lua_tostring(L, -1), "cpath");
  if (!file) return 1;
  return LoadError(L, name, file, kNoDynamicLibraries);
}

int LuaLoadlib(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_pushnil(L);
  lua_pushstring(L, kNoDynamicLibraries);
  lua_pushliteral(L, "absent");
  return 3;
}

}  // namespace

void RegisterLuaLoaderLua(lua_State* L) {
  lua_register(L, "loadfile", LuaLoadfile);
  lua_register(L, "dofile", LuaDofile);
  lua_register(L, "loadstring", LuaLoadstring);
  lua_register(L, "load", LuaLoad);

  lua_getfield(L, LUA_GLOBALSINDEX, LUA_LOADLIBNAME);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  const int package = lua_gettop(L);
  lua_pushstring(L, kDefaultPackagePath);
  lua_setfield(L, package, "path");
  lua_pushstring(L, kDefaultPackageCPath);
  lua_setfield(L, package, "cpath");
  lua_pushcfunction(L, LuaLoadlib);
  lua_setfield(L, package, "loadlib");

  // The loaders read package.path and package.cpath through their
  // environment, as the library's own do.
  lua_getfield(L, package, "loaders");
  const lua_CFunction loaders[] = {LuaFileLoader, LuaNativeLoader, LuaAllInOneLoader};
  for (int i = 0; i < 3; ++i) {
    lua_pushcfunction(L, loaders[i]);
    lua_pushvalue(L, package);
    lua_setfenv(L, -2);
    lua_rawseti(L, -2, i + 2);
  }
  lua_pop(L, 2);
}

}  // namespace QL51
