// A Lua loop run as a benchmark: compiled once, then run whole each
// iteration; items are the calls the loop makes. The state is closed after
// the run.
#pragma once

#include <benchmark/benchmark.h>
#include <lua.hpp>

namespace zvbench {

inline void RunLuaLoop(benchmark::State& state, lua_State* L, const char* loop, int callsPerLoop) {
  luaL_loadstring(L, loop);
  const int compiled = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, compiled);
    if (lua_pcall(L, 0, 0, 0) != 0) state.SkipWithError(lua_tostring(L, -1));
  }
  state.SetItemsProcessed(state.iterations() * callsPerLoop);
  lua_close(L);
}

}  // namespace zvbench
