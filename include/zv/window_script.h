// The UI's script: the one script object whose sandboxed Lua state holds
// the engine's Lua functions, with the message metatable registered. The
// window library and its bindings arrive with the UI-script work.
#pragma once

#include "zv/script.h"

namespace QL51 {

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a state of its own; given a state,
  // uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

  // Closing was requested: a full-screen movie would be stopped here; there
  // is none on this device, and the Lua stack is left as it was.
  void CloseRequested();
  unsigned GetCloseRequests() const { return mCloseRequests; }

 private:
  unsigned mCloseRequests;
};

}  // namespace QL51
