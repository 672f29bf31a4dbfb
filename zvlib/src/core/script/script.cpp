/*
 * Runs Lua for the engine: it loads chunks, passes globals and results between C++ and Lua, and
 * drives the coroutine a script may start. A root TScript sits on a state, its own or a given one;
 * a TLuaThread is a TScript on a coroutine of that state, held in the parent's mThread. When a
 * call through RunFunction yields a single function, that function moves to a new thread and
 * starts, and Resume or Animate carries it on until it stops yielding. Calls and global access go
 * to the innermost thread, which GetState finds.
 */
#include "zv/script.h"

#include <lua.hpp>

#include <memory>

#include "core/script/lua_loader.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/platform.h"
#include "zv/script_code.h"
#include "zv/tls.h"

namespace QL51 {

// Tried from left to right with the module name in place of each question mark: foo is looked for
// as foo.lua, then scripts/foo.lua, and without an extension only after the .lua forms.
const char* const TScript::mDefaultLuaPath = "?.lua;scripts/?.lua;../?.lua;../../?.lua;?;scripts/?;../?;../../?";

namespace {

// The root script lives in the registry, where scripts cannot replace it;
// the global _SCRIPT mirrors it for Lua code that reads it.
const char* const kRootScriptKey = "zvRootScript";

// Threads come from lua_newthread when "nojit" is on (it is on this
// platform), else through coroutine.create; read once per process.
int CoroutineStackSize() {
  // MakeThread looks only at the sign: -1 leads to lua_newthread, 50000 to coroutine.create.
  static const int size = TPlatform::IsEnabled("nojit") ? -1 : 50000;
  return size;
}

// Globals as scripts see them (a metatable on the globals table applies),
// read and written as protected calls: a failing read gives nil.
void PushGlobal(lua_State* L, const char* name) {
  const int status = lua::ProtectedCall(L, 0, 1, "Lua error reading a global", [name](lua_State* S) {
    lua_getfield(S, LUA_GLOBALSINDEX, name);
    return 1;
  });
  // Stands in for the missing result, so that callers can pop exactly one value whether the read
  // worked or not.
  if (status != 0) lua_pushnil(L);
}

// Pops the value on top into the global.
void SetGlobal(lua_State* L, const char* name) {
  lua::ProtectedCall(L, 1, 0, "Lua error setting a global", [name](lua_State* S) {
    lua_setfield(S, LUA_GLOBALSINDEX, name);
    return 0;
  });
}

}  // namespace

// With a null state the script creates one, owns it and registers itself as its root. A given
// state is only borrowed, but still gets the libraries and the default path. If no state can be
// created, mState stays null.
TScript::TScript(lua_State* L)
    : mState(L), mThread(nullptr), mThreadId(zvThreadId()), mLuaPathSet(false), mOwnsState(false),
      mAlive(new bool(true)) {
  Pause();
  if (!mState) {
    mState = zvNewLuaState();
    mOwnsState = mState != nullptr;
    if (mState) {
      lua_pushlightuserdata(mState, this);
      lua_setfield(mState, LUA_REGISTRYINDEX, kRootScriptKey);
      lua_pushlightuserdata(mState, this);
      lua_setfield(mState, LUA_GLOBALSINDEX, "_SCRIPT");
    }
  }
  if (!mState) return;
  LuaInit();
  SetLuaPath(mDefaultLuaPath);
}

// A coroutine shares globals and registry with its parent, so nothing is set up again, and it does
// not own a state that lua_close could take.
TScript::TScript(lua_State* thread, TThreadTag)
    : mState(thread), mThread(nullptr), mThreadId(zvThreadId()), mLuaPathSet(false), mOwnsState(false),
      mAlive(new bool(true)) {
  Pause();
}

TScript::~TScript() {
  *mAlive = false;
  // The thread goes before the state is closed, because its destructor still releases a reference
  // inside that state.
  delete mThread;
  mThread = nullptr;
  CleanTables();
  if (!mState) return;
  // Only the registered root clears the entry. From here on GetRoot gives null, so finalizers run
  // by the collection and lua_close below cannot reach a half destroyed script.
  if (GetRoot(mState) == this) {
    lua_pushnil(mState);
    lua_setfield(mState, LUA_REGISTRYINDEX, kRootScriptKey);
  }
  if (mOwnsState) {
    CollectGarbage();
    lua_close(mState);
  }
}

void TScript::LuaInit() {
  zvOpenScriptLibraries(mState);
  RegisterScriptLua(mState);
}

void TScript::CollectGarbage() {
  if (!mState) return;
  // A full collection runs finalizers, which may raise an error; outside a protected call that
  // would end the process.
  lua::ProtectedCall(mState, 0, 0, "Lua error collecting garbage", [](lua_State* S) {
    lua_gc(S, LUA_GCCOLLECT, 0);
    return 0;
  });
}

// Works from each coroutine of the state, as they share one registry. A missing entry reads as
// nil, which lua_touserdata turns into null.
TScript* TScript::GetRoot(lua_State* L) {
  if (!L) return nullptr;
  lua_getfield(L, LUA_REGISTRYINDEX, kRootScriptKey);
  TScript* root = static_cast<TScript*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return root;
}

// Follows mThread to its end, so while a coroutine exists, stack operations land on the
// coroutine's stack and not on the root's.
lua_State* TScript::GetState() const {
  const TScript* script = this;
  while (script->mThread) script = script->mThread;
  return script->mState;
}

TLuaThread* TScript::NewThread(int stackSize) { return new TLuaThread(mState, stackSize); }

bool TScript::CoroutineWaiting() const {
  lua_State* L = GetState();
  return L && lua_status(L) == LUA_YIELD;
}

bool TScript::CoroutineRunning() const {
  if (!mThread) return false;
  lua_State* L = GetState();
  lua_Debug frame;
  // A coroutine that has finished or not yet begun also has status 0, but no call frame; level 0
  // exists only while something runs.
  return L && lua_status(L) == 0 && lua_getstack(L, 0, &frame) != 0;
}

void TScript::SetLuaPath(const str& path) {
  // mLuaPathSet lets the first call through even if the path equals the initial value of mLuaPath.
  if (path == mLuaPath && mLuaPathSet) return;
  mLuaPath = path;
  if (mState) zvSetPackagePath(mState, path.get_utf8());
  if (mThread) mThread->SetLuaPath(path);
  mLuaPathSet = true;
}

str TScript::GetGlobalString(const char* name) {
  lua_State* L = GetState();
  PushGlobal(L, name);
  const str value = lua::ToStr(L, -1);
  lua_pop(L, 1);
  return value;
}

// Gives 0 for a missing or non-numeric global, while a string such as "12" counts as 12.
double TScript::GetGlobalNumber(const char* name) {
  lua_State* L = GetState();
  PushGlobal(L, name);
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

// Null unless the global is a table; the caller owns the result. Only the failing branch pops
// here, the other leaves the value to the TLuaTable constructor.
TLuaTable* TScript::GetGlobalTable(const char* name) {
  lua_State* L = GetState();
  PushGlobal(L, name);
  if (lua_istable(L, -1)) return new TLuaTable(L);
  lua_pop(L, 1);
  return nullptr;
}

void TScript::SetGlobalString(const char* name, const str& value) {
  lua_State* L = GetState();
  lua::PushStr(L, value);
  SetGlobal(L, name);
}

void TScript::SetGlobalNumber(const char* name, double value) {
  lua_State* L = GetState();
  lua_pushnumber(L, value);
  SetGlobal(L, name);
}

double TScript::PopNumber() {
  lua_State* L = GetState();
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

str TScript::PopString() {
  lua_State* L = GetState();
  const str value = lua::ToStr(L, -1);
  lua_pop(L, 1);
  return value;
}

TColor TScript::PopColor() {
  lua_State* L = GetState();
  TColor color;
  if (lua_istable(L, -1)) {
    float* components[] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 0; i < 4; ++i) {
      // Lua counts from 1, so r, g, b, a are elements 1 to 4. Missing ones read as 0: {1, 0.5, 0}
      // gives an alpha of 0. A value that is no table leaves the default colour.
      lua_rawgeti(L, -1, i + 1);
      *components[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return color;
}

// Expects the function and then its nargs arguments on top of the stack, and returns the Lua
// status. On success the results replace them, unless a single returned function was started as a
// coroutine.
int TScript::RunFunction(int nargs, int nresults) {
  lua_State* L = GetState();
  CleanTables();
  if (CoroutineWaiting() && nresults < 2) {
    // While the coroutine waits, the call is wrapped in a closure that the
    // script may take and run inside the coroutine.
    const int function = lua_gettop(L) - nargs;
    // With two arguments and a top of 5 the function is at 3. The handler goes to 3 and GetClosure
    // to 4, so the script's function and its arguments become the nargs + 1 arguments of
    // GetClosure.
    lua::RawGetGlobal(L, "_ALERT");
    lua_insert(L, function);
    lua::RawGetGlobal(L, "GetClosure");
    lua_insert(L, function + 1);
    const int status = lua_pcall(L, nargs + 1, 1, function);
    lua_remove(L, function);
    if (status != 0) return status;
    std::unique_ptr<TLuaFunction> closure(new TLuaFunction(L));
    closure->Push();
    // InjectFunction takes the closure off the stack even when it declines, so it is pushed again
    // for the ordinary call. The closure holds the arguments, hence nargs becomes 0.
    if (InjectFunction()) return 0;
    closure->Push();
    nargs = 0;
  }

  const int function = lua_gettop(L) - nargs;
  lua::RawGetGlobal(L, "_ALERT");
  lua_insert(L, function);
  const int mark = BeginCall();
  const int status = lua_pcall(L, nargs, nresults, function);
  // lua_pcall removes the function and its arguments but not the handler below them; taking it out
  // leaves just the results or the error value.
  lua_remove(L, function);
  if (status != 0) CallFailed(mark);

  if (status == 0 && nresults == 1 && lua_isfunction(L, -1) && !CoroutineWaiting()) {
    if (mThread || IsThread()) {
      // A chunk run from inside the running coroutine cannot replace it:
      // the function stays a plain result.
      if (mThread) zvWriteWarning("TScript::RunFunction: a coroutine is running; the returned function is not started");
      return status;
    }
    if (GetTimeUntilReady() == -1) SetDelay(0, kRepeatFromRun);
    mThread = NewThread(CoroutineStackSize());
    // The coroutine shares its globals with this state, so only the field that RunScript hands on
    // has to be copied.
    if (mLuaPathSet) mThread->mLuaPath = mLuaPath;
    // The function leaves this stack, so a caller that asked for one result finds none here and
    // must restore its stack by a saved top.
    lua_xmove(L, mThread->mState, 1);
    // Runs up to the first yield at once. How that goes is not part of the returned status, which
    // speaks only of the call before it.
    Resume(0);
  } else if (status != 0 && nresults > 1) {
    zvWriteDbg(str::getFormatted("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)",
                                 nresults, status));
  }
  return status;
}

// A negative length means the whole text. Results stay on the stack only on success with nresults
// other than 0; a failure restores the old top.
int TScript::DoLuaString(const str& text, int length, int nresults) {
  lua_State* L = GetState();
  if (!L) return LUA_ERRRUN;
  const int top = lua_gettop(L);
  const size_t bytes = length < 0 ? static_cast<size_t>(text.bytes()) : static_cast<size_t>(length);
  const char* phase = "parsing";
  int status = zvLoadText(L, text.get_utf8(), bytes, text.get_utf8());
  if (status == 0) {
    phase = "running";
    // One result is requested even when the caller wants none, since RunFunction must see a
    // returned function to start it as a coroutine.
    status = RunFunction(0, nresults == 0 ? 1 : nresults);
    if (status == 0) {
      if (nresults == 0) lua_settop(L, top);
      return status;
    }
  }
  if (lua_isstring(L, -1)) {
    const str message = str::getFormatted("Lua Error: %s\n\twhen %s", lua::ToStr(L, -1), phase);
    zvWriteDbg(str::getFormatted("DoLuaString %s %s", message, text));
    lua::RawGetGlobal(L, "LuaErrorMessage");
    if (!lua_isnil(L, -1)) {
      lua::PushStr(L, message);
      // Protected: an error in the hook must not take the process down.
      lua_pcall(L, 1, 0, 0);
    }
  }
  lua_settop(L, top);
  return status;
}

bool TScript::RunScript(const str& fileName) {
  lua_State* L = GetState();
  if (!L || fileName.empty() || !TFile::Exists(TAsset::BaseName(fileName))) return false;
  const int top = lua_gettop(L);
  str error;
  boost::shared_ptr<TScriptCode> code = TScriptCode::Get(fileName, mLuaPath, &error);
  int status = 0;
  if (code) {
    status = code->Load(L, fileName.get_utf8());
  } else {
    // Takes the place of the message a failed Load leaves, so both failures are reported by the
    // same lines.
    lua::PushStr(L, error);
  }
  if (!code || status != 0) {
    // The compiler's message goes to the error handler.
    lua::RawGetGlobal(L, "_ALERT");
    lua_insert(L, -2);
    lua_pcall(L, 1, 0, 0);
    lua_settop(L, top);
    return false;
  }
  status = RunFunction(0, 1);
  // L is kept from the start: after the run GetState may name a new thread, while top belongs to
  // this stack.
  lua_settop(L, top);
  if (status != 0) {
    zvWriteDbg(str::getFormatted("Failed to run script %s: %d", fileName, status));
    return false;
  }
  return true;
}

bool TScript::InjectFunction() {
  lua_pop(GetState(), 1);
  return false;
}

void TScript::ReportCoroutineError(lua_State* thread) {
  str text = str("Lua error in coroutine: ") +
             (lua_isstring(thread, -1) ? lua::ToStr(thread, -1) : str("(error object is not a string)"));
  text += str("\nstack traceback:");
  lua_Debug frame;
  // A failed coroutine keeps its stack, so its frames can still be read until the thread is
  // deleted. A level may come out as "a.lua:12: in function 'f'"; the line number is left out
  // where Lua knows none.
  for (int level = 0; lua_getstack(thread, level, &frame); ++level) {
    if (!lua_getinfo(thread, "Sln", &frame)) break;
    text += str::getFormatted("\n\t%s:", frame.short_src);
    if (frame.currentline > 0) text += str::getFormatted("%d:", frame.currentline);
    if (frame.name) {
      text += str::getFormatted(" in function '%s'", frame.name);
    } else if (*frame.what == 'm') {
      text += str(" in main chunk");
    } else if (*frame.what == 'C') {
      text += str(" ?");
    } else {
      text += str::getFormatted(" in function <%s:%d>", frame.short_src, frame.linedefined);
    }
  }
  zvWriteError(text);
}

int TScript::Resume(int nargs) {
  CleanTables();
  if (mThread) {
    const int status = mThread->Resume(nargs);
    // Status 0 is a finished coroutine, LUA_YIELD a waiting one, and anything above it an error.
    // The text is copied first because EndCoroutine deletes the thread that holds it.
    if (status > LUA_YIELD) mCoroutineError = mThread->mCoroutineError;
    if (status != LUA_YIELD) EndCoroutine();
    return status;
  }
  // Only a coroutine can be resumed; the root's own state is none.
  if (!IsThread()) return 0;
  zvWatchScript(mState);
  const int status = lua_resume(mState, nargs);
  if (status == LUA_YIELD) zvUnwatchScript(mState);
  if (status > LUA_YIELD) {
    mCoroutineError = lua_isstring(mState, -1) ? lua::ToStr(mState, -1) : str("(error object is not a string)");
    ReportCoroutineError(mState);
    lua_pop(mState, 1);
  }
  return status;
}

void TScript::EndCoroutine() {
  delete mThread;
  mThread = nullptr;
}

bool TScript::Animate() {
  // The resumed script may delete this object. The shared flag outlives it, and once it reads
  // false no member may be touched.
  const boost::shared_ptr<bool> alive = mAlive;
  const int status = Resume(0);
  if (!*alive) return true;
  if (status != LUA_YIELD || !CoroutineWaiting()) {
    Pause();
    EndCoroutine();
  }
  return true;
}

void TScript::DeferDeleteTable(TLuaTable* table) { mDeferredTables.push_back(table); }

void TScript::CleanTables() {
  TScript* root = GetRoot(GetState());
  if (!root || root->mDeferredTables.empty()) return;
  std::vector<TLuaTable*> tables;
  // Swapped out first, so a table whose destructor queues another one or calls CleanTables again
  // does not disturb the list being walked.
  tables.swap(root->mDeferredTables);
  for (TLuaTable* table : tables) delete table;
}

// ---- Coroutines

lua_State* TLuaThread::MakeThread(lua_State* parent, int stackSize) {
  if (stackSize >= 0) {
    const int top = lua_gettop(parent);
    // 39 is the length of the chunk text. On success the new thread stays on the parent's stack,
    // where the constructor's wrapper expects it; a failure drops what is left and falls back to
    // lua_newthread.
    if (zvLoadText(parent, "return coroutine.create(function() end)", 39, "=coroutine") == 0 &&
        lua_pcall(parent, 0, 1, 0) == 0 && lua_isthread(parent, -1)) {
      return lua_tothread(parent, -1);
    }
    lua_settop(parent, top);
  }
  return lua_newthread(parent);
}

TLuaThread::TLuaThread(lua_State* parent, int stackSize)
    : TScript(MakeThread(parent, stackSize), TThreadTag()), mThreadRef(new TLuaObjectWrapper(parent)) {}

TLuaThread::~TLuaThread() {
  // Needs mState to find the root, so it comes before the reference is released. Clearing mState
  // then makes the base destructor leave the state alone.
  CleanTables();
  delete mThreadRef;
  mState = nullptr;
}

}  // namespace QL51
