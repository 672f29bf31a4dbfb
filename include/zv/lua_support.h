// The one way engine code publishes functions to Lua and reads its
// arguments: argument checks, engine strings in and out, typed userdata,
// and the binding of member and free functions as Lua closures whose
// arguments and results are converted by type.
//
// Lua reports errors by longjmp, which skips C++ destructors. So a Lua error
// is raised only where no C++ object with a destructor is live: the Check*
// helpers run before a function builds any engine object, and a bound
// function reports failure by throwing TLuaError, which the dispatcher turns
// into a Lua error once every argument it converted has been destroyed.
#pragma once

#include <lua.hpp>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/number_conversion.h"
#include "zv/str.h"

namespace QL51 {

// Thrown by a bound function to raise a Lua error with this message.
class TLuaError : public std::runtime_error {
 public:
  explicit TLuaError(const std::string& message) : std::runtime_error(message) {}
};

namespace lua {

// ---- Lua numbers into C++ integers
//
// The one checked conversion: the number truncated toward zero where it fits
// the integer type, otherwise a Lua argument error naming the function and
// the argument. NaN, infinities and values out of the type's range are
// refused rather than wrapped (a cast of them is undefined).

// The text of a Lua argument error for argument `index` of the running
// function, as luaL_argerror words it ("file:line: bad argument #2 to
// 'name' (reason)"); builds it without raising anything.
std::string ArgErrorMessage(lua_State* L, int index, const char* reason);

// Why `value` is no integer from `lowest` to `highest`, written into `text`
// (a plain buffer: the argument check raises with it, skipping destructors).
void DescribeIntegerRange(double value, double lowest, double highest, char* text, size_t size);

template <class T>
void DescribeIntegerRange(double value, char* text, size_t size) {
  DescribeIntegerRange(value, static_cast<double>(std::numeric_limits<T>::min()),
                       static_cast<double>(std::numeric_limits<T>::max()), text, size);
}

// Room for any reason DescribeIntegerRange writes.
const size_t kRangeReasonSize = 96;

namespace detail {
// TruncateToInteger, writing the reason when the value does not fit.
template <class T>
bool FitInteger(double value, T* out, char (&reason)[kRangeReasonSize]) {
  if (TruncateToInteger(value, out)) return true;
  DescribeIntegerRange<T>(value, reason, kRangeReasonSize);
  return false;
}
}  // namespace detail

// `value`, given in argument `index` (or read from a table there), as T; a
// number that does not fit throws TLuaError with the argument error's text.
// For bound functions, whose dispatcher raises it once nothing is left live.
template <class T>
T ArgInteger(lua_State* L, int index, double value) {
  T out = 0;
  char reason[kRangeReasonSize];
  if (!detail::FitInteger(value, &out, reason)) throw TLuaError(ArgErrorMessage(L, index, reason));
  return out;
}
// Argument `index` itself; nil and text that is no number read 0.
template <class T>
T ArgInteger(lua_State* L, int index) {
  return ArgInteger<T>(L, index, lua_tonumber(L, index));
}

// ---- Argument checks (raise a Lua error; call before making engine objects)

// `value`, given in argument `index`, as T; one that does not fit raises the
// argument error at once.
template <class T>
T CheckInteger(lua_State* L, int index, double value) {
  T out = 0;
  char reason[kRangeReasonSize];
  if (!detail::FitInteger(value, &out, reason)) luaL_argerror(L, index, reason);
  return out;
}
// Argument `index` itself, which must be a number.
template <class T = int>
T CheckInteger(lua_State* L, int index) {
  return CheckInteger<T>(L, index, luaL_checknumber(L, index));
}

inline const char* CheckString(lua_State* L, int index, size_t* length = nullptr) {
  return luaL_checklstring(L, index, length);
}
inline double CheckNumber(lua_State* L, int index) { return luaL_checknumber(L, index); }
inline int CheckInt(lua_State* L, int index) { return CheckInteger<int>(L, index); }
inline void CheckTable(lua_State* L, int index) { luaL_checktype(L, index, LUA_TTABLE); }
inline void CheckFunction(lua_State* L, int index) { luaL_checktype(L, index, LUA_TFUNCTION); }
inline const char* OptString(lua_State* L, int index, const char* fallback) {
  return luaL_optstring(L, index, fallback);
}

// Argument `index`, which must be a number, as an int for a bound function:
// ArgInteger's rule, and a TLuaError for no number at all.
inline int ToCheckedInt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER) {
    const std::string reason = std::string("number expected, got ") + lua_typename(L, lua_type(L, index));
    throw TLuaError(ArgErrorMessage(L, index, reason.c_str()));
  }
  return ArgInteger<int>(L, index);
}

