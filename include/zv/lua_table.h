// Handles through which native code keeps and reads Lua tables and
// functions, and the engine's JSON text form of Lua values.
#pragma once

#include "zv/color.h"
#include "zv/lua_object_wrapper.h"
#include "zv/str.h"

namespace QL51 {

class TLuaTable : public TLuaObjectWrapper {
 public:
  // Takes (and pops) the value on top of the stack; normally a table.
  explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}
  TLuaTable(const TLuaTable& other) : TLuaObjectWrapper(other) {}
  ~TLuaTable() override;

  // The length of the array part (Lua's length operator).
  int GetSize() const;
  // Pushes the entry (metatables apply) and returns true, or pushes nothing
  // and returns false when it is nil.
  bool PushValue(double key) const;
  bool PushValue(const char* key) const;

  // A number, or a numeric string read as one; other values read 0.
  double GetNumber(double key, double fallback) const;
  double GetNumber(const char* key, double fallback) const;
  // A string or a number as text; other values read as the empty string.
  str GetString(double key, const str& fallback) const;
  str GetString(const char* key, const str& fallback) const;
  // New handles owned by the caller, or null when the entry is no table or
  // function.
  TLuaTable* GetTable(double key) const;
  TLuaTable* GetTable(const char* key) const;
  class TLuaFunction* GetFunction(const char* key) const;
  // A table of up to four components 0..1; missing ones keep the fallback's.
  TColor GetColor(double key, const TColor& fallback) const;

  // Hands the handle to the root script, which deletes it at its next
  // CleanTables; used for handles made for arguments of bound functions.
  // Without a root script the handle is deleted when the running native
  // call returns to Lua.
  static void DeferDelete(TLuaTable* table);

  // The JSON text of the kept value. Infinite and NaN numbers, and nesting
  // deeper than kJsonMaxDepth (a table inside itself included), have no
  // JSON form: TryJsonStringify then returns false with the reason, and
  // JsonStringify writes it as an error line and returns the empty string.
  str JsonStringify() const;
  bool TryJsonStringify(str* out, str* error) const;
  // A new handle on the value the text holds; an empty table when it does
  // not parse, and also, with a warning line, when it nests deeper than
  // kJsonMaxDepth. Text after the value is ignored.
  static TLuaTable* JsonParse(lua_State* L, const str& text);
  static TLuaTable* JsonParse(lua_State* L, const char* text, size_t length);

  // Both directions recurse once per level: a thousand levels take well
  // under a megabyte of the C stack and two thousand Lua stack slots (a
  // native call may use eight thousand).
  static constexpr int kJsonMaxDepth = 1000;
};

// Publishes JsonStringify and JsonParse in the state.
void RegisterLuaTableLua(lua_State* L);

class TLuaFunction : public TLuaObjectWrapper {
 public:
  explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
  TLuaFunction(const TLuaFunction& other) : TLuaObjectWrapper(other) {}
  ~TLuaFunction() override;
};

}  // namespace QL51
