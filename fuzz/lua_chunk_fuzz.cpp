// Runs arbitrary chunk texts inside the scripts' sandbox: loaded as a script
// file through the virtual file system (as dofile and require read them) and
// run with an instruction limit and a memory ceiling, so that endless loops
// and runaway allocations end as Lua errors.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/script/lua_loader.h"
#include "fuzz_support.h"
#include "zv/lua_table.h"
#include "zv/script.h"

namespace {

const size_t kMemoryCeiling = 32 << 20;
const int kInstructionBudget = 200000;
const int kHookPeriod = 1000;

struct TBudget {
  size_t used = 0;
  int instructions = 0;
};

void* Allocate(void* data, void* block, size_t oldSize, size_t newSize) {
  TBudget* budget = static_cast<TBudget*>(data);
  if (newSize == 0) {
    budget->used -= oldSize;
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && budget->used + (newSize - oldSize) > kMemoryCeiling) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) budget->used += newSize - oldSize;
  return grown;
}

// Past the budget every instruction fails, so a script that catches the
// error with pcall cannot loop on.
void CountInstructions(lua_State* L, lua_Debug*) {
  void* data = nullptr;
  lua_getallocf(L, &data);
  TBudget* budget = static_cast<TBudget*>(data);
  budget->instructions += kHookPeriod;
  if (budget->instructions >= kInstructionBudget) {
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction limit");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz/chunk.lua", data, size);
  TBudget budget;
  lua_State* L = lua_newstate(Allocate, &budget);
  if (!L) return 0;
  if (lua_cpcall(
          L,
          [](lua_State* S) {
            QL51::zvOpenScriptLibraries(S);
            QL51::RegisterScriptLua(S);
            QL51::RegisterLuaTableLua(S);
            // Chunks that print would bury the fuzzer's own output.
            lua_register(S, "print", [](lua_State*) { return 0; });
            return 0;
          },
          nullptr) == 0) {
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kHookPeriod);
    if (QL51::zvLoadFile(L, "fuzz/chunk.lua") == 0) lua_pcall(L, 0, 0, 0);
    lua_settop(L, 0);
  }
  lua_close(L);
  return 0;
}
