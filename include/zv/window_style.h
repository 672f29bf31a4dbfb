// Typed, read-only access to a window's style: the Lua table a window
// constructor was called with. A key the table lacks is looked up in the
// current default style (the global gCurrentDefaultStyle) and then along that
// style's "parent" chain, which is how screens share fonts, colours and
// sizes. Every getter leaves the Lua stack as it found it.
#pragma once

#include "zv/color.h"
#include "zv/lua_message.h"
#include "zv/str.h"

struct lua_State;

namespace QL51 {

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
 public:
  // Takes (and pops) the style table on top of the stack of L.
  explicit TWindowStyle(lua_State* L);
  // On the table a handle keeps.
  explicit TWindowStyle(const TLuaTable& table);
  virtual ~TWindowStyle();
  TWindowStyle(const TWindowStyle&) = delete;
  TWindowStyle& operator=(const TWindowStyle&) = delete;

  lua_State* GetState() const { return mTable.GetState(); }

  // Numbers become their text; other non-strings read as empty.
  str GetString(const str& key, const str& fallback) const;
  // Numbers, and text that reads as a number; anything else reads 0.
  double GetNumber(const str& key, double fallback) const;
  // nil false, booleans, numbers non-zero; text and other types read false
  // with a debug line.
  bool GetBool(const str& key, bool fallback) const;
  // A table of four numbers 0..1 at indices 1 to 4 (missing ones read 0);
  // a value that is not a table gives the fallback.
  TColor GetColor(const str& key, const TColor& fallback) const;
  // New handles on whatever non-nil value is found, owned by the caller;
  // null when the key is not found.
  TLuaTable* GetTable(const str& key) const;
  TLuaFunction* GetFunction(const str& key) const;
  bool HasKey(const str& key) const;
  // Pushes the value found for the key and returns true, or pushes nothing
  // and returns false. For callers that read a table or function value.
  bool PushValue(const str& key) const;

 private:
  // With the style table on top: leaves the found value there instead and
  // returns true, or removes the table and returns false. A Lua error that a
  // metatable raises during the search is written as an error line and the
  // key counts as not found.
  bool _GetTag(const char* key) const;

  TLuaObjectWrapper mTable;
};

}  // namespace QL51
