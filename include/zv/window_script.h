// The UI's script: a script that owns (or borrows) its Lua state with the
// message metatable registered. The scripting subsystem's window script (with
// the window library and bindings) replaces it.
#pragma once

#include "zv/script.h"

namespace QL51 {

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a Lua 5.1 state of its own with the
  // standard libraries open and the message metatable registered; given a
  // state, uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

  // Closing was requested: a full-screen movie would be stopped here; there
  // is none on this device, and the Lua stack is left as it was.
  void CloseRequested();
  unsigned GetCloseRequests() const { return mCloseRequests; }

 private:
  bool mOwnsState;
  unsigned mCloseRequests;
};

}  // namespace QL51
