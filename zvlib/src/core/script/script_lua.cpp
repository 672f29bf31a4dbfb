// The globals every script state has: the error handler _ALERT, DebugOut,
// toparams, the table dump helpers and GetClosure.
#include <lua.hpp>

#include <cstring>

#include "core/script/lua_loader.h"
#include "zv/debug.h"
#include "zv/lua_support.h"

namespace QL51 {

namespace {

int Alert(lua_State* L) {
  zvWriteDbg(str::getFormatted("Lua error: %s", lua::ToStr(L, -1)));
  return 0;
}

void DebugOut(str) {}

// The elements 1 to n of a table as separate values, n being its length;
// nils in between come out as nil.
int ToParams(lua_State* L) {
  if (!lua_istable(L, 1)) return 0;
  const int count = static_cast<int>(lua_objlen(L, 1));
  luaL_checkstack(L, count, "too many elements to unpack");
  for (int i = 1; i <= count; ++i) lua_rawgeti(L, 1, i);
  return count;
}

const char kDumpTableChunk[] = R"(
function _Internal_DumpEntry(key, value, indent)
  local pad = string.rep(" ", indent)
  if type(value) == "table" then
    return pad .. tostring(key) .. " -> {\n" .. _Internal_DumpTable(value, indent + 2) .. pad .. "}\n"
  end
  return pad .. tostring(key) .. " -> " .. tostring(value) .. "\n"
end
function _Internal_DumpTable(t, indent)
  if indent > 10 then return string.rep(" ", indent) .. "...\n" end
  local text = ""
  table.foreach(t, function(key, value) text = text .. _Internal_DumpEntry(key, value, indent) end)
  return text
end
function Dumptable(t)
  DebugOut("Dump Table: \n" .. _Internal_DumpTable(t, 2))
  _accumulated_table_data = ""
end
DumpTable = Dumptable
)";

// Each closure keeps its own arguments, nils and their count included.
const char kGetClosureChunk[] = R"(
function GetClosure(f, ...)
  local count = select("#", ...)
  local args = { ... }
  return function() return f(unpack(args, 1, count)) end
end
)";

void RunChunk(lua_State* L, const char* text, const char* name) {
  if (zvLoadText(L, text, std::strlen(text), name) != 0 || lua_pcall(L, 0, 0, 0) != 0) lua_pop(L, 1);
}

}  // namespace

void RegisterScriptLua(lua_State* L) {
  lua::SetRawGlobal(L, "_ALERT", Alert);
  lua::SetGlobal(L, "DebugOut", &DebugOut);
  lua::SetRawGlobal(L, "toparams", ToParams);
  RunChunk(L, kDumpTableChunk, "DumpTable");
  RunChunk(L, kGetClosureChunk, "GetClosure");
}

}  // namespace QL51
