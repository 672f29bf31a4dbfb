/*
 * Reads style values and the current screen file from Lua for use in messages, leaving the Lua
 * stack as it was.
 */
#include "gui/screen_style_values.h"

#include <cmath>

#include "zv/lua_support.h"
#include "zv/str_format.h"
#include "zv/window_style.h"

wndStyleValue wndReadStyleValue(const QL51::TWindowStyle& style, const char* key) {
  wndStyleValue read;
  lua_State* L = style.GetState();
  if (!L) return read;
  // Restores the stack on each return below, whatever was pushed.
  QL51::lua::TStackGuard guard(L);
  if (!style.PushValue(key)) return read;
  read.given = true;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING) read.text = swtString("\"") + QL51::lua::ToStr(L, -1) + swtString("\"");
  if (lua_isnumber(L, -1)) {
    read.number = true;
    read.value = lua_tonumber(L, -1);
    if (type == LUA_TNUMBER) {
      // Whole numbers below 1e18 print in full; 2.5 or 1e18 itself goes through "%g". Text such as
      // "12" counts as a number yet keeps its quotes.
      const bool whole = std::fabs(read.value) < 1e18 && read.value == std::trunc(read.value);
      read.text = QL51::str::getFormatted(whole ? "%.0f" : "%g", read.value);
    }
  } else if (type != LUA_TSTRING) {
    read.text = swtString("a ") + swtString(lua_typename(L, type));
  }
  return read;
}

swtString wndInScreenFile(const QL51::TWindowStyle& style) {
  lua_State* L = style.GetState();
  if (!L) return swtString();
  QL51::lua::TStackGuard guard(L);
  QL51::lua::RawGetGlobal(L, "gScreenFile");
  if (lua_type(L, -1) != LUA_TSTRING) return swtString();
  return swtString(" in ") + QL51::lua::ToStr(L, -1);
}
