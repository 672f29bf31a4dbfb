#include "gamecenter/lua_responder.h"

#include <memory>

#include "zv/diagnostic.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::TLuaFunction;

namespace {

// The UI script's own state, where every handle lives; null (with a
// warning) when there is none.
lua_State* UiState() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetOwnState() : nullptr;
  if (!L) QL51::zvWriteWarning("NSASSERT : state in LuaResponder");
  return L;
}

// A handle on the table's function, kept in the UI state: a table handed to
// a bound function may belong to a coroutine that is gone by the time the
// request completes.
TLuaFunction* TakeFunction(const QL51::TLuaTable& table, const char* key, const char* assertion) {
  std::unique_ptr<TLuaFunction> function(table.GetFunction(key));
  if (!function) {
    QL51::zvWriteWarning(assertion);
    return nullptr;
  }
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* home = script ? script->GetOwnState() : nullptr;
  if (!home || function->GetState() == home) return function.release();
  function->Push();
  lua_xmove(function->GetState(), home, 1);
  return new TLuaFunction(home);
}

}  // namespace

LuaResponder::LuaResponder(const QL51::TLuaTable& table)
    : LuaResponder(TakeFunction(table, "successcmd", "NSASSERT : successFn in LuaResponder"),
                   TakeFunction(table, "errorcmd", "NSASSERT : errorFn in LuaResponder"),
                   TakeFunction(table, "cancelcmd", "NSASSERT : cancelFn in LuaResponder")) {}

LuaResponder::LuaResponder(TLuaFunction* success, TLuaFunction* error, TLuaFunction* cancel)
    : mSuccessFn(success), mErrorFn(error), mCancelFn(cancel) {}

LuaResponder::~LuaResponder() {
  delete mSuccessFn;
  delete mErrorFn;
  delete mCancelFn;
  mSuccessFn = mErrorFn = mCancelFn = nullptr;
}

void LuaResponder::Replace(TLuaFunction*& slot, TLuaFunction* function) {
  if (slot == function) return;
  delete slot;
  slot = function;
}

void LuaResponder::Run(const TLuaFunction* function) {
  // A callback that was missing from the script's table was said when the
  // responder was made.
  if (!function) return;
  lua_State* L = UiState();
  if (!L) return;
  QL51::lua::TStackGuard guard(L);
  lua_getfield(L, LUA_GLOBALSINDEX, "_ALERT");
  const int handler = lua_gettop(L);
  // The handle's registry key is its address.
  lua_pushlightuserdata(L, const_cast<QL51::TLuaObjectWrapper*>(static_cast<const QL51::TLuaObjectWrapper*>(function)));
  lua_gettable(L, LUA_REGISTRYINDEX);
  lua_pcall(L, 0, 0, handler);
}
