// A Lua loop calling a native member function published through the binding
// mechanism, against the same loop calling a bare lua_CFunction that reads
// the same arguments and calls the same member function.
#include <lua.hpp>

#include <cstdio>

#include "bench_support.h"
#include "core/script/lua_loader.h"
#include "lua_loop.h"
#include "zv/lua_support.h"

namespace {

class Scorer {
 public:
  double Add(double points, int bonus) {
    mTotal += points + bonus;
    return mTotal;
  }
  double mTotal = 0;
};

int BareAdd(lua_State* L) {
  Scorer* scorer = static_cast<Scorer*>(lua_touserdata(L, lua_upvalueindex(1)));
  const double points = lua_tonumber(L, 1);
  const int bonus = QL51::lua::CheckInteger<int>(L, 2, lua_tonumber(L, 2));
  lua_pushnumber(L, scorer->Add(points, bonus));
  return 1;
}

const char* const kLoop = "local add = Add for i = 1, 100000 do add(i, 2) end";

void Run(benchmark::State& state, bool bound) {
  lua_State* L = QL51::zvNewLuaState();
  QL51::zvOpenScriptLibraries(L);
  Scorer scorer;
  if (bound) {
    QL51::lua::SetGlobal(L, "Add", &scorer, &Scorer::Add);
  } else {
    lua_pushlightuserdata(L, &scorer);
    lua_pushcclosure(L, BareAdd, 1);
    lua_setglobal(L, "Add");
  }
  zvbench::RunLuaLoop(state, L, kLoop, 100000);
  benchmark::DoNotOptimize(scorer.mTotal);
}

void Call_Bound(benchmark::State& state) { Run(state, true); }
BENCHMARK(Call_Bound)->Unit(benchmark::kMicrosecond);

void Call_Bare(benchmark::State& state) { Run(state, false); }
BENCHMARK(Call_Bare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, {{"bound member/bare lua_CFunction call ratio", "Call_Bound", "Call_Bare"}});
}