// ---- Engine strings

// The value as text (strings and numbers), else the empty string; never
// raises and never changes the value on the stack.
str ToStr(lua_State* L, int index);
inline void PushStr(lua_State* L, const str& text) {
  lua_pushlstring(L, text.get_utf8(), static_cast<size_t>(text.bytes()));
}

// ---- Typed userdata: a full userdata holding a T* under a named metatable

template <class T>
T** NewUserdata(lua_State* L, T* object, const char* metatable) {
  T** slot = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
  *slot = object;
  luaL_getmetatable(L, metatable);
  lua_setmetatable(L, -2);
  return slot;
}

// The pointer held by a userdata with that metatable; null for anything else
// (no error).
void* TestUserdata(lua_State* L, int index, const char* metatable);

template <class T>
T* ToUserdata(lua_State* L, int index, const char* metatable) {
  T** slot = static_cast<T**>(TestUserdata(L, index, metatable));
  return slot ? *slot : nullptr;
}

// As ToUserdata, but raises "bad argument" for anything else.
template <class T>
T* CheckUserdata(lua_State* L, int index, const char* metatable) {
  return *static_cast<T**>(luaL_checkudata(L, index, metatable));
}

// ---- Depth of native calls

namespace detail {
// Kept here, not behind a call: every bound call counts itself in and out.
inline thread_local int gNativeCallDepth = 0;
}  // namespace detail

// How many bound native functions are running (nested) on this thread: the
// engine keeps its own count since the interpreter's is not reachable.
inline int NativeCallDepth() { return detail::gNativeCallDepth; }

class TNativeCallScope {
 public:
  TNativeCallScope() { ++detail::gNativeCallDepth; }
  ~TNativeCallScope() { --detail::gNativeCallDepth; }
  TNativeCallScope(const TNativeCallScope&) = delete;
  TNativeCallScope& operator=(const TNativeCallScope&) = delete;
};

// ---- Conversions of bound functions' arguments and results

template <class T, class Enable = void>
struct TArg;

template <>
struct TArg<str> {
  static str Get(lua_State* L, int index) { return ToStr(L, index); }
};
template <>
struct TArg<const str&> : TArg<str> {};

template <class T>
struct TArg<T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value>::type> {
  // lua_tonumber truncated toward zero; nil and text that is no number read
  // 0; a number out of T's range is an argument error.
  static T Get(lua_State* L, int index) { return ArgInteger<T>(L, index); }
};
template <class T>
struct TArg<T, typename std::enable_if<std::is_floating_point<T>::value>::type> {
  static T Get(lua_State* L, int index) { return static_cast<T>(lua_tonumber(L, index)); }
};
template <>
struct TArg<bool> {
  static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};
template <>
struct TArg<TLuaTable*> {
  // A handle on the value, deleted at the script's next CleanTables.
  static TLuaTable* Get(lua_State* L, int index) {
    lua_pushvalue(L, index);
    TLuaTable* table = new TLuaTable(L);
    TLuaTable::DeferDelete(table);
    return table;
  }
};
template <>
struct TArg<TMessage*> {
  static TMessage* Get(lua_State* L, int index);
};

template <class T, class Enable = void>
struct TResult;

