// Carries a script's three callback functions (success, error, cancel) from
// the request it made to the object that completes the request later, and
// runs the one for the outcome in the UI script. A Lua error in a callback
// goes to the script's error handler (_ALERT); nothing reaches the caller.
// Main thread only.
#pragma once

namespace QL51 {
class TLuaFunction;
class TLuaTable;
}  // namespace QL51

class LuaResponder {
 public:
  // Takes the table's functions "successcmd", "errorcmd" and "cancelcmd".
  // A table lacking one is a script error, said as a warning; that outcome
  // then runs nothing.
  explicit LuaResponder(const QL51::TLuaTable& table);
  // Takes ownership of the handles; any may be null.
  LuaResponder(QL51::TLuaFunction* success, QL51::TLuaFunction* error, QL51::TLuaFunction* cancel);
  // Releases the functions.
  ~LuaResponder();
  LuaResponder(const LuaResponder&) = delete;
  LuaResponder& operator=(const LuaResponder&) = delete;

  QL51::TLuaFunction* successFn() const { return mSuccessFn; }
  QL51::TLuaFunction* errorFn() const { return mErrorFn; }
  QL51::TLuaFunction* cancelFn() const { return mCancelFn; }
  // Each takes ownership and releases the handle it replaces.
  void setSuccessFn(QL51::TLuaFunction* function) { Replace(mSuccessFn, function); }
  void setErrorFn(QL51::TLuaFunction* function) { Replace(mErrorFn, function); }
  void setCancelFn(QL51::TLuaFunction* function) { Replace(mCancelFn, function); }

  void doOnSuccess() const { Run(mSuccessFn); }
  void doOnError() const { Run(mErrorFn); }
  void doOnCancel() const { Run(mCancelFn); }

 private:
  static void Replace(QL51::TLuaFunction*& slot, QL51::TLuaFunction* function);
  static void Run(const QL51::TLuaFunction* function);

  QL51::TLuaFunction* mSuccessFn;
  QL51::TLuaFunction* mErrorFn;
  QL51::TLuaFunction* mCancelFn;
};
