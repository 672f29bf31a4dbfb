#pragma once
// Framework strings as arguments and results of functions bound to Lua:
// converted exactly as the engine string is.

#include "razu5/application/swt_string.h"
#include "zv/lua_support.h"

namespace QL51 {
namespace lua {

template <>
struct TArg<swtString> {
  static swtString Get(lua_State* L, int index) { return ToStr(L, index); }
};
template <>
struct TResult<swtString> : TResult<str> {};

}  // namespace lua
}  // namespace QL51