template <>
struct TResult<str> {
  static void Push(lua_State* L, const str& value) { PushStr(L, value); }
};
template <class T>
struct TResult<T, typename std::enable_if<std::is_arithmetic<T>::value && !std::is_same<T, bool>::value>::type> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};
template <>
struct TResult<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};
// A table the callee keeps: its value is pushed (an empty table for null).
template <>
struct TResult<TLuaTable*> {
  static void Push(lua_State* L, const TLuaTable* table);
};
// A table handle handed over by the callee: pushed, then deleted.
template <>
struct TResult<std::unique_ptr<TLuaTable>> {
  static void Push(lua_State* L, const std::unique_ptr<TLuaTable>& table) {
    TResult<TLuaTable*>::Push(L, table.get());
  }
};
// A message handed over to Lua: the userdata owns it from now on.
template <>
struct TResult<TMessage*> {
  static void Push(lua_State* L, TMessage* message);
};

namespace detail {

template <class T>
using TPlain = typename std::conditional<std::is_same<typename std::decay<T>::type, str>::value, str,
                                         typename std::decay<T>::type>::type;

template <class... A, size_t... I>
std::tuple<TPlain<A>...> ReadArgs(lua_State* L, std::index_sequence<I...>) {
  static_cast<void>(L);  // unused when the function takes no argument
  return std::tuple<TPlain<A>...>(TArg<TPlain<A>>::Get(L, static_cast<int>(I) + 1)...);
}

// Calls `call`, which pushes the results and returns their count (or
// lua_yield's result). A TLuaError (or any standard exception) leaves its
// message on the stack and sets `failed`; the caller raises it once nothing
// with a destructor is left.
template <class F>
int Guarded(lua_State* L, bool* failed, F&& call) {
  try {
    TNativeCallScope depth;
    return call();
  } catch (const std::exception& error) {
    lua_pushstring(L, error.what());
    *failed = true;
    return 0;
  }
}

inline int Finish(lua_State* L, int results, bool failed) { return failed ? lua_error(L) : results; }

template <class R>
struct TInvoke {
  template <class F, class Tuple>
  static int Run(lua_State* L, F&& f, Tuple& args) {
    TResult<typename std::decay<R>::type>::Push(L, std::apply(std::forward<F>(f), args));
    return 1;
  }
};
template <>
struct TInvoke<void> {
  template <class F, class Tuple>
  static int Run(lua_State*, F&& f, Tuple& args) {
    std::apply(std::forward<F>(f), args);
    return 0;
  }
};

template <class C, class R, class... A>
struct TMemberBinding {
  C* object;
  R (C::*method)(A...);

  static int Dispatch(lua_State* L) {
    const TMemberBinding* self = static_cast<const TMemberBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    bool failed = false;
    const int results = Guarded(L, &failed, [&]() {
      auto args = ReadArgs<A...>(L, std::index_sequence_for<A...>());
      C* object = self->object;
      auto method = self->method;
      return TInvoke<R>::Run(L, [object, method](TPlain<A>&... a) -> R { return (object->*method)(a...); }, args);
    });
    return Finish(L, results, failed);
  }
};

template <class C, class R, class... A>
struct TConstMemberBinding {
  const C* object;
  R (C::*method)(A...) const;

  static int Dispatch(lua_State* L) {
    const TConstMemberBinding* self =
        static_cast<const TConstMemberBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    bool failed = false;
    const int results = Guarded(L, &failed, [&]() {
      auto args = ReadArgs<A...>(L, std::index_sequence_for<A...>());
      const C* object = self->object;
      auto method = self->method;
      return TInvoke<R>::Run(L, [object, method](TPlain<A>&... a) -> R { return (object->*method)(a...); }, args);
    });
    return Finish(L, results, failed);
  }
};

template <class R, class... A>
struct TFreeBinding {
  R (*function)(A...);

  static int Dispatch(lua_State* L) {
    const TFreeBinding* self = static_cast<const TFreeBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    bool failed = false;
    const int results = Guarded(L, &failed, [&]() {
      auto args = ReadArgs<A...>(L, std::index_sequence_for<A...>());
      auto function = self->function;
      return TInvoke<R>::Run(L, [function](TPlain<A>&... a) -> R { return function(a...); }, args);
    });
    return Finish(L, results, failed);
  }
};

template <class C>
struct TRawMemberBinding {
  C* object;
  int (C::*method)(lua_State*);

