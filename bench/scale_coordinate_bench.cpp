// A Lua loop calling ScaleCoordinate as the UI scripts get it, through the
// public binding support, against the same loop calling a bare
// lua_CFunction that reads the argument and calls the same function.
#include <cstdio>
#include <lua.hpp>

#include "bench_support.h"
#include "core/script/lua_loader.h"
#include "lua_loop.h"
#include "utilities/ui_utilities.h"
#include "zv/lua_support.h"

namespace {

int BareScaleCoordinate(lua_State* L) {
  const int value = QL51::lua::CheckInteger<int>(L, 1, lua_tonumber(L, 1));
  lua_pushnumber(L, Utilities::ScaleCoordinate(value));
  return 1;
}

const char* const kLoop = "local scale, sum = ScaleCoordinate, 0 for i = 1, 100000 do sum = sum + scale(i) end";

void Run(benchmark::State& state, bool bound) {
  lua_State* L = QL51::zvNewLuaState();
  QL51::zvOpenScriptLibraries(L);
  if (bound) {
    UIUtilities::RegisterUtilities(L);
  } else {
    lua_pushcfunction(L, BareScaleCoordinate);
    lua_setglobal(L, "ScaleCoordinate");
  }
  zvbench::RunLuaLoop(state, L, kLoop, 100000);
}

void ScaleCoordinate_Bound(benchmark::State& state) { Run(state, true); }
BENCHMARK(ScaleCoordinate_Bound)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void ScaleCoordinate_Bare(benchmark::State& state) { Run(state, false); }
BENCHMARK(ScaleCoordinate_Bare)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  // The scale is fixed at the first call: before either loop runs.
  Utilities::ScaleCoordinate(1);
  return zvbench::Main(argc, argv,
                       {{"ScaleCoordinate bound/bare lua_CFunction call (median) ratio", "ScaleCoordinate_Bound",
                         "ScaleCoordinate_Bare"}});
}
