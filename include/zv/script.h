// A Lua interpreter state and the engine's way of running Lua on it: script
// text from native code, script files through the compiled-script cache,
// and Lua functions handed over by native code. When a chunk returns a
// function, that function becomes a coroutine (a child TLuaThread) which
// the script, as a task, resumes once per pass of its task list until it
// ends. Main thread only.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/lua_object_wrapper.h"
#include "zv/str.h"
#include "zv/task.h"

struct lua_State;

namespace QL51 {

class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask {
 public:
  // Given null, makes a sandboxed state of its own (closed with the script)
  // and points the global _SCRIPT at this object; given a state, runs on it
  // and leaves it open. Starts paused.
  explicit TScript(lua_State* L = nullptr);
  ~TScript() override;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // The task step: resumes the coroutine; pauses when it has ended.
  bool Animate() override;
  // Offered a function (on top of the stack) to run while the coroutine is
  // suspended; returns whether it was taken. This one pops it and refuses.
  virtual bool InjectFunction();
  // Resumes the coroutine; returns the Lua status (1 while it yields). An
  // error ends it and is written with its traceback as an error line.
  virtual int Resume(int nargs);
  virtual bool IsThread() const { return false; }

  // The state of the innermost running coroutine, else this script's.
  lua_State* GetState() const;
  // The state this object was made on.
  lua_State* GetOwnState() const { return mState; }
  // A new coroutine on this state, owned by the caller. A negative size
  // makes the thread directly; any other through coroutine.create.
  TLuaThread* NewThread(int stackSize);
  // True while a coroutine is suspended in a yield.
  bool CoroutineWaiting() const;
  // True while a coroutine runs: native code that sees it is under a native
  // function that Lua called from the coroutine, which no yield can cross.
  bool CoroutineRunning() const;
  void SetLuaPath(const str& path);
  const str& GetLuaPath() const { return mLuaPath; }

  str GetGlobalString(const char* name);
  double GetGlobalNumber(const char* name);
  // A new handle owned by the caller, or null when the global is no table.
  TLuaTable* GetGlobalTable(const char* name);
  void SetGlobalString(const char* name, const str& value);
  void SetGlobalNumber(const char* name, double value);
  double PopNumber();
  str PopString();
  // Pops a table of four components 0..1 (red, green, blue, alpha).
  TColor PopColor();

  // Calls the function below its `nargs` arguments with _ALERT as error
  // handler; returns the Lua status. A single function result starts the
  // coroutine, which runs up to its first yield before this returns.
  int RunFunction(int nargs, int nresults);
  // Compiles and runs text; failures are logged and reach LuaErrorMessage.
  int DoLuaString(const str& text, int length = -1, int nresults = 0);
  // Runs a script file through the compiled-script cache; false when it is
  // missing or fails.
  bool RunScript(const str& fileName);

  // A full garbage collection, as a protected call: an error a finaliser
  // raises is written as an error line.
  void CollectGarbage();

  // Table handles made for arguments of bound functions, deleted at the
  // next CleanTables (the start of every RunFunction and Resume).
  void DeferDeleteTable(TLuaTable* table);
  void CleanTables();

  // The message of the error that last ended a coroutine of this script.
  const str& GetCoroutineError() const { return mCoroutineError; }

  // True while the script object exists.
  boost::shared_ptr<bool> GetAliveFlag() const { return mAlive; }
  // The script that made the state (global _SCRIPT), or null.
  static TScript* GetRoot(lua_State* L);

  static const char* const mDefaultLuaPath;

 protected:
  struct TThreadTag {};
  // For coroutines: runs on `thread`, whose globals are the parent's.
  TScript(lua_State* thread, TThreadTag);

  // Told around every call RunFunction makes: what BeginCall returns is
  // handed to CallFailed when the call ended in an error, so that a
  // subclass can undo what the failed script left half done.
  virtual int BeginCall() { return 0; }
  virtual void CallFailed(int /*mark*/) {}

  lua_State* mState;

 private:
  void LuaInit();
  void EndCoroutine();
  // The coroutine's state after an error: message and traceback as one line.
  static void ReportCoroutineError(lua_State* thread);

  TLuaThread* mThread;
  int mThreadId;
  std::vector<TLuaTable*> mDeferredTables;
  str mCoroutineError;
  str mLuaPath;
  bool mLuaPathSet;
  bool mOwnsState;
  boost::shared_ptr<bool> mAlive;
};

// Publishes the globals every script state has (_ALERT, DebugOut, toparams,
// DumpTable and GetClosure).
void RegisterScriptLua(lua_State* L);

// A coroutine of a script: a Lua thread kept referenced from the parent's
// registry while the object lives.
class TLuaThread : public TScript {
 public:
  TLuaThread(lua_State* parent, int stackSize);
  ~TLuaThread() override;
  bool IsThread() const override { return true; }

 private:
  static lua_State* MakeThread(lua_State* parent, int stackSize);

  TLuaObjectWrapper* mThreadRef;
};

}  // namespace QL51