  static int Dispatch(lua_State* L) {
    const TRawMemberBinding* self = static_cast<const TRawMemberBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    bool failed = false;
    const int results = Guarded(L, &failed, [&]() { return (self->object->*self->method)(L); });
    return Finish(L, results, failed);
  }
};

template <class Binding>
void PushBinding(lua_State* L, const Binding& binding) {
  static_assert(std::is_trivially_copyable<Binding>::value, "bindings are copied into a userdata");
  new (lua_newuserdata(L, sizeof(Binding))) Binding(binding);
  lua_pushcclosure(L, &Binding::Dispatch, 1);
}

}  // namespace detail

// ---- Publishing: each pushes a closure; Set* stores it as a global.

template <class C, class R, class... A>
void PushFunction(lua_State* L, C* object, R (C::*method)(A...)) {
  detail::PushBinding(L, detail::TMemberBinding<C, R, A...>{object, method});
}
template <class C, class R, class... A>
void PushFunction(lua_State* L, const C* object, R (C::*method)(A...) const) {
  detail::PushBinding(L, detail::TConstMemberBinding<C, R, A...>{object, method});
}
template <class R, class... A>
void PushFunction(lua_State* L, R (*function)(A...)) {
  detail::PushBinding(L, detail::TFreeBinding<R, A...>{function});
}
// A raw function reads its own arguments from the stack and returns its
// result count.
template <class C>
void PushRawFunction(lua_State* L, C* object, int (C::*method)(lua_State*)) {
  detail::PushBinding(L, detail::TRawMemberBinding<C>{object, method});
}

template <class... Bound>
void SetGlobal(lua_State* L, const char* name, Bound... bound) {
  PushFunction(L, bound...);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}
template <class C>
void SetRawGlobal(lua_State* L, const char* name, C* object, int (C::*method)(lua_State*)) {
  PushRawFunction(L, object, method);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}
inline void SetRawGlobal(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushcfunction(L, function);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// ---- Calls from engine code into Lua

namespace detail {

struct TProtectedBody {
  int (*run)(void* body, lua_State* L);
  void* body;
};
int CallProtected(lua_State* L, int nargs, int nresults, const char* what, const TProtectedBody& body);

}  // namespace detail

// Runs `body(L)` as a protected Lua call on the `nargs` values on top of the
// stack, which it sees at indices 1 to nargs, so that a Lua error raised
// inside it (by a metamethod or a function it calls) unwinds to here and
// never through the engine frames above. `body` returns how many values it
// pushed; on success they replace the arguments (adjusted to `nresults`,
// LUA_MULTRET keeps them all) and 0 is returned. On an error the arguments
// are popped, the message is written as an error line after `what`, and
// the Lua status is returned. Inside `body` nothing with a destructor may
// be live where Lua could raise an error.
template <class F>
int ProtectedCall(lua_State* L, int nargs, int nresults, const char* what, F&& body) {
  typedef typename std::remove_reference<F>::type TBody;
  const detail::TProtectedBody call{
      [](void* f, lua_State* S) -> int { return (*static_cast<TBody*>(f))(S); },
      const_cast<void*>(static_cast<const void*>(&body))};
  return detail::CallProtected(L, nargs, nresults, what, call);
}

// The engine's own globals, read and written without running script code
// (a metatable on the globals table is not consulted).
void RawGetGlobal(lua_State* L, const char* name);
// Pops the value on top into the global.
void RawSetGlobal(lua_State* L, const char* name);

// Restores the stack height it found when it goes.
class TStackGuard {
 public:
  explicit TStackGuard(lua_State* L) : mState(L), mTop(L ? lua_gettop(L) : 0) {}
  ~TStackGuard() {
    if (mState) lua_settop(mState, mTop);
  }
  TStackGuard(const TStackGuard&) = delete;
  TStackGuard& operator=(const TStackGuard&) = delete;
  int Top() const { return mTop; }

 private:
  lua_State* mState;
  int mTop;
};

}  // namespace lua
}  // namespace QL51
