// The window manager as far as the engine's lower layers need it: a singleton
// that keeps the UI script. The windows subsystem's manager (modal stack,
// input routing, messages) replaces it.
#pragma once

#include "core/stand_ins/window_script.h"

namespace QL51 {

class TWindowManager {
 public:
  TWindowManager();
  virtual ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  // The singleton, or null before it is made and after its destruction.
  static TWindowManager* GetInstance();

  // Keeps `script` as the UI script. The script stays owned by the caller
  // (the platform object's task list in the running program).
  void AttachWindowScript(TWindowScript* script);
  // The UI script, or null.
  TWindowScript* GetScript() const;

 private:
  TWindowScript* mScript;
  static TWindowManager* sInstance;
};

}  // namespace QL51
