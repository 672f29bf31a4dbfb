// Feeds arbitrary bytes to the engine's JSON reader, writes what it built
// and reads that text again: what the writer wrote must read back into
// something it can write again, and nothing is left on the stack.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/script/lua_loader.h"
#include "fuzz_support.h"
#include "zv/lua_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static lua_State* L = QL51::zvNewLuaState();
  const std::unique_ptr<QL51::TLuaTable> parsed(
      QL51::TLuaTable::JsonParse(L, reinterpret_cast<const char*>(data), size));
  QL51::str text;
  if (parsed->TryJsonStringify(&text, nullptr)) {
    const std::string first = text.get_utf8();
    const std::unique_ptr<QL51::TLuaTable> again(QL51::TLuaTable::JsonParse(L, first.data(), first.size()));
    QL51::str second;
    if (!again->TryJsonStringify(&second, nullptr)) __builtin_trap();
  }
  if (lua_gettop(L) != 0) __builtin_trap();
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
